/*
 * Converts six-string fret arrays to and from space-separated text, so that tests can write and
 * compare chord shapes as readable strings.
 */
#pragma once

#include "harmony/ChordShape.h"

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// Frets written the way guitarists write them, low E first: "x 3 2 0 1 0".
inline std::array<int, 6> frets(const char* text)
{
    std::array<int, 6> result{-1, -1, -1, -1, -1, -1};
    auto tokens = juce::StringArray::fromTokens(text, " ", "");
    // Extra tokens are ignored and missing ones stay at -1, not played.
    for (int s = 0; s < 6 && s < tokens.size(); ++s)
        result[static_cast<size_t>(s)] = tokens[s] == "x" ? -1 : tokens[s].getIntValue();
    return result;
}

inline juce::String text(const std::array<int, 6>& frets)
{
    juce::StringArray parts;
    for (const int f : frets)
        parts.add(f < 0 ? "x" : juce::String(f));
    return parts.joinIntoString(" ");
}

} // namespace rasmet::test
