/*
 * Turns each effect row's raw parameter value into a lane of per-sample values that the audio code
 * can use directly. New targets start ramps in parameter units, and filling a chunk ticks those
 * ramps and converts after each tick, so a gain moves through decibels. Records of what each lane
 * already holds let steady rows skip that work. Preparation comes first, since it sizes the lanes
 * and fixes the rate behind the coefficients.
 */
#include "effects/StudioLanes.h"

#include "dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr double laneRampSeconds = 0.04;

float decibelsToGain(float db) noexcept
{
    // At -100 dB and below the gain is exactly 0, so the bottom of the range is true silence; -20
    // dB gives 0.1.
    return db <= -100.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

enum class Conversion
{
    none,
    toneCutoff,             // 1200 Hz x 16^(v / 100)
    gain,                   // dB to linear
    coefficient,            // Hz at the host rate
    oversampledCoefficient, // Hz at four times the host rate
    dampingCutoff           // 16000 Hz x 0.035^(v / 100)
};

Conversion conversionOf(StudioRow row) noexcept
{
    using R = StudioRow;
    if (row == R::tone)
        return Conversion::toneCutoff;
    if (row == R::body || row == R::air || row == R::compMakeup || row == R::driveGain ||
        row == R::driveLevel || row == R::output)
        return Conversion::gain;
    if (row == R::lowCut || row == R::bodyFreq || row == R::delayLow || row == R::delayHigh ||
        row == R::reverbLow || row == R::reverbHigh)
        return Conversion::coefficient;
    if (row == R::driveTone)
        return Conversion::oversampledCoefficient;
    if (row == R::damping)
        return Conversion::dampingCutoff;
    return Conversion::none;
}
} // namespace

float StudioLanes::convert(StudioRow row, float v, double sampleRate) noexcept
{
    switch (conversionOf(row))
    {
    case Conversion::toneCutoff:
        return onePoleCoefficient(1200.0 * std::pow(16.0, v / 100.0), sampleRate);
    case Conversion::gain:
        return decibelsToGain(v);
    case Conversion::coefficient:
        return onePoleCoefficient(v, sampleRate);
    case Conversion::oversampledCoefficient:
        return onePoleCoefficient(v, 4.0 * sampleRate);
    case Conversion::dampingCutoff:
        return onePoleCoefficient(16000.0 * std::pow(0.035, v / 100.0), sampleRate);
    case Conversion::none:
        break;
    }
    return v;
}

void StudioLanes::prepare(double sampleRate, int largestChunk, const Values& values)
{
    rate = sampleRate;
    stride = static_cast<size_t>(std::max(1, largestChunk));
    lanes.assign(stride * static_cast<size_t>(rowCount), 0.0f);
    // The lanes were just zeroed and the rate may have changed, so an old held count with a
    // matching target would pass wrong samples off as converted ones.
    held.fill(0);
    allHeld = 0;
    for (size_t r = 0; r < smoothers.size(); ++r)
    {
        smoothers[r].setRampLength(laneRampSeconds, sampleRate);
        smoothers[r].setCurrentAndTarget(values[r]);
    }
}

void StudioLanes::setTargets(const Values& values) noexcept
{
    for (size_t r = 0; r < smoothers.size(); ++r)
        smoothers[r].setTarget(values[r]);
    // Makes the next fill look at each row again; rows whose target did not move still keep their
    // lanes through their own held counts.
    allHeld = 0;
}

void StudioLanes::fill(int n) noexcept
{
    const int count = std::clamp(n, 0, static_cast<int>(stride));
    if (count <= allHeld)
        return;
    int leastHeld = count;
    for (int r = 0; r < rowCount; ++r)
    {
        const auto row = static_cast<StudioRow>(r);
        const auto at = static_cast<size_t>(r);
        auto& smoother = smoothers[at];
        float* out = lanes.data() + at * stride;
        steady[at] = !smoother.isRamping();
        // A lane that still holds its steady value far enough needs no new conversion or fill.
        if (steady[at] && held[at] >= count && heldTarget[at] == smoother.targetValue())
            continue;
        int s = 0;
        for (; s < count && smoother.isRamping(); ++s)
            out[s] = convert(row, smoother.tick(), rate);
        if (s < count)
            std::fill(out + s, out + count, convert(row, smoother.targetValue(), rate));
        // Only a lane filled from sample 0 counts as held. If a ramp ends at sample 20 of 64, the
        // first 20 samples are ramp values, so the next fill writes the whole lane again.
        held[at] = s == 0 ? count : 0;
        heldTarget[at] = smoother.targetValue();
        leastHeld = std::min(leastHeld, held[at]);
    }
    allHeld = leastHeld;
}

void StudioLanes::skipAllBut(StudioRow kept, int n) noexcept
{
    for (size_t r = 0; r < smoothers.size(); ++r)
        if (r != rowIndex(kept))
            smoothers[r].skip(n);
}

} // namespace rasmet
