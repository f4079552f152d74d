#include "effects/GuitarAmp.h"

#include "dsp/Oversampler.h"
#include "dsp/SilenceCheck.h"
#include "effects/EngineChunks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace rasmet
{
namespace
{
// The oversampler snaps its filter states below 1e-8 to zero after every block.
constexpr double quietSettleSeconds = 0.5;
} // namespace

GuitarAmp::GuitarAmp() = default;

GuitarAmp::~GuitarAmp() = default;

void GuitarAmp::prepare(double newSampleRate, int maximumBlockSize, const AmpSettings& settings)
{
    sampleRate = newSampleRate;
    largestChunk = std::max(32, maximumBlockSize);
    latency = oversampler.prepare(largestChunk);
    rows.prepare(largestChunk);
    dryPath.prepare(latency, LatencyAlignedDelay::BelowOneSample::delayOneSample);
    coefficients = AmpCoefficients::at(oversamplingFactor * sampleRate);
    quiet.prepare(sampleRate, quietSettleSeconds);

    const int rampSteps = static_cast<int>(std::floor(oversamplingFactor * sampleRate * 0.025));
    type.setRampSteps(rampSteps);
    cabinet.setRampSteps(rampSteps);
    for (auto* ramp : {&gain, &bass, &mid, &treble, &level})
        ramp->setRampSteps(rampSteps);

    targetsSet = false;
    applySettings(settings);
    type.snap();
    cabinet.snap();
    for (auto* ramp : {&gain, &bass, &mid, &treble, &level})
        ramp->snap();
    reset();
}

void GuitarAmp::applySettings(const AmpSettings& settings) noexcept
{
    // The targets follow the last record and nothing else moves them: the same record changes nothing.
    if (targetsSet && settings == current)
        return;
    targetsSet = true;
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
    quiet.reset();
    oversampler.reset();
    dryPath.reset();
    rows.clear();
    channels.clear();
    bypassed = false;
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

bool GuitarAmp::controlsSteady() const noexcept
{
    return !type.isRamping() && !gain.isRamping() && !bass.isRamping() && !mid.isRamping() &&
           !treble.isRamping() && !cabinet.isRamping() && !level.isRamping();
}

void GuitarAmp::holdControls(int firstSample, int count) noexcept
{
    // A steady smoother's tick returns its value and changes nothing; the rows already hold those
    // values when nothing has moved since they were filled.
    const float c = type.tick();
    const float values[] = {
        c, gain.tick(), bass.tick(), mid.tick(), treble.tick(), cabinet.tick() / 100.0f, level.tick()};
    AmpControlBlock::Row* rowsOf[] = {&controls.type,   &controls.gain,    &controls.bass, &controls.mid,
                                      &controls.treble, &controls.cabinet, &controls.level};
    bool same = controls.held;
    for (size_t r = 0; r < std::size(values) && same; ++r)
        same = (*rowsOf[r])[0] == values[r];
    if (!same)
    {
        for (size_t r = 0; r < std::size(values); ++r)
            rowsOf[r]->fill(values[r]);
        controls.clean = ampShapers::cleanActive(c);
        controls.crunch = c > 1.0f && c < 3.0f;
        controls.lead = ampShapers::leadActive(c);
        controls.held = true;
    }
    // The host samples whose first oversampled sample lies in [firstSample, firstSample + count).
    const int firstHost = (firstSample + oversamplingFactor - 1) / oversamplingFactor;
    const int endHost = (firstSample + count + oversamplingFactor - 1) / oversamplingFactor;
    std::fill(rows.wetAmounts() + firstHost, rows.wetAmounts() + endHost, std::clamp(c, 0.0f, 1.0f));
}

void GuitarAmp::tickControls(int firstSample, int count) noexcept
{
    if (controlsSteady())
    {
        holdControls(firstSample, count);
        return;
    }
    controls.held = false;
    float* directBlend = rows.wetAmounts();
    float lowest = 3.0f, highest = 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const auto u = static_cast<size_t>(j);
        const float c = type.tick();
        controls.type[u] = c;
        controls.gain[u] = gain.tick();
        controls.bass[u] = bass.tick();
        controls.mid[u] = mid.tick();
        controls.treble[u] = treble.tick();
        controls.cabinet[u] = cabinet.tick() / 100.0f;
        controls.level[u] = level.tick();
        lowest = std::min(lowest, c);
        highest = std::max(highest, c);
        const int i = firstSample + j;
        if (i % oversamplingFactor == 0)
            directBlend[i / oversamplingFactor] = std::clamp(c, 0.0f, 1.0f);
    }
    // Clean below type 2, crunch strictly between 1 and 3, lead above 2.
    controls.clean = ampShapers::cleanActive(lowest);
    controls.crunch = highest > 1.0f && lowest < 3.0f;
    controls.lead = ampShapers::leadActive(highest);
}

void GuitarAmp::processChunk(float* left, float* right, int n) noexcept
{
    if (fresh)
    {
        // Digital silence after a reset: everything inside stays zero, only time moves on.
        if (silentShortcut && allZero(left, n) && allZero(right, n))
        {
            dryPath.advance(n);
            skipSmoothers(oversamplingFactor * n);
            return;
        }
        fresh = false;
    }
    const bool silentInput = allZero(left, n) && allZero(right, n);

    // "Direct / DI" fully dry blends the amplifier in by exactly 0: only the dry path is heard, and
    // the amplifier holds nothing. Leaving it starts from cleared filters, like an amplifier just
    // switched on, under a blend that rises from 0.
    if (bypassEnabled && !type.isRamping() && type.currentValue() == 0.0f && type.targetValue() == 0.0f)
    {
        skipSmoothers(oversamplingFactor * n);
        DryWetRows::passDry(dryPath, left, right, n);
        bypassed = true;
        if (silentShortcut && quiet.checkDue(silentInput, n) && dryPath.isSilent())
        {
            dryPath.reset();
            fresh = true;
        }
        return;
    }
    if (bypassed)
    {
        oversampler.reset();
        channels.clear();
        controls.held = false;
        bypassed = false;
    }
    rows.takeDry(dryPath, left, right, n);

    oversampler.processUp(left, right, n);
    float* upLeft = oversampler.oversampled(0);
    float* upRight = oversampler.oversampled(1);

    const int oversampledCount = oversamplingFactor * n;
    for (int base = 0; base < oversampledCount; base += AmpControlBlock::size)
    {
        const int m = std::min(AmpControlBlock::size, oversampledCount - base);
        tickControls(base, m);
        channels.process(upLeft + base, upRight + base, m, coefficients, controls, referenceArithmetic);
    }

    oversampler.processDown(left, right, n);
    rows.blendInto(left, right, n);

    // Once the tails have decayed to exact zero, more silence changes nothing: take the shortcut.
    if (silentShortcut && quiet.checkDue(silentInput, n) && channels.isClear() && dryPath.isSilent() &&
        allZero(left, n) && allZero(right, n))
    {
        dryPath.reset(); // the silent path only moves the write positions: no old samples may stay
        fresh = true;
    }
}

} // namespace rasmet
