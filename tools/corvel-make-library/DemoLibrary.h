#pragma once

#include "LibraryLayout.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace rasmet::demo
{

// Writes a complete demo samples root: every guitar model in the folder layout, file names and
// formats the sample library reads, with physically modelled plucked-string recordings. The same
// seed and length write the same bytes.
struct DemoLibraryOptions
{
    juce::File root;
    // Any of `demoModelNames`; empty = all.
    juce::StringArray models;
    double noteSeconds = 3.0;
    std::uint64_t seed = 1;
    int jobs = 0; // 0 = a thread per two cores
    std::function<void(const juce::String&)> progress;
    std::function<bool()> shouldStop; // an interrupt: the root stays as it was
};

// The shortest and longest recordings either kind of root is written with.
inline constexpr double shortestNoteSeconds = 0.001;
inline constexpr double longestNoteSeconds = 60.0;

// Empty on success, else what went wrong (and the root is as it was).
juce::String writeDemoLibrary(const DemoLibraryOptions& options);

} // namespace rasmet::demo
