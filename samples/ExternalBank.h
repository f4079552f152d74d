#pragma once

#include "samples/SetBuild.h"

#include <array>

namespace rasmet
{

// Upper velocity bounds of a T-style bank's three sustain layers.
inline constexpr std::array<int, 3> tStyleLayerThresholds{70, 95, 127};

// A T-style pickup bank ("map.json" in format "halvern-corvel-external-1" plus 180 recordings in
// "notes"): its sustain set, which owns the recordings, and its recorded-mute set, which points
// into them and must live exactly as long. Runs on the loader thread.
struct ExternalBankResult
{
    std::unique_ptr<SampleSet> sustain;
    std::unique_ptr<SampleSet> mute;
    juce::String message; // set on failure; all three empty after a stop request
};

ExternalBankResult buildExternalBank(const juce::File& bankFolder, const StopCheck& shouldStop = {});

// The same with the map already parsed (a void var for a missing or unreadable map).
ExternalBankResult buildExternalBank(const juce::File& bankFolder, const juce::var& map,
                                     const StopCheck& shouldStop = {});

} // namespace rasmet
