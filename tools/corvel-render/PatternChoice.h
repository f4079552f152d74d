#pragma once

#include "rhythm/PatternRecord.h"

#include <optional>

namespace rasmet::render
{

struct PatternChoice
{
    PatternRecord pattern;
    juce::String error; // empty when the pattern was found or read
};

// The pattern the command line asks for: a factory pattern by name, or steps (empty text: the steps
// D.DU.UDU). The grid and swing given override the pattern's; steps take 1/8 and 0 otherwise.
// Steps last as many bars as they fill in `numerator`/`denominator`, and at least `bars` (a chart's
// bars per chord), at most four: a chord's steps run on across its bars as they always did.
PatternChoice choosePattern(const juce::String& text, std::optional<RhythmGrid> grid,
                            std::optional<float> swingPercent, int bars, int numerator, int denominator);

// The factory library, one line per pattern: name, style, grid, length, swing and steps.
juce::String patternListing();

} // namespace rasmet::render
