#include "effects/AmpChannel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rasmet
{

AmpCoefficients AmpCoefficients::at(double oversampledRate) noexcept
{
    const auto pole = [oversampledRate](double f)
    { return static_cast<float>(std::exp(-6.283185307179586 * f / oversampledRate)); };
    AmpCoefficients k;
    k.toneLow = pole(240.0);
    k.toneHigh = pole(2200.0);
    k.preShaper = pole(6000.0);
    k.cabinetLow = pole(85.0);
    k.cabinetHigh = pole(4200.0);
    return k;
}

void AmpChannels::process(float* left, float* right, int count, const AmpCoefficients& k,
                          const AmpControlBlock& u) noexcept
{
    constexpr auto capacity = static_cast<std::size_t>(2 * AmpControlBlock::size);
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, AmpControlBlock::size));
    const std::size_t both = 2 * n;
    // Left in [0, n), right in [n, 2n): the shaper loops run over both at once. Every element that
    // is read is written first, so the rows need no clearing.
    float stack[capacity], cleanOut[capacity], shaped[capacity], crunchOut[capacity];
    // The filter states live in locals for the block: as members they could alias the samples, so
    // every sample would store and reload them on the recurrence's critical path.
    State a = states[0], b = states[1];

    // DC blocker and tone stack.
    for (std::size_t j = 0; j < n; ++j)
    {
        a.dcOut = left[j] - a.dcIn + 0.99965f * a.dcOut;
        b.dcOut = right[j] - b.dcIn + 0.99965f * b.dcOut;
        a.dcIn = left[j];
        b.dcIn = right[j];
        const float ca = a.dcOut, cb = b.dcOut;
        a.lowBand = k.toneLow * a.lowBand + (1.0f - k.toneLow) * ca;
        b.lowBand = k.toneLow * b.lowBand + (1.0f - k.toneLow) * cb;
        a.lowMidBand = k.toneHigh * a.lowMidBand + (1.0f - k.toneHigh) * ca;
        b.lowMidBand = k.toneHigh * b.lowMidBand + (1.0f - k.toneHigh) * cb;
        stack[j] = u.gain[j] * (u.bass[j] * a.lowBand + u.mid[j] * (a.lowMidBand - a.lowBand) +
                                u.treble[j] * (ca - a.lowMidBand));
        stack[n + j] = u.gain[j] * (u.bass[j] * b.lowBand + u.mid[j] * (b.lowMidBand - b.lowBand) +
                                    u.treble[j] * (cb - b.lowMidBand));
    }

    if (u.clean)
        for (std::size_t i = 0; i < both; ++i)
            cleanOut[i] = ampShapers::clean(stack[i]);
    else
        std::fill_n(cleanOut, both, 0.0f);
    for (std::size_t i = 0; i < both; ++i)
        shaped[i] = ampShapers::preShaper(stack[i]);
    for (std::size_t j = 0; j < n; ++j)
    {
        a.preShaped = k.preShaper * a.preShaped + (1.0f - k.preShaper) * shaped[j];
        b.preShaped = k.preShaper * b.preShaped + (1.0f - k.preShaper) * shaped[n + j];
        shaped[j] = a.preShaped;
        shaped[n + j] = b.preShaped;
    }
    if (u.crunch)
        for (std::size_t i = 0; i < both; ++i)
            crunchOut[i] = ampShapers::crunch(shaped[i]);
    else
        std::fill_n(crunchOut, both, 0.0f);
    // The lead shaper's output takes the place of its input.
    if (u.lead)
        for (std::size_t i = 0; i < both; ++i)
            shaped[i] = ampShapers::lead(shaped[i]);
    else
        std::fill_n(shaped, both, 0.0f);

    // Type blend and cabinet.
    for (std::size_t j = 0; j < n; ++j)
    {
        const float pa = ampShapers::blend(u.type[j], cleanOut[j], crunchOut[j], shaped[j]);
        const float pb = ampShapers::blend(u.type[j], cleanOut[n + j], crunchOut[n + j], shaped[n + j]);
        a.cabinetRumble = k.cabinetLow * a.cabinetRumble + (1.0f - k.cabinetLow) * pa;
        b.cabinetRumble = k.cabinetLow * b.cabinetRumble + (1.0f - k.cabinetLow) * pb;
        a.cabinetBand = k.cabinetHigh * a.cabinetBand + (1.0f - k.cabinetHigh) * (pa - a.cabinetRumble);
        b.cabinetBand = k.cabinetHigh * b.cabinetBand + (1.0f - k.cabinetHigh) * (pb - b.cabinetRumble);
        left[j] = u.level[j] * (u.cabinet[j] * a.cabinetBand + (1.0f - u.cabinet[j]) * pa);
        right[j] = u.level[j] * (u.cabinet[j] * b.cabinetBand + (1.0f - u.cabinet[j]) * pb);
    }

    states[0] = a;
    states[1] = b;
}

} // namespace rasmet
