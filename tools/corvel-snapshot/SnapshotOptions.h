#pragma once

#include "corvel-render/SoundOptions.h"
#include "corvel-snapshot/ViewOptions.h"

namespace rasmet::snapshot
{

// What the snapshot command line asked for, syntactically checked.
struct SnapshotOptions : render::SoundOptions
{
    juce::File outFile;
    int width = 1320;
    int height = 850;
    std::vector<ViewRequest> view;
    bool help = false;
};

struct ParsedOptions
{
    SnapshotOptions options;
    juce::String error; // empty when the command line was accepted
};

inline constexpr int smallestSide = 100;
inline constexpr int largestSide = 4096;

// Reads the arguments after the program name. Relative paths resolve against `workingFolder`.
ParsedOptions parseSnapshotOptions(const juce::StringArray& arguments, const juce::File& workingFolder);

juce::String usageText();

} // namespace rasmet::snapshot
