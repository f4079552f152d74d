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

// Both channels of the amplifier: DC blocker, tone stack, shapers and cabinet, with their filter
// states. A block runs stage by stage: the filters of the two channels side by side, sample by
// sample (two independent recurrences that the processor overlaps), and the shapers as whole loops
// over both channels that the compiler vectorises. A shaper outside its type range is skipped for
// the block or, where some sample needs it, evaluated where its blend weight is zero, so the result
// is the same either way.
class AmpChannels
{
public:
    // n samples of each channel in place, n <= AmpControlBlock::size.
    void process(float* left, float* right, int n, const AmpCoefficients& k,
                 const AmpControlBlock& u) noexcept;
    void clear() noexcept { states = {}; }
    bool isClear() const noexcept
    {
        for (const auto& s : states)
            if (s.dcIn != 0.0f || s.dcOut != 0.0f || s.lowBand != 0.0f || s.lowMidBand != 0.0f ||
                s.preShaped != 0.0f || s.cabinetRumble != 0.0f || s.cabinetBand != 0.0f)
                return false;
        return true;
    }

private:
    struct State
    {
        float dcIn = 0.0f;
        float dcOut = 0.0f;
        float lowBand = 0.0f;
        float lowMidBand = 0.0f;
        float preShaped = 0.0f;
        float cabinetRumble = 0.0f;
        float cabinetBand = 0.0f;
    };

    std::array<State, 2> states{};
};

} // namespace rasmet
