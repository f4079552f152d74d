#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

struct SampleSet;

// The recordings of every installed guitar model, one slot per model (0..7), loaded on a
// background thread and shared by all plug-in instances of the process.
class SampleLibrary
{
public:
    static constexpr int slotCount = 8;

    SampleLibrary();
    ~SampleLibrary();

    // Audio thread: the published set of a slot, or null while it is not loaded.
    const SampleSet* getSampleSet(int slot) const noexcept;

    // Blocks until the slot's set is loaded, its files are known to be missing, or 120 s pass.
    void waitForSampleSet(int slot);

    juce::String getStatusText() const;

    JUCE_DECLARE_NON_COPYABLE(SampleLibrary)
};

} // namespace rasmet
