#pragma once

#include "common/GuitarStrings.h"
#include "common/ParameterChoices.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace rasmet
{

// A strum pattern as the rhythm player reads it: one step per grid cell, plain values only, so the
// audio thread copies it whole. Any thread may hold one.

enum class StepKind : std::uint8_t
{
    rest,          // '.': the previous strum keeps ringing
    stop,          // '-': the strings are damped
    down,          // 'D' / 'd'
    up,            // 'U' / 'u'
    mute,          // 'X': a muted strum (chucka), in the direction the hand moves on that step
    pick,          // 'P': the chord picked in the pick order
    bass,          // 'B': the chord's lowest sounding string
    alternateBass, // 'A': the next-lowest sounding string
    string         // '1'..'6': one string, 1 = high E
};

struct PatternStep
{
    StepKind kind = StepKind::rest;
    bool soft = false;       // 'd' / 'u': a ghost strum
    bool accent = false;     // '>' before the step
    std::int8_t string = -1; // for StepKind::string: the engine's string, 0 = low E

    bool sounds() const noexcept { return kind != StepKind::rest && kind != StepKind::stop; }
    bool operator==(const PatternStep& o) const noexcept
    {
        return kind == o.kind && soft == o.soft && accent == o.accent && string == o.string;
    }
};

// Four bars of sixteenth triplets in 12/8 fit; longer texts are refused.
inline constexpr int maxPatternSteps = 192;

struct PatternSteps
{
    std::array<PatternStep, maxPatternSteps> steps{};
    int count = 0;

    // Cells past the text's end read it again from its start.
    const PatternStep& at(std::int64_t cell) const noexcept
    {
        const auto n = static_cast<std::int64_t>(count > 0 ? count : 1);
        return steps[static_cast<std::size_t>(((cell % n) + n) % n)];
    }
    bool operator==(const PatternSteps& o) const noexcept
    {
        if (count != o.count)
            return false;
        for (int i = 0; i < count; ++i)
            if (!(steps[static_cast<std::size_t>(i)] == o.steps[static_cast<std::size_t>(i)]))
                return false;
        return true;
    }
};

inline constexpr int minPatternBars = 1;
inline constexpr int maxPatternBars = 4;
inline constexpr float maxSwingPercent = 75.0f;

// Quarter notes in one cell of a grid.
constexpr double gridCellQuarters(RhythmGrid grid) noexcept
{
    switch (grid)
    {
    case RhythmGrid::quarter:
        return 1.0;
    case RhythmGrid::sixteenth:
        return 0.25;
    case RhythmGrid::eighthTriplet:
        return 1.0 / 3.0;
    case RhythmGrid::sixteenthTriplet:
        return 1.0 / 6.0;
    case RhythmGrid::eighth:
    default:
        return 0.5;
    }
}

// Cells in one bar of a time signature (a part cell at the bar's end counts as one).
int gridCellsPerBar(RhythmGrid grid, int numerator, int denominator) noexcept;

} // namespace rasmet
