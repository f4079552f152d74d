#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

// The output meter of the view's header: a level in dBFS, 23 segments and two lines of text.
namespace rasmet::meter
{
inline constexpr int segmentCount = 23;
inline constexpr float floorDb = -100.0f;

// A linear peak as dBFS, silence and anything quieter than the floor at the floor.
inline float decibels(float peak) noexcept
{
    return peak > 0.0f ? juce::jmax(floorDb, 20.0f * std::log10(peak)) : floorDb;
}

// Segment i lights from -46 dBFS upwards in steps of 2 dB, so -2 dBFS lights them all. Compared in
// the tenths of a dB the meter shows, so a level read back from its gain lights what its text says.
inline bool segmentLit(int segment, float db) noexcept
{
    return juce::roundToInt(db * 10.0f) >= (2 * segment - 46) * 10;
}

inline juce::String levelText(float db)
{
    return db <= -99.9f ? juce::String("-inf dBFS") : juce::String(db, 1) + " dBFS";
}

inline juce::String voiceText(int voices)
{
    return juce::String(voices) + (voices == 1 ? " voice" : " voices");
}

} // namespace rasmet::meter
