#include "effects/DistortionPedal.h"

#include "effects/EngineChunks.h"
#include "effects/Oversampler.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

DistortionPedal::DistortionPedal() : oversampler(makeOversampler())
{
    for (size_t i = 0; i < circuits.size(); ++i)
        circuits[i].prepare(oversamplingFactor * 48000.0, static_cast<int>(i));
}

DistortionPedal::~DistortionPedal() = default;

void DistortionPedal::prepare(double sampleRate, int maximumBlockSize, const PedalSettings& settings)
{
    largestChunk = std::max(32, maximumBlockSize);
    latency = prepareOversampler(*oversampler, largestChunk);
    rows.prepare(largestChunk);
    dryPath.prepare(latency, LatencyAlignedDelay::BelowOneSample::delayOneSample);

    const double fs = oversamplingFactor * sampleRate;
    for (size_t i = 0; i < circuits.size(); ++i)
        circuits[i].prepare(fs, static_cast<int>(i));

    const int rampSteps = static_cast<int>(std::floor(fs * 0.02));
    const int model = std::clamp(settings.model, 0, pedalModelCount - 1);
    for (size_t i = 0; i < weights.size(); ++i)
    {
        weights[i].setRampSteps(rampSteps);
        weights[i].setCurrentAndTarget(static_cast<int>(i) == model ? 1.0f : 0.0f);
    }
    for (auto* ramp : {&drive, &tone, &mix, &enabled})
        ramp->setRampSteps(rampSteps);
    level.setRampSteps(rampSteps);

    applySettings(settings);
    drive.snap();
    tone.snap();
    level.snap();
    mix.snap();
    enabled.setCurrentAndTarget(settings.enabled ? 1.0f : 0.0f);
    reset();
}

void DistortionPedal::applySettings(const PedalSettings& settings) noexcept
{
    current = settings;
    const int model = std::clamp(settings.model, 0, pedalModelCount - 1);
    drive.setTarget(settings.drive / 100.0f);
    tone.setTarget(settings.tone / 100.0f);
    level.setTarget(settings.level);
    mix.setTarget(settings.mix / 100.0f);
    enabled.setTarget(settings.enabled ? 1.0f : 0.0f);
    for (size_t i = 0; i < weights.size(); ++i)
    {
        const float target = static_cast<int>(i) == model ? 1.0f : 0.0f;
        // A model fading in always starts from a cleared circuit, never from stale filter state.
        if (target != weights[i].targetValue() && weights[i].currentValue() == 0.0f)
            circuits[i].clear();
        weights[i].setTarget(target);
    }
}

void DistortionPedal::clearCircuits() noexcept
{
    for (auto& circuit : circuits)
        circuit.clear();
}

void DistortionPedal::reset() noexcept
{
    oversampler->reset();
    clearCircuits();
    dryPath.reset();
    rows.clear();
    refreshCounter = 0;
    bypassed = false;
}

void DistortionPedal::process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (rows.empty())
        return;
    forEachChunk(buffer, startSample, numSamples, largestChunk,
                 [this](float* left, float* right, int n) { processChunk(left, right, n); });
}

void DistortionPedal::bypassChunk(float* left, float* right, int n) noexcept
{
    const int ticks = oversamplingFactor * n;
    for (auto& weight : weights)
        weight.skip(ticks);
    drive.skip(ticks);
    tone.skip(ticks);
    level.skip(ticks);
    mix.skip(ticks);
    rows.copyDryTo(left, right, n);
    bypassed = true;
}

void DistortionPedal::processChunk(float* left, float* right, int n) noexcept
{
    rows.takeDry(dryPath, left, right, n);

    if (!enabled.isRamping() && enabled.currentValue() == 0.0f && enabled.targetValue() == 0.0f)
    {
        bypassChunk(left, right, n);
        return;
    }
    if (bypassed)
    {
        // Switching on starts from silence in the filters, like a pedal just powered up.
        oversampler->reset();
        clearCircuits();
        refreshCounter = 0;
        bypassed = false;
    }

    float* channels[] = {left, right};
    const juce::dsp::AudioBlock<float> hostBlock(channels, 2, static_cast<size_t>(n));
    auto upsampled = oversampler->processSamplesUp(hostBlock);
    float* upLeft = upsampled.getChannelPointer(0);
    float* upRight = upsampled.getChannelPointer(1);

    float* wetAmount = rows.wetAmounts();
    const int oversampledCount = oversamplingFactor * n;
    std::array<float, pedalModelCount> weight{};
    for (int i = 0; i < oversampledCount; ++i)
    {
        const float d = drive.tick();
        const float t = tone.tick();
        const float gain = level.tick();
        const float m = mix.tick();
        const float on = enabled.tick();
        for (size_t k = 0; k < weight.size(); ++k)
            weight[k] = weights[k].tick();

        if (refreshCounter == 0)
            for (auto& circuit : circuits)
                circuit.setDriveAndTone(d, t);
        refreshCounter = (refreshCounter + 1) % lawRefreshInterval;

        if (i % oversamplingFactor == 0)
            wetAmount[i / oversamplingFactor] = on * m;

        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        for (size_t k = 0; k < weight.size(); ++k)
        {
            if (weight[k] > 0.0f)
            {
                sumLeft += weight[k] * circuits[k].process(0, upLeft[i]);
                sumRight += weight[k] * circuits[k].process(1, upRight[i]);
            }
        }
        upLeft[i] = gain * sumLeft;
        upRight[i] = gain * sumRight;
    }

    juce::dsp::AudioBlock<float> outputBlock(channels, 2, static_cast<size_t>(n));
    oversampler->processSamplesDown(outputBlock);
    rows.blendInto(left, right, n);
}

} // namespace rasmet
