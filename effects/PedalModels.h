#pragma once

#include <array>
#include <cstdint>

namespace rasmet
{

// What the pedal panel shows for each circuit model: its choice name, subtitle, knob labels and
// panel colour (0xAARRGGBB). Indexed by the pedalModel choice.
struct PedalModelInfo
{
    const char* name;
    const char* subtitle;
    const char* driveLabel;
    const char* toneLabel;
    std::uint32_t colour;
};

inline constexpr int pedalModelCount = 4;

inline constexpr std::array<PedalModelInfo, pedalModelCount> pedalModels{{
    {"808 Overdrive / TS808", "TS808 character", "Drive", "Tone", 0xff72c59bu},
    {"DS Distortion / DS-1", "DS-1 character", "Distortion", "Tone", 0xffefa35du},
    {"Rodent / RAT", "RAT character / more Filter = darker", "Distortion", "Filter", 0xffb3bdcdu},
    {"Pi Fuzz / Big Muff", "Big Muff character", "Sustain", "Tone", 0xffda928eu},
}};

} // namespace rasmet
