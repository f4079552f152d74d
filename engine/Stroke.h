#pragma once

#include <cstdint>

namespace rasmet
{

// How a stroke sounds its strings.
enum class StrokeDirection : std::uint8_t
{
    none, // a note of its own: notes mode, the fretboard
    down, // a strum from the low E string towards the high E
    up,   // a strum from the high E string towards the low E
    pick  // a picked chord or an arpeggiator step: one string after another
};

// Names one strum, picked chord or pattern step of an engine: every note it starts carries it, so
// the notes of one stroke can be told from the next however close they fall. 0 = no stroke.
using StrokeId = std::uint32_t;

} // namespace rasmet
