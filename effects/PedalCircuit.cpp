#include "effects/PedalCircuit.h"

#include "effects/DiodeClipper.h"
#include "effects/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace rasmet
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr float opAmpRail = 4.2f;
const float boosterBias = fastTanh(0.12f);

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

// Each model turns the input stage's output x into its stage result e, in place.
void PedalCircuit::overdrive(Batch& x, Channel& c, std::size_t n) noexcept
{
    Batch drivenDiodes{}, clipped{};
    float s1 = c.s[1], s2 = c.s[2], s3 = c.s[3], s4 = c.s[4];
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s1, x[i], alpha[1]);
        drivenDiodes[i] = (x[i] - s1) * gain;
    }
    diodeClipperBatch(drivenDiodes.data(), clipped.data(), static_cast<int>(n), resistance);
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s2, clipped[i] + x[i], alpha[2]);
        follow(s3, s2, alpha[3]);
        follow(s4, s2, alpha[4]);
        x[i] = 1.8f * (tone * (s2 + 2.8f * (s2 - s3)) + (1.0f - tone) * s4);
    }
    c.s[1] = s1;
    c.s[2] = s2;
    c.s[3] = s3;
    c.s[4] = s4;
}

void PedalCircuit::distortion(Batch& x, Channel& c, std::size_t n) noexcept
{
    Batch h{}, stage{}, clipped{};
    float s1 = c.s[1], s2 = c.s[2], s3 = c.s[3], s4 = c.s[4];
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s1, x[i], alpha[1]);
        h[i] = x[i] - s1;
    }
    // The transistor booster; exactly 0 in gives 0 out despite its bias.
    for (std::size_t i = 0; i < n; ++i)
    {
        const float boosted = gain * 2.0f * (fastTanh(3.0f * h[i] + 0.12f) - boosterBias);
        // h == 0 ? 0 : boosted, decided on the bits so that the loop vectorises.
        const std::int32_t magnitude = fastMathDetail::bitsOf(h[i]) & 0x7fffffff;
        const std::int32_t isZero = (magnitude - 1) >> 31;
        h[i] = fastMathDetail::floatOf(fastMathDetail::bitsOf(boosted) & ~isZero);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s2, std::clamp(h[i], -opAmpRail, opAmpRail), alpha[2]);
        stage[i] = s2;
    }
    diodeClipperBatch(stage.data(), clipped.data(), static_cast<int>(n), 2200.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s4, clipped[i], alpha[4]);
        follow(s3, clipped[i], alpha[3]);
        x[i] = 3.4f * (tone * (clipped[i] - s4) + (1.0f - tone) * s3);
    }
    c.s[1] = s1;
    c.s[2] = s2;
    c.s[3] = s3;
    c.s[4] = s4;
}

void PedalCircuit::rodent(Batch& x, Channel& c, std::size_t n) noexcept
{
    Batch slewed{}, clipped{};
    const float bandGain = resistance / 560.0f;
    const float lowGain = resistance / 47.0f;
    float s1 = c.s[1], s2 = c.s[2], s3 = c.s[3], s4 = c.s[4], slew = c.slew;
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s2, x[i], alpha[2]);
        follow(s1, x[i], alpha[1]);
        const float v = x[i] + (x[i] - s1) * bandGain + (x[i] - s2) * lowGain;
        follow(s3, std::clamp(v, -opAmpRail, opAmpRail), alpha[3]);
        slew += std::clamp(s3 - slew, -slewLimit, slewLimit);
        slewed[i] = slew;
    }
    diodeClipperBatch(slewed.data(), clipped.data(), static_cast<int>(n), 1000.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s4, clipped[i], alpha[4]);
        x[i] = 2.2f * s4;
    }
    c.s[1] = s1;
    c.s[2] = s2;
    c.s[3] = s3;
    c.s[4] = s4;
    c.slew = slew;
}

void PedalCircuit::fuzz(Batch& x, Channel& c, std::size_t n) noexcept
{
    Batch stage{}, clipped{};
    float s1 = c.s[1], s2 = c.s[2], s3 = c.s[3], s4 = c.s[4], s5 = c.s[5];
    for (std::size_t i = 0; i < n; ++i)
        stage[i] = 70.0f * gain * x[i];
    diodeClipperBatch(stage.data(), clipped.data(), static_cast<int>(n), 10000.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s1, clipped[i], alpha[1]);
        follow(s2, s1, alpha[2]);
        stage[i] = 18.0f * (s1 - s2);
    }
    diodeClipperBatch(stage.data(), clipped.data(), static_cast<int>(n), 10000.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(s3, clipped[i], alpha[3]);
        follow(s5, s3, alpha[5]);
        follow(s4, s3, alpha[4]);
        x[i] = 4.5f * (tone * (s3 - s5) + (1.0f - tone) * s4);
    }
    c.s[1] = s1;
    c.s[2] = s2;
    c.s[3] = s3;
    c.s[4] = s4;
    c.s[5] = s5;
}

void PedalCircuit::processBatch(const float* in, float* out, Channel& c, std::size_t n) noexcept
{
    // Input: gain 2 with a high-pass at f0.
    Batch x{};
    float inputStage = c.s[0];
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(inputStage, 2.0f * in[i], alpha[0]);
        x[i] = 2.0f * in[i] - inputStage;
    }
    c.s[0] = inputStage;
    switch (modelIndex)
    {
    case 0:
        overdrive(x, c, n);
        break;
    case 1:
        distortion(x, c, n);
        break;
    case 2:
        rodent(x, c, n);
        break;
    default:
        fuzz(x, c, n);
        break;
    }
    // Output: a low-pass at f6, half level, and a 12 Hz high-pass.
    float outputStage = c.s[6], lastInput = c.lastInput, lastOutput = c.lastOutput;
    for (std::size_t i = 0; i < n; ++i)
    {
        follow(outputStage, x[i], alpha[6]);
        const float w = 0.5f * outputStage;
        lastOutput = outputHighPass * lastOutput + (w - lastInput);
        lastInput = w;
        out[i] = lastOutput;
    }
    c.s[6] = outputStage;
    c.lastInput = lastInput;
    c.lastOutput = lastOutput;
}

void PedalCircuit::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                           int count) noexcept
{
    for (int done = 0; done < count; done += batchSize)
    {
        const auto n = static_cast<std::size_t>(std::min(batchSize, count - done));
        processBatch(inLeft + done, outLeft + done, channels[0], n);
        processBatch(inRight + done, outRight + done, channels[1], n);
    }
}

void PedalCircuit::clear() noexcept
{
    channels.fill(Channel{});
}

} // namespace rasmet
