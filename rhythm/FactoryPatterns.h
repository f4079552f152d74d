#pragma once

#include "rhythm/PatternRecord.h"

#include <array>

namespace rasmet
{

// The built-in strum patterns, grouped by the styles guitarists name them by. Each is written for
// a meter (the bars of the song it suits); the player reads it in the song's own time signature.
// Constant data; any thread may read the table, the records are built on the message thread.
struct FactoryPattern
{
    const char* name;
    const char* style;
    RhythmGrid grid;
    int bars;
    float swingPercent;
    int meterNumerator;
    int meterDenominator;
    const char* steps;
};

inline constexpr int factoryPatternCount = 56;
extern const std::array<FactoryPattern, factoryPatternCount> factoryPatterns;

// The pattern a fresh instrument plays: the eighths the renderer always strummed.
inline constexpr int defaultFactoryPattern = 0;

PatternRecord factoryPatternRecord(int index);

// The factory pattern of that name (letter case ignored), or -1.
int findFactoryPattern(const juce::String& name);

// The styles in library order, each once.
juce::StringArray factoryPatternStyles();

} // namespace rasmet
