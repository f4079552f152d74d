#include "effects/PedalCircuit.h"

#include "dsp/FastMath.h"
#include "dsp/Simd.h"
#include "effects/DiodeClipper.h"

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

// The DS-1's transistor booster, in place; exactly 0 in gives 0 out despite its bias.
CORVEL_ALWAYS_INLINE void boostInPlace(float* h, int count, float gain) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float boosted = gain * 2.0f * (fastTanh(3.0f * h[i] + 0.12f) - boosterBias);
        // h == 0 ? 0 : boosted, decided on the bits so that the loop vectorises.
        const std::int32_t magnitude = fastMathDetail::bitsOf(h[i]) & 0x7fffffff;
        const std::int32_t isZero = (magnitude - 1) >> 31;
        h[i] = fastMathDetail::floatOf(fastMathDetail::bitsOf(boosted) & ~isZero);
    }
}

void boost(float* h, int count, float gain) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { boostInPlace(h, count, gain); });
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

// Solves the first n values of both channels' batches.
template <typename Batches>
void clipBoth(const Batches& v, Batches& w, std::size_t n, float seriesResistance) noexcept
{
    if (n == PedalCircuit::batchSize)
    {
        diodeClipperBatch(v.values.data(), w.values.data(), 2 * PedalCircuit::batchSize, seriesResistance);
        return;
    }
    for (std::size_t ch = 0; ch < 2; ++ch)
        diodeClipperBatch(v[ch], w[ch], static_cast<int>(n), seriesResistance);
}

// Each model turns the input stage's output x into its stage result e, in place.
void PedalCircuit::overdrive(Batches& x, std::size_t n) noexcept
{
    Batches drivenDiodes{}, clipped{};
    float s1[2], s2[2], s3[2], s4[2];
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto& s = channels[ch].s;
        s1[ch] = s[1], s2[ch] = s[2], s3[ch] = s[3], s4[ch] = s[4];
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s1[ch], x[ch][i], alpha[1]);
            drivenDiodes[ch][i] = (x[ch][i] - s1[ch]) * gain;
        }
    clipBoth(drivenDiodes, clipped, n, resistance);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s2[ch], clipped[ch][i] + x[ch][i], alpha[2]);
            follow(s3[ch], s2[ch], alpha[3]);
            follow(s4[ch], s2[ch], alpha[4]);
            x[ch][i] = 1.8f * (tone * (s2[ch] + 2.8f * (s2[ch] - s3[ch])) + (1.0f - tone) * s4[ch]);
        }
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        auto& s = channels[ch].s;
        s[1] = s1[ch], s[2] = s2[ch], s[3] = s3[ch], s[4] = s4[ch];
    }
}

void PedalCircuit::distortion(Batches& x, std::size_t n) noexcept
{
    Batches h{}, stage{}, clipped{};
    float s1[2], s2[2], s3[2], s4[2];
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto& s = channels[ch].s;
        s1[ch] = s[1], s2[ch] = s[2], s3[ch] = s[3], s4[ch] = s[4];
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s1[ch], x[ch][i], alpha[1]);
            h[ch][i] = x[ch][i] - s1[ch];
        }
    if (n == batchSize)
        boost(h.values.data(), 2 * batchSize, gain);
    else
        for (std::size_t ch = 0; ch < 2; ++ch)
            boost(h[ch], static_cast<int>(n), gain);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s2[ch], std::clamp(h[ch][i], -opAmpRail, opAmpRail), alpha[2]);
            stage[ch][i] = s2[ch];
        }
    clipBoth(stage, clipped, n, 2200.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s4[ch], clipped[ch][i], alpha[4]);
            follow(s3[ch], clipped[ch][i], alpha[3]);
            x[ch][i] = 3.4f * (tone * (clipped[ch][i] - s4[ch]) + (1.0f - tone) * s3[ch]);
        }
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        auto& s = channels[ch].s;
        s[1] = s1[ch], s[2] = s2[ch], s[3] = s3[ch], s[4] = s4[ch];
    }
}

void PedalCircuit::rodent(Batches& x, std::size_t n) noexcept
{
    Batches slewed{}, clipped{};
    const float bandGain = resistance / 560.0f;
    const float lowGain = resistance / 47.0f;
    float s1[2], s2[2], s3[2], s4[2], slew[2];
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto& s = channels[ch].s;
        s1[ch] = s[1], s2[ch] = s[2], s3[ch] = s[3], s4[ch] = s[4], slew[ch] = channels[ch].slew;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            const float in = x[ch][i];
            follow(s2[ch], in, alpha[2]);
            follow(s1[ch], in, alpha[1]);
            const float v = in + (in - s1[ch]) * bandGain + (in - s2[ch]) * lowGain;
            follow(s3[ch], std::clamp(v, -opAmpRail, opAmpRail), alpha[3]);
            slew[ch] += std::clamp(s3[ch] - slew[ch], -slewLimit, slewLimit);
            slewed[ch][i] = slew[ch];
        }
    clipBoth(slewed, clipped, n, 1000.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s4[ch], clipped[ch][i], alpha[4]);
            x[ch][i] = 2.2f * s4[ch];
        }
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        auto& s = channels[ch].s;
        s[1] = s1[ch], s[2] = s2[ch], s[3] = s3[ch], s[4] = s4[ch], channels[ch].slew = slew[ch];
    }
}

void PedalCircuit::fuzz(Batches& x, std::size_t n) noexcept
{
    Batches stage{}, clipped{};
    float s1[2], s2[2], s3[2], s4[2], s5[2];
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        const auto& s = channels[ch].s;
        s1[ch] = s[1], s2[ch] = s[2], s3[ch] = s[3], s4[ch] = s[4], s5[ch] = s[5];
    }
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < n; ++i)
            stage[ch][i] = 70.0f * gain * x[ch][i];
    clipBoth(stage, clipped, n, 10000.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s1[ch], clipped[ch][i], alpha[1]);
            follow(s2[ch], s1[ch], alpha[2]);
            stage[ch][i] = 18.0f * (s1[ch] - s2[ch]);
        }
    clipBoth(stage, clipped, n, 10000.0f);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(s3[ch], clipped[ch][i], alpha[3]);
            follow(s5[ch], s3[ch], alpha[5]);
            follow(s4[ch], s3[ch], alpha[4]);
            x[ch][i] = 4.5f * (tone * (s3[ch] - s5[ch]) + (1.0f - tone) * s4[ch]);
        }
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        auto& s = channels[ch].s;
        s[1] = s1[ch], s[2] = s2[ch], s[3] = s3[ch], s[4] = s4[ch], s[5] = s5[ch];
    }
}

void PedalCircuit::processBatch(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                std::size_t n) noexcept
{
    const float* in[] = {inLeft, inRight};
    float* out[] = {outLeft, outRight};
    // Input: gain 2 with a high-pass at f0.
    Batches x{};
    float inputStage[] = {channels[0].s[0], channels[1].s[0]};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(inputStage[ch], 2.0f * in[ch][i], alpha[0]);
            x[ch][i] = 2.0f * in[ch][i] - inputStage[ch];
        }
    switch (modelIndex)
    {
    case 0:
        overdrive(x, n);
        break;
    case 1:
        distortion(x, n);
        break;
    case 2:
        rodent(x, n);
        break;
    default:
        fuzz(x, n);
        break;
    }
    // Output: a low-pass at f6, half level, and a 12 Hz high-pass.
    float outputStage[2], lastInput[2], lastOutput[2];
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        channels[ch].s[0] = inputStage[ch];
        outputStage[ch] = channels[ch].s[6];
        lastInput[ch] = channels[ch].lastInput;
        lastOutput[ch] = channels[ch].lastOutput;
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            follow(outputStage[ch], x[ch][i], alpha[6]);
            const float w = 0.5f * outputStage[ch];
            lastOutput[ch] = outputHighPass * lastOutput[ch] + (w - lastInput[ch]);
            lastInput[ch] = w;
            out[ch][i] = lastOutput[ch];
        }
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        channels[ch].s[6] = outputStage[ch];
        channels[ch].lastInput = lastInput[ch];
        channels[ch].lastOutput = lastOutput[ch];
    }
}

void PedalCircuit::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                           int count) noexcept
{
    for (int done = 0; done < count; done += batchSize)
    {
        const auto n = static_cast<std::size_t>(std::min(batchSize, count - done));
        processBatch(inLeft + done, inRight + done, outLeft + done, outRight + done, n);
    }
}

void PedalCircuit::clear() noexcept
{
    channels.fill(Channel{});
}

} // namespace rasmet
