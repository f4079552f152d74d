#pragma once

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rasmet
{

// The voltage across an antiparallel pair of silicon diodes fed from v through a series resistance
// (ohms): solves w + 2 R Is sinh(w / Vt) = |v| with a fixed five Newton steps. The start value lies
// right of the root of a convex function, so the steps descend monotonically and exp cannot overflow.
struct DiodeSolver
{
    static constexpr float saturationCurrent = 2.52e-9f;
    static constexpr float thermalVoltage = 0.045f;
    static constexpr float inverseThermalVoltage = 1.0f / thermalVoltage;
    static constexpr int newtonSteps = 5;

    explicit DiodeSolver(float seriesResistance) noexcept
        : b(std::max(2.0f * seriesResistance * saturationCurrent, 1.0e-7f)), halfB(0.5f * b),
          halfBOverVt(halfB * inverseThermalVoltage)
    {
    }

    float operator()(float v) const noexcept
    {
        const float a = fastMathDetail::smallerOf(std::abs(v), 12.0f);
        float w = startValue(a);
        for (int step = 0; step < newtonSteps; ++step)
            w = newtonStep(w, a);
        return std::copysign(w, v);
    }

    // Comparisons without branches (see belowMask), so that loops of solves vectorise.
    float startValue(float a) const noexcept
    {
        return fastMathDetail::smallerOf(thermalVoltage * fastAsinh(a / b), a);
    }

    // (b sinh(w / Vt) + w - a) / (b cosh(w / Vt) / Vt + 1), both terms multiplied by g = exp(w / Vt)
    // so that one division serves.
    float newtonStep(float w, float a) const noexcept
    {
        const float g = fastExp(w * inverseThermalVoltage);
        const float g2 = g * g;
        const float numerator = halfB * (g2 - 1.0f) + (w - a) * g;
        const float denominator = halfBOverVt * (g2 + 1.0f) + g;
        // max(next, 0) without a comparison, exactly: a select here becomes a branch.
        const float next = w - numerator / denominator;
        return 0.5f * (next + std::abs(next));
    }

    float b, halfB, halfBOverVt;
};

inline float diodeClipper(float v, float seriesResistance) noexcept
{
    return DiodeSolver(seriesResistance)(v);
}

// Solves count independent inputs at once: the circuits feed their clippers forward only, so a run
// of samples can be solved side by side. Every lane does exactly the arithmetic of diodeClipper.
// Runs on 256-bit vectors where the processor has them.
void diodeClipperBatch(const float* v, float* w, int count, float seriesResistance) noexcept;

} // namespace rasmet
