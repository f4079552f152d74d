#include "effects/PedalCircuit.h"

#include "effects/DiodeClipper.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float opAmpRail = 4.2f;
constexpr float boosterBias = 0.11942729853438588f; // tanh(0.12)

// s follows v: one step of a one-pole smoother.
inline void follow(float& s, float v, float alpha) noexcept
{
    s += (v - s) * alpha;
}

float alphaFor(double frequency, double fs) noexcept
{
    const double f = std::clamp(frequency, 5.0, 0.44 * fs);
    return static_cast<float>(1.0 - std::exp(-twoPi * f / fs));
}
} // namespace

const std::array<std::array<float, PedalCircuit::stageCount>, 4> PedalCircuit::stageFrequencies{{
    {16.0f, 720.0f, 723.0f, 3200.0f, 400.0f, 0.0f, 18000.0f},
    {28.0f, 110.0f, 6000.0f, 234.0f, 1063.0f, 0.0f, 18000.0f},
    {16.0f, 60.0f, 1540.0f, 16000.0f, 32000.0f, 0.0f, 18000.0f},
    {55.0f, 1780.0f, 94.0f, 1170.0f, 550.0f, 1800.0f, 18000.0f},
}};

float PedalCircuit::smoothingFactor(double frequency) const noexcept
{
    return alphaFor(frequency, fs);
}

void PedalCircuit::prepare(double tickRate, int model) noexcept
{
    fs = tickRate;
    modelIndex = std::clamp(model, 0, 3);
    slewLimit = static_cast<float>(300000.0 / fs);
    outputHighPass = static_cast<float>(std::exp(-twoPi * 12.0 / fs));
    const auto& frequencies = stageFrequencies[static_cast<size_t>(modelIndex)];
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = smoothingFactor(frequencies[i]);
    setDriveAndTone(drive, tone);
    clear();
}

void PedalCircuit::setDriveAndTone(float newDrive, float newTone) noexcept
{
    drive = std::clamp(newDrive, 0.0f, 1.0f);
    tone = std::clamp(newTone, 0.0f, 1.0f);
    const float d2 = drive * drive;
    switch (modelIndex)
    {
    case 0:
        resistance = 51000.0f + 500000.0f * d2;
        gain = resistance / 4700.0f;
        break;
    case 1:
        gain = 3.0f + 150.0f * d2;
        break;
    case 2:
    {
        resistance = 100.0f + 100000.0f * d2;
        // The op-amp's gain-bandwidth product narrows the band as the gain rises.
        double bandwidth = std::min(1.0e6 / (resistance / 47.0 + 1.0 + resistance / 560.0), 16000.0);
        if (bandwidth < 5.0)
            bandwidth = 5.0;
        alpha[3] = static_cast<float>(1.0 - std::exp(-twoPi * std::min(bandwidth, 0.44 * fs) / fs));
        const double filterOhms = 1500.0 + 100000.0 * static_cast<double>(tone) * tone;
        alpha[4] = alphaFor(1.0 / (twoPi * filterOhms * 3.3e-9), fs);
        break;
    }
    default:
        gain = 0.04f + 0.96f * d2;
        break;
    }
}

float PedalCircuit::modelStage(ChannelState& c, float x) noexcept
{
    auto& s = c.s;
    switch (modelIndex)
    {
    case 0:
    {
        follow(s[1], x, alpha[1]);
        const float clipped = diodeClipper((x - s[1]) * gain, resistance);
        follow(s[2], clipped + x, alpha[2]);
        follow(s[3], s[2], alpha[3]);
        follow(s[4], s[2], alpha[4]);
        return 1.8f * (tone * (s[2] + 2.8f * (s[2] - s[3])) + (1.0f - tone) * s[4]);
    }
    case 1:
    {
        follow(s[1], x, alpha[1]);
        const float h = x - s[1];
        const float boosted = h == 0.0f ? 0.0f : gain * 2.0f * (std::tanh(3.0f * h + 0.12f) - boosterBias);
        follow(s[2], std::clamp(boosted, -opAmpRail, opAmpRail), alpha[2]);
        const float clipped = diodeClipper(s[2], 2200.0f);
        follow(s[4], clipped, alpha[4]);
        follow(s[3], clipped, alpha[3]);
        return 3.4f * (tone * (clipped - s[4]) + (1.0f - tone) * s[3]);
    }
    case 2:
    {
        follow(s[2], x, alpha[2]);
        follow(s[1], x, alpha[1]);
        const float v = x + (x - s[1]) * resistance / 560.0f + (x - s[2]) * resistance / 47.0f;
        follow(s[3], std::clamp(v, -opAmpRail, opAmpRail), alpha[3]);
        c.slew += std::clamp(s[3] - c.slew, -slewLimit, slewLimit);
        const float clipped = diodeClipper(c.slew, 1000.0f);
        follow(s[4], clipped, alpha[4]);
        return 2.2f * s[4];
    }
    default:
    {
        const float first = diodeClipper(70.0f * gain * x, 10000.0f);
        follow(s[1], first, alpha[1]);
        follow(s[2], s[1], alpha[2]);
        const float second = diodeClipper(18.0f * (s[1] - s[2]), 10000.0f);
        follow(s[3], second, alpha[3]);
        follow(s[5], s[3], alpha[5]);
        follow(s[4], s[3], alpha[4]);
        return 4.5f * (tone * (s[3] - s[5]) + (1.0f - tone) * s[4]);
    }
    }
}

float PedalCircuit::process(int channel, float x) noexcept
{
    auto& c = channels[static_cast<size_t>(channel)];
    follow(c.s[0], 2.0f * x, alpha[0]);
    const float e = modelStage(c, 2.0f * x - c.s[0]);

    follow(c.s[6], e, alpha[6]);
    const float w = 0.5f * c.s[6];
    c.lastOutput = outputHighPass * c.lastOutput + (w - c.lastInput);
    c.lastInput = w;
    return c.lastOutput;
}

void PedalCircuit::clear() noexcept
{
    channels.fill(ChannelState{});
}

} // namespace rasmet
