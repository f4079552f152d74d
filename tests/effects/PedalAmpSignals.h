#pragma once

#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <complex>
#include <random>

namespace rasmet::test
{

inline constexpr double twoPi = 6.283185307179586;

// A stereo buffer holding the same sine on both channels.
inline juce::AudioBuffer<float> stereoSine(int numSamples, double frequency, double sampleRate,
                                           float amplitude)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = static_cast<float>(amplitude * std::sin(twoPi * frequency * i / sampleRate));
        buffer.setSample(0, i, v);
        buffer.setSample(1, i, v);
    }
    return buffer;
}

// Independent white noise on each channel, reproducible.
inline juce::AudioBuffer<float> stereoNoise(int numSamples, float amplitude, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    juce::AudioBuffer<float> buffer(2, numSamples);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(c, i, uniform(random));
    return buffer;
}

// Amplitude of the component at `frequency` in samples [start, start + length) of one channel;
// exact for whole periods.
inline double toneAmplitude(const juce::AudioBuffer<float>& buffer, int channel, int start, int length,
                            double frequency, double sampleRate)
{
    std::complex<double> sum;
    for (int i = 0; i < length; ++i)
        sum += static_cast<double>(buffer.getSample(channel, start + i)) *
               std::polar(1.0, -twoPi * frequency * (start + i) / sampleRate);
    return 2.0 * std::abs(sum) / length;
}

// Largest change between neighbouring samples in [start, end) of one channel.
inline float largestStep(const juce::AudioBuffer<float>& buffer, int channel, int start, int end)
{
    float largest = 0.0f;
    for (int i = std::max(1, start); i < end; ++i)
        largest =
            std::max(largest, std::abs(buffer.getSample(channel, i) - buffer.getSample(channel, i - 1)));
    return largest;
}

// Response of the one-pole low-pass y = a y' + (1 - a) x at a frequency, a = exp(-2 pi fc / rate).
inline std::complex<double> onePoleLowPassResponse(double cutoff, double frequency, double rate)
{
    const double a = std::exp(-twoPi * cutoff / rate);
    return (1.0 - a) / (1.0 - a * std::polar(1.0, -twoPi * frequency / rate));
}

// Every sample of `out` is `input` of `latency` samples earlier, exactly (zeros before).
inline ::testing::AssertionResult isDelayedCopy(const juce::AudioBuffer<float>& out,
                                                const juce::AudioBuffer<float>& input, int latency)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float expected = i < latency ? 0.0f : input.getSample(ch, i - latency);
            if (out.getSample(ch, i) != expected)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << ": "
                                                     << out.getSample(ch, i) << " instead of " << expected;
        }
    return ::testing::AssertionSuccess();
}

inline double decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

} // namespace rasmet::test
