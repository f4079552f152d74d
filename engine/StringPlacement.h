#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// Notes that start in the same frame without a string, and what the strings are doing now.
struct PlacementRequest
{
    int count = 0; // up to six notes
    std::array<int, engineConfig::maxBatch> notes{};
    std::array<int, engineConfig::stringCount> openNotes{};
    int capo = 0;
    int baseFret = 0;
    // Cost of taking a string away from what it plays now (0 free or fading, 24 sounding, 180 held).
    std::array<double, engineConfig::stringCount> stringPenalty{};
};

constexpr double freeStringPenalty = 0.0;
constexpr double soundingStringPenalty = 24.0;
constexpr double heldStringPenalty = 180.0;

// The string of each note (-1 = dropped), found by a depth-first search as a guitarist would
// choose: as many notes as possible, then a compact hand near the chord's position and low frets,
// without taking strings from held notes. Equal choices keep the first found.
std::array<int, engineConfig::maxBatch> placeOnStrings(const PlacementRequest& request) noexcept;

} // namespace rasmet
