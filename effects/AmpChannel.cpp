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

    // DC blocker and tone stack.
    for (std::size_t j = 0; j < n; ++j)
    {
        dcOut = x[j] - dcIn + 0.99965f * dcOut;
        dcIn = x[j];
        const float c = dcOut;
        lowBand = k.toneLow * lowBand + (1.0f - k.toneLow) * c;
        lowMidBand = k.toneHigh * lowMidBand + (1.0f - k.toneHigh) * c;
        stack[j] = u.gain[j] *
                   (u.bass[j] * lowBand + u.mid[j] * (lowMidBand - lowBand) + u.treble[j] * (c - lowMidBand));
    }

    if (u.clean)
        for (std::size_t j = 0; j < n; ++j)
            cleanOut[j] = ampShapers::clean(stack[j]);
    for (std::size_t j = 0; j < n; ++j)
        shaped[j] = ampShapers::preShaper(stack[j]);
    for (std::size_t j = 0; j < n; ++j)
    {
        preShaped = k.preShaper * preShaped + (1.0f - k.preShaper) * shaped[j];
        shaped[j] = preShaped;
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
        cabinetRumble = k.cabinetLow * cabinetRumble + (1.0f - k.cabinetLow) * p;
        cabinetBand = k.cabinetHigh * cabinetBand + (1.0f - k.cabinetHigh) * (p - cabinetRumble);
        x[j] = u.level[j] * (u.cabinet[j] * cabinetBand + (1.0f - u.cabinet[j]) * p);
    }
}

} // namespace rasmet
