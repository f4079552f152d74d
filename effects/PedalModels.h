#pragma once

#include "common/ParameterChoices.h"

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

inline constexpr std::array<PedalModelInfo, pedalModelCount> pedalModels{{
    {pedalModelNames[0], "TS808 character", "Drive", "Tone", 0xff72c59bu},
    {pedalModelNames[1], "DS-1 character", "Distortion", "Tone", 0xffefa35du},
    {pedalModelNames[2], "RAT character / more Filter = darker", "Distortion", "Filter", 0xffb3bdcdu},
    {pedalModelNames[3], "Big Muff character", "Sustain", "Tone", 0xffda928eu},
}};

} // namespace rasmet
