#include "effects/GuitarAmp.h"

#include "effects/EngineChunks.h"
#include "effects/Oversampler.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
bool allZero(const float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}
} // namespace

GuitarAmp::GuitarAmp() : oversampler(makeOversampler()) {}

GuitarAmp::~GuitarAmp() = default;

void GuitarAmp::prepare(double newSampleRate, int maximumBlockSize, const AmpSettings& settings)
{
    sampleRate = newSampleRate;
    largestChunk = std::max(32, maximumBlockSize);
    latency = prepareOversampler(*oversampler, largestChunk);
    rows.prepare(largestChunk);
    dryPath.prepare(latency, LatencyAlignedDelay::BelowOneSample::delayOneSample);
    coefficients = AmpCoefficients::at(oversamplingFactor * sampleRate);

    const int rampSteps = static_cast<int>(std::floor(oversamplingFactor * sampleRate * 0.025));
    type.setRampSteps(rampSteps);
    cabinet.setRampSteps(rampSteps);
    for (auto* ramp : {&gain, &bass, &mid, &treble, &level})
        ramp->setRampSteps(rampSteps);

    applySettings(settings);
    type.snap();
    cabinet.snap();
    for (auto* ramp : {&gain, &bass, &mid, &treble, &level})
        ramp->snap();
    reset();
}

void GuitarAmp::applySettings(const AmpSettings& settings) noexcept
{
    current = settings;
    type.setTarget(static_cast<float>(settings.type));
    gain.setTarget(settings.gain);
    bass.setTarget(settings.bass);
    mid.setTarget(settings.mid);
    treble.setTarget(settings.treble);
    cabinet.setTarget(settings.cabinet);
    level.setTarget(settings.level);
}

void GuitarAmp::reset() noexcept
{
    fresh = true;
    oversampler->reset();
    dryPath.reset();
    rows.clear();
    for (auto& channel : channels)
        channel.clear();
}

void GuitarAmp::process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (rows.empty())
        return;
    forEachChunk(buffer, startSample, numSamples, largestChunk,
                 [this](float* left, float* right, int n) { processChunk(left, right, n); });
}

void GuitarAmp::skipSmoothers(int ticks) noexcept
{
    type.skip(ticks);
    gain.skip(ticks);
    bass.skip(ticks);
    mid.skip(ticks);
    treble.skip(ticks);
    cabinet.skip(ticks);
    level.skip(ticks);
}

void GuitarAmp::processChunk(float* left, float* right, int n) noexcept
{
    if (fresh)
    {
        // Digital silence after a reset: everything inside stays zero, only time moves on.
        if (allZero(left, n) && allZero(right, n))
        {
            dryPath.advance(n);
            skipSmoothers(oversamplingFactor * n);
            return;
        }
        fresh = false;
    }

    rows.takeDry(dryPath, left, right, n);
    float* directBlend = rows.wetAmounts();

    float* channelData[] = {left, right};
    const juce::dsp::AudioBlock<float> hostBlock(channelData, 2, static_cast<size_t>(n));
    auto upsampled = oversampler->processSamplesUp(hostBlock);
    float* upLeft = upsampled.getChannelPointer(0);
    float* upRight = upsampled.getChannelPointer(1);

    AmpControls controls;
    const int oversampledCount = oversamplingFactor * n;
    for (int j = 0; j < oversampledCount; ++j)
    {
        controls.type = type.tick();
        controls.gain = gain.tick();
        controls.bass = bass.tick();
        controls.mid = mid.tick();
        controls.treble = treble.tick();
        controls.cabinet = cabinet.tick() / 100.0f;
        controls.level = level.tick();
        if (j % oversamplingFactor == 0)
            directBlend[j / oversamplingFactor] = std::clamp(controls.type, 0.0f, 1.0f);
        upLeft[j] = channels[0].process(upLeft[j], coefficients, controls);
        upRight[j] = channels[1].process(upRight[j], coefficients, controls);
    }

    juce::dsp::AudioBlock<float> outputBlock(channelData, 2, static_cast<size_t>(n));
    oversampler->processSamplesDown(outputBlock);
    rows.blendInto(left, right, n);
}

} // namespace rasmet
