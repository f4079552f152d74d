#pragma once

#include "dsp/OnePole.h"
#include "effects/StudioEffects.h"

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace rasmet::test
{

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(size_t n = 0) : left(n, 0.0f), right(n, 0.0f) {}
    size_t size() const { return left.size(); }
};

inline float& value(StudioEffectSettings& s, StudioRow row)
{
    return s.values[rowIndex(row)];
}

inline void setSwitch(StudioEffectSettings& s, StudioSection section, bool on)
{
    s.switches[sectionIndex(section)] = on;
}

// Every section on and audible, so that every path and every state takes part.
inline StudioEffectSettings everythingOn()
{
    StudioEffectSettings s;
    value(s, StudioRow::driveMix) = 60.0f;
    value(s, StudioRow::chorus) = 50.0f;
    value(s, StudioRow::delay) = 40.0f;
    value(s, StudioRow::delayTime) = 30.0f;
    value(s, StudioRow::reverb) = 40.0f;
    value(s, StudioRow::compress) = 70.0f;
    s.modType = 2;
    s.driveType = 1;
    return s;
}

// Every section off, the output stage neutral and the limiter off: the chain is a DC blocker, a delay
// and a clip.
inline StudioEffectSettings neutralSettings()
{
    StudioEffectSettings s;
    s.switches.fill(false);
    value(s, StudioRow::fxMix) = 100.0f;
    value(s, StudioRow::width) = 100.0f;
    value(s, StudioRow::output) = 0.0f;
    value(s, StudioRow::pan) = 0.0f;
    return s;
}

// Only one section on, at full Dry / Wet.
inline StudioEffectSettings onlySection(StudioSection section)
{
    auto s = neutralSettings();
    setSwitch(s, section, true);
    static constexpr StudioRow mixRows[] = {StudioRow::toneMix, StudioRow::compress, StudioRow::driveMix,
                                            StudioRow::chorus,  StudioRow::delay,    StudioRow::reverb};
    if (section != StudioSection::output)
        value(s, mixRows[sectionIndex(section)]) = 100.0f;
    return s;
}

inline Stereo noise(size_t n, float amplitude, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    Stereo x(n);
    for (size_t i = 0; i < n; ++i)
    {
        x.left[i] = uniform(random);
        x.right[i] = uniform(random);
    }
    return x;
}

inline Stereo sine(size_t n, float amplitude, double hz, double rate = 48000.0)
{
    Stereo x(n);
    for (size_t i = 0; i < n; ++i)
    {
        x.left[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * hz * i / rate));
        x.right[i] = amplitude * static_cast<float>(std::cos(6.283185307179586 * hz * i / rate));
    }
    return x;
}

// Runs a signal through the engine in host blocks of `block` samples; returns the output. Before the
// block that holds a change's sample, that change's settings are applied.
inline Stereo run(StudioEffects& fx, const Stereo& in, int block,
                  const std::vector<std::pair<size_t, StudioEffectSettings>>& changes = {})
{
    Stereo out = in;
    juce::AudioBuffer<float> buffer(2, block);
    for (size_t start = 0; start < in.size(); start += static_cast<size_t>(block))
    {
        for (const auto& [at, settings] : changes)
            if (start <= at && at < start + static_cast<size_t>(block))
                fx.applySettings(settings);
        const int n = static_cast<int>(std::min(in.size() - start, static_cast<size_t>(block)));
        buffer.clear();
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample(0, i, in.left[start + static_cast<size_t>(i)]);
            buffer.setSample(1, i, in.right[start + static_cast<size_t>(i)]);
        }
        fx.process(buffer, 0, n);
        for (int i = 0; i < n; ++i)
        {
            out.left[start + static_cast<size_t>(i)] = buffer.getSample(0, i);
            out.right[start + static_cast<size_t>(i)] = buffer.getSample(1, i);
        }
    }
    return out;
}

inline Stereo runFresh(const StudioEffectSettings& s, const Stereo& in, int block = 512,
                       double rate = 48000.0)
{
    StudioEffects fx;
    fx.prepare(rate, block, s);
    return run(fx, in, block);
}

// The chain's neutral response: y = x - x_prev + a y_prev at 5 Hz, delayed, clipped just below full scale.
inline std::vector<float> dcBlockedDelayedClipped(const std::vector<float>& x, int delay, double rate)
{
    const float a = onePoleCoefficient(5.0, rate);
    std::vector<float> y(x.size(), 0.0f);
    float xPrev = 0.0f, yPrev = 0.0f;
    for (size_t i = 0; i < x.size(); ++i)
    {
        const float v = x[i] - xPrev + a * yPrev;
        xPrev = x[i];
        yPrev = v;
        if (i + static_cast<size_t>(delay) < y.size())
            y[i + static_cast<size_t>(delay)] = std::clamp(v, -0.999999f, 0.999999f);
    }
    return y;
}

inline float maxDifference(const std::vector<float>& a, const std::vector<float>& b, size_t from = 0)
{
    float worst = 0.0f;
    for (size_t i = from; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

} // namespace rasmet::test
