#pragma once

#include "effects/AmpShapers.h"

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

// The amplifier's controls for one oversampled sample, as linear gains (cabinet as 0..1).
struct AmpControls
{
    float type = 1.0f;
    float gain = 1.0f;
    float bass = 1.0f;
    float mid = 1.0f;
    float treble = 1.0f;
    float cabinet = 0.0f;
    float level = 1.0f;
};

// One channel of the amplifier: DC blocker, tone stack, shapers and cabinet, with its filter states.
class AmpChannel
{
public:
    float process(float x, const AmpCoefficients& k, const AmpControls& u) noexcept
    {
        dcOut = x - dcIn + 0.99965f * dcOut;
        dcIn = x;
        const float c = dcOut;

        lowBand = k.toneLow * lowBand + (1.0f - k.toneLow) * c;
        lowMidBand = k.toneHigh * lowMidBand + (1.0f - k.toneHigh) * c;
        const float t =
            u.gain * (u.bass * lowBand + u.mid * (lowMidBand - lowBand) + u.treble * (c - lowMidBand));

        const float cleanOut = ampShapers::cleanActive(u.type) ? ampShapers::clean(t) : 0.0f;
        preShaped = k.preShaper * preShaped + (1.0f - k.preShaper) * ampShapers::preShaper(t);
        const float crunchOut = ampShapers::crunchActive(u.type) ? ampShapers::crunch(preShaped) : 0.0f;
        const float leadOut = ampShapers::leadActive(u.type) ? ampShapers::lead(preShaped) : 0.0f;
        const float p = ampShapers::blend(u.type, cleanOut, crunchOut, leadOut);

        cabinetRumble = k.cabinetLow * cabinetRumble + (1.0f - k.cabinetLow) * p;
        cabinetBand = k.cabinetHigh * cabinetBand + (1.0f - k.cabinetHigh) * (p - cabinetRumble);
        return u.level * (u.cabinet * cabinetBand + (1.0f - u.cabinet) * p);
    }

    void clear() noexcept { *this = AmpChannel{}; }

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
