#pragma once

#include "LibraryLayout.h"

#include <functional>
#include <memory>

namespace rasmet::demo
{

// Makes the sound of one layout file. The writer gives each of its threads a maker of its own, so
// a maker may keep state (a synthesiser, a cache) without locks.
class SoundMaker
{
public:
    virtual ~SoundMaker() = default;
    // False with a message when the sound cannot be made.
    virtual bool make(const LayoutFile& file, RenderedSound& sound, juce::String& error) = 0;
};

using SoundMakerFactory = std::function<std::unique_ptr<SoundMaker>()>;

// The generator's sounds.
SoundMakerFactory generatedSounds();

struct LayoutWriteOptions
{
    juce::File root;
    int jobs = 0; // 0 = a thread per two cores
    std::function<void(const juce::String&)> progress;
    std::function<bool()> shouldStop; // an interrupt: the root stays as it was
    // The files in the order they are made, slowest first so that no thread is left with a long
    // one at the end; empty = the layout's order.
    std::vector<int> order;
};

inline int writerThreads(int jobs)
{
    return jobs > 0 ? jobs : juce::jmax(1, juce::SystemStats::getNumCpus() / 2);
}

// Writes a layout's maps and recordings into a new folder beside the root, then swaps the
// layout's model folders into the root (`RootReplacement`). Empty on success; on a failure or a
// stop the root is as it was and the message says why.
juce::String writeLayout(const LibraryLayout& layout, const SoundMakerFactory& makers,
                         const LayoutWriteOptions& options);

} // namespace rasmet::demo
