#pragma once

#include "dsp/RampSmoother.h"
#include "effects/StudioRows.h"

#include <array>
#include <vector>

namespace rasmet
{

// The studio chain's 46 parameter lanes: one 40 ms ramp per effect row and, per chunk, one converted
// value per sample (a gain, a one-pole coefficient or the value itself). A steady lane is filled with one
// converted value, so conversions run per sample only while a row ramps.
class StudioLanes
{
public:
    static constexpr int rowCount = static_cast<int>(StudioRow::count);
    using Values = std::array<float, static_cast<size_t>(rowCount)>;

    // Allocates the lanes for chunks of up to `largestChunk` samples and takes the values without ramps.
    void prepare(double sampleRate, int largestChunk, const Values& values);
    void setTargets(const Values& values) noexcept;

    // Ticks every row n times and writes lanes [0, n).
    void fill(int n) noexcept;
    // Advances every row but one by n ticks without writing lanes (the silent path).
    void skipAllBut(StudioRow kept, int n) noexcept;

    const float* lane(StudioRow row) const noexcept { return lanes.data() + rowIndex(row) * stride; }
    // True when the last fill wrote one value throughout the row's lane.
    bool isSteady(StudioRow row) const noexcept { return steady[rowIndex(row)]; }
    RampSmoother& smoother(StudioRow row) noexcept { return smoothers[rowIndex(row)]; }

    // The lane value of a row's value v at the given host rate.
    static float convert(StudioRow row, float v, double sampleRate) noexcept;

private:
    std::array<RampSmoother, static_cast<size_t>(rowCount)> smoothers;
    std::vector<float> lanes;
    std::array<bool, static_cast<size_t>(rowCount)> steady{};
    // Per row, how many leading lane samples hold the converted value of heldTarget.
    std::array<int, static_cast<size_t>(rowCount)> held{};
    std::array<float, static_cast<size_t>(rowCount)> heldTarget{};
    // How many leading samples of every lane hold their steady value, while no row ramps and no
    // target has moved since the last fill (0 otherwise): a fill of no more samples changes nothing.
    int allHeld = 0;
    size_t stride = 0;
    double rate = 48000.0;
};

} // namespace rasmet
