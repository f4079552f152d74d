#pragma once

#include "effects/AmpShapers.h"

#include <array>

namespace rasmet
{

// One-pole low-pass coefficients of the amplifier at its oversampled rate.
struct AmpCoefficients
{
    float toneLow = 0.0f;     // 240 Hz
    float toneHigh = 0.0f;    // 2200 Hz
    float preShaper = 0.0f;   // 6000 Hz
    float cabinetLow = 0.0f;  // 85 Hz
    float cabinetHigh = 0.0f; // 4200 Hz

    static AmpCoefficients at(double oversampledRate) noexcept;
};

// The amplifier's controls for a block of oversampled samples, per sample: the type (0..3), linear
// gains and the cabinet amount (0..1); and which shapers any sample of the block needs.
struct AmpControlBlock
{
    static constexpr int size = 64;
    using Row = std::array<float, size>;

    Row type{}, gain{}, bass{}, mid{}, treble{}, cabinet{}, level{};
    bool clean = false, crunch = false, lead = false;
};

// One channel of the amplifier: DC blocker, tone stack, shapers and cabinet, with its filter states.
// A block runs stage by stage, the filters sample by sample and the shapers as whole loops that the
// compiler vectorises; a shaper outside its type range is skipped for the block or, where some
// sample needs it, evaluated where its blend weight is zero, so the result is the same either way.
class AmpChannel
{
public:
    // n samples in place, n <= AmpControlBlock::size.
    void process(float* x, int n, const AmpCoefficients& k, const AmpControlBlock& u) noexcept;
    void clear() noexcept { *this = AmpChannel{}; }
    bool isClear() const noexcept
    {
        return dcIn == 0.0f && dcOut == 0.0f && lowBand == 0.0f && lowMidBand == 0.0f && preShaped == 0.0f &&
               cabinetRumble == 0.0f && cabinetBand == 0.0f;
    }

private:
    float dcIn = 0.0f;
    float dcOut = 0.0f;
    float lowBand = 0.0f;
    float lowMidBand = 0.0f;
    float preShaped = 0.0f;
    float cabinetRumble = 0.0f;
    float cabinetBand = 0.0f;
};

} // namespace rasmet
