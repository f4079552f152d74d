#pragma once

#include "dsp/FastMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace rasmet
{

// The framework compressor's law for two channels, inline: a peak envelope with attack and release
// and, from the threshold up, a gain of (envelope / threshold)^(1 / ratio - 1). Settings are turned
// into coefficients exactly as the framework does, so the same input gives the same samples.
// `gainsOf` evaluates the power over a run of envelopes at once; its fast form stays within a few
// float roundings of the library's power. Audio thread: nothing here allocates, locks or waits.
class EnvelopeCompressor
{
public:
    static constexpr int channelCount = 2;

    void prepare(double newSampleRate) noexcept
    {
        expFactor = -2.0 * 3.141592653589793 * 1000.0 / newSampleRate;
        update();
        reset();
    }

    void reset() noexcept { envelopeStates = {}; }

    void setThreshold(float decibels) noexcept
    {
        thresholdDb = decibels;
        update();
    }
    void setRatio(float newRatio) noexcept
    {
        ratio = newRatio;
        update();
    }
    void setAttack(float milliseconds) noexcept
    {
        attackMs = milliseconds;
        update();
    }
    void setRelease(float milliseconds) noexcept
    {
        releaseMs = milliseconds;
        update();
    }

    // The next envelope value of a channel for an input sample.
    float envelope(int channel, float x) noexcept
    {
        const float in = std::abs(x);
        float& y = envelopeStates[static_cast<std::size_t>(channel)];
        const float coefficient = in > y ? attackCoefficient : releaseCoefficient;
        y = in + coefficient * (y - in);
        return y;
    }

    // The envelopes of a run of both channels, the two recurrences side by side, their states in
    // locals rather than in members that the outputs could alias.
    void envelopes(const float* left, const float* right, float* envLeft, float* envRight, int n) noexcept
    {
        float a = envelopeStates[0], b = envelopeStates[1];
        const float attack = attackCoefficient, release = releaseCoefficient;
        for (int i = 0; i < n; ++i)
        {
            const float inA = std::abs(left[i]), inB = std::abs(right[i]);
            a = inA + (inA > a ? attack : release) * (a - inA);
            b = inB + (inB > b ? attack : release) * (b - inB);
            envLeft[i] = a;
            envRight[i] = b;
        }
        envelopeStates[0] = a;
        envelopeStates[1] = b;
    }

    // The gain for one envelope value, with the library's power.
    float gainOf(float env) const noexcept
    {
        return env < threshold ? 1.0f : std::pow(env * thresholdInverse, ratioInverse - 1.0f);
    }

    // gains[i] = gainOf(envs[i]); with `exact` false by the fast exponential and logarithm, in a loop
    // the compiler vectorises.
    void gainsOf(const float* envs, float* gains, int n, bool exact) const noexcept
    {
        if (exact)
        {
            for (int i = 0; i < n; ++i)
                gains[i] = gainOf(envs[i]);
            return;
        }
        fastGainsOf(envs, gains, n);
    }

    float processSample(int channel, float x) noexcept { return gainOf(envelope(channel, x)) * x; }

private:
    // The fast form of `gainsOf`, in a baseline build and, where the processor has them, on 256-bit
    // vectors: both give the same bits.
    void fastGainsOf(const float* envs, float* gains, int n) const noexcept;

    void update() noexcept
    {
        threshold = thresholdDb > -200.0f ? std::pow(10.0f, thresholdDb * 0.05f) : 0.0f;
        thresholdInverse = 1.0f / threshold;
        ratioInverse = 1.0f / ratio;
        attackCoefficient = coefficientOf(attackMs);
        releaseCoefficient = coefficientOf(releaseMs);
    }

    float coefficientOf(float milliseconds) const noexcept
    {
        return milliseconds < 1.0e-3f ? 0.0f : static_cast<float>(std::exp(expFactor / milliseconds));
    }

    // The framework's values before its prepare.
    double expFactor = -0.142;
    float thresholdDb = 0.0f, ratio = 1.0f, attackMs = 1.0f, releaseMs = 100.0f;
    float threshold = 1.0f, thresholdInverse = 1.0f, ratioInverse = 1.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    std::array<float, channelCount> envelopeStates{};
};

} // namespace rasmet
