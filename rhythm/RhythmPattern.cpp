/*
 * Counts the grid cells a bar needs, rounding up a part cell.
 */
#include "rhythm/RhythmPattern.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

int gridCellsPerBar(RhythmGrid grid, int numerator, int denominator) noexcept
{
    const double barQuarters = std::clamp(numerator, 1, 64) * 4.0 / std::clamp(denominator, 1, 64);
    // The slack keeps a tiny division error from adding a cell; 3.5 gives 4.
    return std::max(1, static_cast<int>(std::ceil(barQuarters / gridCellQuarters(grid) - 1.0e-9)));
}

} // namespace rasmet
