#pragma once

#include "rhythm/RhythmPattern.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// The pattern language, one reader for the plug-in, the renderer and the files: one character per
// grid cell. D / U strum down / up, d / u the same soft, X a muted strum, P the chord picked, B the
// bass string, A the alternate bass, 1..6 one string (1 = high E), '.' rest, '-' stop, '>' before
// a step accents it. Spaces, tabs and '|' only separate. 'p' reads as 'P', as the renderer always
// took it. Any thread; not for the audio thread (messages are built as strings).

inline constexpr int maxPatternTextLength = 1024;

struct PatternTextResult
{
    PatternSteps steps;
    juce::String error; // empty when the text was read; names the first bad character and where

    bool ok() const noexcept { return error.isEmpty(); }
};

PatternTextResult readPatternText(const juce::String& text);

// The steps written back in the language, without separators; reading it gives the same steps.
juce::String patternText(const PatternSteps& steps);

// The character a step is written with (without its accent).
juce::juce_wchar stepCharacter(const PatternStep& step) noexcept;

} // namespace rasmet
