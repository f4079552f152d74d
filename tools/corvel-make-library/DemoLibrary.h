#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace rasmet::demo
{

// Writes a complete demo samples root: every guitar model in the folder layout, file names and
// formats the sample library reads, with physically modelled plucked-string recordings. The same
// seed and length write the same bytes.
struct DemoLibraryOptions
{
    juce::File root;
    // Any of "shinyguitar", "emilyguitar", "nyanshell-strat", "tstyle-gpl", "sg-lead"; empty = all.
    juce::StringArray models;
    double noteSeconds = 3.0;
    std::uint64_t seed = 1;
    int jobs = 0; // 0 = a thread per two cores
    std::function<void(const juce::String&)> progress;
};

inline const juce::StringArray demoModelNames{"shinyguitar", "emilyguitar", "nyanshell-strat", "tstyle-gpl",
                                              "sg-lead"};

// Empty on success, else what went wrong.
juce::String writeDemoLibrary(const DemoLibraryOptions& options);

// The T-style bank layout: file name of a note's sustain layer (0..2) or mute (layer -1).
juce::String tStyleFileName(int note, int layer);

} // namespace rasmet::demo
