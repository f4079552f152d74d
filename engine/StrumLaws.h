#pragma once

#include "common/ParameterChoices.h"
#include "engine/EngineConfig.h"
#include "engine/EngineRandom.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// The strings of a chord in the order they are played: a strum or a pick pattern (up to ten
// entries for up-and-down over six strings).
struct StringOrder
{
    std::array<int, 10> strings{};
    int count = 0;

    void add(int s) noexcept { strings[static_cast<std::size_t>(count++)] = s; }
    int operator[](int i) const noexcept { return strings[static_cast<std::size_t>(i)]; }
};

// A chord's string sounds when it is fretted and gives a valid note.
inline bool stringSounds(int fret, int openNote) noexcept
{
    return fret >= 0 && fret + openNote >= 0;
}

// Sounding strings low to high for a down strum, high to low for an up strum.
StringOrder strumOrder(const std::array<int, guitarStringCount>& frets,
                       const std::array<int, guitarStringCount>& openNotes, int direction) noexcept;

// Sounding strings low to high, rearranged by the pick pattern (0 ascending, 1 descending,
// 2 up and down, 3 random; the random pattern draws from the engine's generator).
StringOrder pickOrder(const std::array<int, guitarStringCount>& frets,
                      const std::array<int, guitarStringCount>& openNotes, int pattern,
                      EngineRandom& random) noexcept;

// Frames from the first string of a strum to entry i of n: the hand speeds up across the strings.
double strumOffset(double spreadFrames, int i, int n) noexcept;

// Loudness factor of entry i (string s) of a stroke.
float strokeLoudness(StrokeKind kind, int i, int s) noexcept;

// Attack brightness offset of a stroke's notes.
float strokeBrightness(StrokeKind kind) noexcept;

// Frames per arpeggiator step (and between picked notes) for a tempo and note division.
double arpeggiatorStepLength(double sampleRate, double tempo, int division) noexcept;

} // namespace rasmet
