#pragma once

#include "common/ParameterChoices.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// A named pattern as a musician picks, saves and shares it: the plain record the factory library,
// the user pattern files, the instrument state and the renderer pass around. The steps are text in
// the pattern language. Message thread and tools; never the audio thread.
struct PatternRecord
{
    juce::String name;
    juce::String style;
    RhythmGrid grid = RhythmGrid::eighth;
    int bars = 1;
    float swingPercent = 0.0f;
    juce::String steps;

    bool operator==(const PatternRecord& o) const
    {
        return name == o.name && style == o.style && grid == o.grid && bars == o.bars &&
               swingPercent == o.swingPercent && steps == o.steps;
    }
    bool operator!=(const PatternRecord& o) const { return !(*this == o); }
};

// The short grid names of the pattern language ("1/4", "1/8", "1/16", "1/8t", "1/16t"), as pattern
// files, the renderer and its listing write them.
juce::String gridShortName(RhythmGrid grid);
// Reads a short name or a parameter choice text ("1/8 triplet"); false for anything else.
bool gridFromName(const juce::String& text, RhythmGrid& grid);

} // namespace rasmet
