#pragma once

#include "effects/EnvelopeCompressor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace rasmet
{

// The framework limiter's law for two channels, inline: a gentle first compressor (-10 dB, 4:1,
// 2 ms / 200 ms), a brick-wall second one at the threshold, make-up gain gliding over 1 ms to a
// new threshold, and a clip at full scale. Settings and glide are the framework's, so the same input
// gives the same samples (with `exact`; otherwise the compressors' powers take their fast form).
// Audio thread: process never allocates, locks or waits.
class TwoStageLimiter
{
public:
    static constexpr int block = 64; // samples whose gains are worked out together

    void prepare(double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        first.prepare(sampleRate);
        second.prepare(sampleRate);
        update();
        reset();
    }

    void reset() noexcept
    {
        first.reset();
        second.reset();
        outputVolume.reset(sampleRate, glideSeconds);
    }

    void setThreshold(float decibels) noexcept
    {
        thresholdDb = decibels;
        update();
    }
    void setRelease(float milliseconds) noexcept
    {
        releaseMs = milliseconds;
        update();
    }

    bool isGliding() const noexcept { return outputVolume.isSmoothing(); }

    void process(float* left, float* right, int n, bool exact) noexcept
    {
        // As the framework decides once per call whether the make-up gain glides.
        const bool gliding = outputVolume.isSmoothing();
        const float steadyGain = outputVolume.getTargetValue();
        for (int base = 0; base < n; base += block)
        {
            const int m = std::min(block, n - base);
            float* l = left + base;
            float* r = right + base;
            // Both channels' envelopes in one run, so that the powers go over it in one loop.
            float scaler[block], envelopes[2 * block], gains[2 * block];
            const float* gainLeft = gains;
            const float* gainRight = gains + m;
            for (int i = 0; i < m; ++i)
                scaler[i] = gliding ? outputVolume.getNextValue() : steadyGain;
            first.envelopes(l, r, envelopes, envelopes + m, m);
            first.gainsOf(envelopes, gains, 2 * m, exact);
            for (int i = 0; i < m; ++i)
            {
                l[i] = gainLeft[i] * l[i];
                r[i] = gainRight[i] * r[i];
            }
            second.envelopes(l, r, envelopes, envelopes + m, m);
            second.gainsOf(envelopes, gains, 2 * m, exact);
            for (int i = 0; i < m; ++i)
            {
                l[i] = std::max(-1.0f, std::min(gainLeft[i] * l[i] * scaler[i], 1.0f));
                r[i] = std::max(-1.0f, std::min(gainRight[i] * r[i] * scaler[i], 1.0f));
            }
        }
    }

private:
    static constexpr double glideSeconds = 0.001;

    void update() noexcept
    {
        first.setThreshold(-10.0f);
        first.setRatio(4.0f);
        first.setAttack(2.0f);
        first.setRelease(200.0f);
        second.setThreshold(thresholdDb);
        second.setRatio(1000.0f);
        second.setAttack(0.001f);
        second.setRelease(releaseMs);
        const float firstRatioInverse = static_cast<float>(1.0 / 4.0);
        auto gain = static_cast<float>(std::pow(10.0, 10.0 * (1.0 - firstRatioInverse) / 40.0));
        gain *= juce::Decibels::decibelsToGain(-thresholdDb, -100.0f);
        outputVolume.setTargetValue(gain);
    }

    double sampleRate = 44100.0;
    float thresholdDb = -10.0f, releaseMs = 100.0f;
    EnvelopeCompressor first, second;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputVolume;
};

} // namespace rasmet
