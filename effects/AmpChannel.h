#pragma once

#include "effects/AmpShapers.h"

#include <array>
#include <cstddef>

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
// gains and the cabinet amount (0..1); which shapers any sample of the block needs; and whether every
// row holds one value throughout.
struct AmpControlBlock
{
    static constexpr int size = 64;
    using Row = std::array<float, size>;

    Row type{}, gain{}, bass{}, mid{}, treble{}, cabinet{}, level{};
    bool clean = false, crunch = false, lead = false;
    bool held = false;
};

// Both channels of the amplifier: DC blocker, tone stack, shapers and cabinet, with their filter
// states. A block runs stage by stage: the filters of the two channels side by side, sample by
// sample (two independent recurrences that the processor overlaps), and the shapers as whole loops
// over both channels that the compiler vectorises. A shaper outside its type range is skipped for
// the block or, where some sample needs it, evaluated where its blend weight is zero, so the result
// is the same either way.
//
// The pre-shaper feeds only the crunch and lead shapers. While neither is needed it is not worked
// out: the tone stack's last outputs are kept instead, and when it is needed again its 6 kHz
// low-pass is run over them. Up to `historyLength` samples later that is exactly the skipped work;
// after longer, the low-pass starts from zero that many samples back, where the old state has
// fallen below 1e-20 of itself.
class AmpChannels
{
public:
    static constexpr int historyLength = 256;

    // n samples of each channel in place, n <= AmpControlBlock::size. With `everySample` the
    // pre-shaper runs on every sample, needed or not.
    void process(float* left, float* right, int n, const AmpCoefficients& k, const AmpControlBlock& u,
                 bool everySample = false) noexcept;
    void clear() noexcept
    {
        states = {};
        skipped = 0;
    }
    // Every state, the pre-shaper's as it would be worked out now included, is exactly zero.
    bool isClear() const noexcept;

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

    template <bool held>
    void toneStack(const float* left, const float* right, float* stack, std::size_t n,
                   const AmpCoefficients& k, const AmpControlBlock& u, State& a, State& b) noexcept;
    static void cabinet(const float* blended, std::size_t n, float* left, float* right,
                        const AmpCoefficients& k, const AmpControlBlock& u, State& a, State& b) noexcept;
    void keepHistory(const float* stack, std::size_t n) noexcept;
    void catchUpPreShaper(const AmpCoefficients& k, State& a, State& b) noexcept;

    std::array<State, 2> states{};
    std::array<std::array<float, historyLength>, 2> history{}; // tone stack outputs, a ring per channel
    int historyWrite = 0;
    int skipped = 0; // pre-shaper samples not worked out, counted up to historyLength + 1
};

} // namespace rasmet
