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

void AmpChannel::process(float* x, int count, const AmpCoefficients& k, const AmpControlBlock& u) noexcept
{
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, AmpControlBlock::size));
    AmpControlBlock::Row stack{}, cleanOut{}, shaped{}, crunchOut{};
    // The filter states live in locals for the block: as members they could alias x, so every
    // sample would store and reload them on the recurrence's critical path.
    float dcInState = dcIn, dcOutState = dcOut, low = lowBand, lowMid = lowMidBand;
    float pre = preShaped, rumble = cabinetRumble, band = cabinetBand;

    // DC blocker and tone stack.
    for (std::size_t j = 0; j < n; ++j)
    {
        dcOutState = x[j] - dcInState + 0.99965f * dcOutState;
        dcInState = x[j];
        const float c = dcOutState;
        low = k.toneLow * low + (1.0f - k.toneLow) * c;
        lowMid = k.toneHigh * lowMid + (1.0f - k.toneHigh) * c;
        stack[j] = u.gain[j] * (u.bass[j] * low + u.mid[j] * (lowMid - low) + u.treble[j] * (c - lowMid));
    }

    if (u.clean)
        for (std::size_t j = 0; j < n; ++j)
            cleanOut[j] = ampShapers::clean(stack[j]);
    for (std::size_t j = 0; j < n; ++j)
        shaped[j] = ampShapers::preShaper(stack[j]);
    for (std::size_t j = 0; j < n; ++j)
    {
        pre = k.preShaper * pre + (1.0f - k.preShaper) * shaped[j];
        shaped[j] = pre;
    }
    if (u.crunch)
        for (std::size_t j = 0; j < n; ++j)
            crunchOut[j] = ampShapers::crunch(shaped[j]);
    // The lead shaper's output takes the place of its input.
    if (u.lead)
        for (std::size_t j = 0; j < n; ++j)
            shaped[j] = ampShapers::lead(shaped[j]);
    else
        std::fill_n(shaped.begin(), n, 0.0f);

    // Type blend and cabinet.
    for (std::size_t j = 0; j < n; ++j)
    {
        const float p = ampShapers::blend(u.type[j], cleanOut[j], crunchOut[j], shaped[j]);
        rumble = k.cabinetLow * rumble + (1.0f - k.cabinetLow) * p;
        band = k.cabinetHigh * band + (1.0f - k.cabinetHigh) * (p - rumble);
        x[j] = u.level[j] * (u.cabinet[j] * band + (1.0f - u.cabinet[j]) * p);
    }

    dcIn = dcInState;
    dcOut = dcOutState;
    lowBand = low;
    lowMidBand = lowMid;
    preShaped = pre;
    cabinetRumble = rumble;
    cabinetBand = band;
}

} // namespace rasmet
