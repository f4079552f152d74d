/*
 * Runs stereo audio through the pedal's circuits at an oversampled rate and mixes the result with
 * a dry signal delayed by the oversampler's latency. process splits the buffer into chunks;
 * processChunk sends a fully switched-off pedal to bypassChunk, and otherwise upsamples, works
 * through control blocks in processOversampled, downsamples and blends. Settings only move ramp
 * targets, and the ramps advance by one tick per oversampled sample on both routes. Model changes
 * crossfade the circuits by their weights, while drive and tone reach the circuits at fixed
 * refresh points. prepare sizes everything and has to come before audio.
 */
#include "effects/DistortionPedal.h"

#include "dsp/SilenceCheck.h"
#include "effects/EngineChunks.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

// The rate here is provisional, as prepare sets the circuits up again from the real one. The index
// passed on is the model number.
DistortionPedal::DistortionPedal()
{
    for (size_t i = 0; i < circuits.size(); ++i)
        circuits[i].prepare(oversamplingFactor * 48000.0, static_cast<int>(i));
}

DistortionPedal::~DistortionPedal() = default;

void DistortionPedal::prepare(double sampleRate, int maximumBlockSize, const PedalSettings& settings)
{
    largestChunk = std::max(32, maximumBlockSize);
    // The oversampler goes first because the dry path must be delayed by the latency it returns.
    latency = oversampler.prepare(largestChunk);
    rows.prepare(largestChunk);
    dryPath.prepare(latency, LatencyAlignedDelay::BelowOneSample::delayOneSample);

    const double fs = oversamplingFactor * sampleRate;
    for (size_t i = 0; i < circuits.size(); ++i)
        circuits[i].prepare(fs, static_cast<int>(i));

    // Ramps last 20 ms counted in oversampled samples: 3840 steps at 192000 Hz.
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

    // Clearing the flag gets applySettings past its early return even when the settings equal the
    // last ones. It sets targets only, so the snaps have to follow it.
    targetsSet = false;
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
    // The targets follow the last record and nothing else moves them: the same record changes nothing.
    if (targetsSet && settings == current)
        return;
    targetsSet = true;
    current = settings;
    const int model = std::clamp(settings.model, 0, pedalModelCount - 1);
    // Drive, tone and mix arrive as percentages, so 35 becomes 0.35; level is used unscaled as the
    // output gain.
    drive.setTarget(settings.drive / 100.0f);
    tone.setTarget(settings.tone / 100.0f);
    level.setTarget(settings.level);
    mix.setTarget(settings.mix / 100.0f);
    enabled.setTarget(settings.enabled ? 1.0f : 0.0f);
    for (size_t i = 0; i < weights.size(); ++i)
    {
        // Silent circuits are not run, so their filters still hold whatever they last played.
        // Clearing is limited to a weight of exactly 0: a model called back halfway through its
        // fade-out is still audible, and clearing it would click.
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

// Clears audio memory and the refresh phase but leaves the ramps and their targets where they are.
// With the filters already empty, bypassed can be dropped too.
void DistortionPedal::reset() noexcept
{
    oversampler.reset();
    clearCircuits();
    dryPath.reset();
    rows.clear();
    restartLawRefreshes();
    bypassed = false;
    dryQuiet = false;
}

void DistortionPedal::process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (rows.empty())
        return;
    forEachChunk(buffer, startSample, numSamples, largestChunk,
                 [this](float* left, float* right, int n) { processChunk(left, right, n); });
}

// The ramps still move on by the chunk's length, so controls changed while the pedal is off go on
// towards their targets. The dry path keeps its delay, so switching off does not shift the audio
// in time.
void DistortionPedal::bypassChunk(float* left, float* right, int n) noexcept
{
    const int ticks = oversamplingFactor * n;
    for (auto& weight : weights)
        weight.skip(ticks);
    drive.skip(ticks);
    tone.skip(ticks);
    level.skip(ticks);
    mix.skip(ticks);
    bypassed = true;
    if (allZero(left, n) && allZero(right, n))
    {
        // Silent input is not enough, as the dry path may still hold a tail that has to play out
        // through passDry. dryQuiet then saves repeating the check on later silent chunks.
        if (!dryQuiet && dryPath.isSilent())
        {
            dryPath.reset(); // advancing must not bring back what the store held beyond the reads
            dryQuiet = true;
        }
        if (dryQuiet)
        {
            // What the dry path gives for silence from silence: +0 throughout.
            std::fill_n(left, n, 0.0f);
            std::fill_n(right, n, 0.0f);
            dryPath.advance(n);
            return;
        }
    }
    dryQuiet = false;
    DryWetRows::passDry(dryPath, left, right, n);
}

void DistortionPedal::processChunk(float* left, float* right, int n) noexcept
{
    // During a fade-out enabled is still ramping, so the wet path runs until the ramp has reached
    // 0.
    if (!enabled.isRamping() && enabled.currentValue() == 0.0f && enabled.targetValue() == 0.0f)
    {
        bypassChunk(left, right, n);
        return;
    }
    // The dry samples must be taken before processDown overwrites left and right with the wet
    // signal.
    rows.takeDry(dryPath, left, right, n);
    dryQuiet = false;
    if (bypassed)
    {
        // Switching on starts from silence in the filters, like a pedal just powered up.
        oversampler.reset();
        clearCircuits();
        restartLawRefreshes();
        bypassed = false;
    }

    oversampler.processUp(left, right, n);
    float* upLeft = oversampler.oversampled(0);
    float* upRight = oversampler.oversampled(1);

    const int oversampledCount = oversamplingFactor * n;
    // base tells tickControls where the block lies in the chunk, so that it can place the wet
    // amounts.
    for (int base = 0; base < oversampledCount; base += controlBlockSize)
        processOversampled(upLeft + base, upRight + base, base,
                           std::min(controlBlockSize, oversampledCount - base));

    // The blend has to follow the loop above, during which tickControls fills in the wet amounts.
    oversampler.processDown(left, right, n);
    rows.blendInto(left, right, n);
}

// A counter of 0 puts a refresh on the next block's first sample, and dropping lawHeld makes it
// count even if drive and tone have not changed.
void DistortionPedal::restartLawRefreshes() noexcept
{
    refreshCounter = 0;
    lawHeld = false;
}

void DistortionPedal::tickControls(int firstSample, int count) noexcept
{
    auto& c = controls;
    drive.fill(c.drive.data(), count);
    tone.fill(c.tone.data(), count);
    level.fill(c.gain.data(), count);
    mix.fill(c.mix.data(), count);
    enabled.fill(c.enabled.data(), count);
    for (size_t k = 0; k < weights.size(); ++k)
        weights[k].fill(c.weight[k].data(), count);

    refreshCount = 0;
    // The refresh phase carries over between blocks. With an interval of 32 and the counter at 20,
    // the first refresh is at j = 12; after 40 samples the counter is 28 and the next block
    // refreshes at j = 4.
    for (int j = (lawRefreshInterval - refreshCounter) % lawRefreshInterval; j < count;
         j += lawRefreshInterval)
    {
        const auto u = static_cast<size_t>(j);
        // A refresh with unchanged drive and tone is not recorded, so steady controls leave
        // refreshCount at 0 and the block in one piece.
        if (lawHeld && c.drive[u] == heldLaw.drive && c.tone[u] == heldLaw.tone)
            continue;
        heldLaw = {j, c.drive[u], c.tone[u]};
        lawHeld = true;
        c.refreshes[static_cast<size_t>(refreshCount++)] = heldLaw;
    }
    refreshCounter = (refreshCounter + count) % lawRefreshInterval;

    float* wetAmount = rows.wetAmounts();
    for (int j = 0; j < count; ++j)
    {
        const int i = firstSample + j;
        // The blend runs at the input rate, so the first oversampled sample of each group sets its
        // wet amount.
        if (i % oversamplingFactor == 0)
            wetAmount[i / oversamplingFactor] =
                c.enabled[static_cast<size_t>(j)] * c.mix[static_cast<size_t>(j)];
    }
}

void DistortionPedal::processOversampled(float* left, float* right, int firstSample, int count) noexcept
{
    // Which models hold still at exactly 0 or 1 throughout the block (their rows then hold that value).
    std::array<bool, pedalModelCount> silent{};
    int alone = -1;
    bool mixed = false;
    // The weights must be examined before tickControls moves them: a ramp that ends within this
    // block would look steady afterwards although its row is not constant.
    for (size_t k = 0; k < weights.size(); ++k)
    {
        const auto& w = weights[k];
        silent[k] = !w.isRamping() && w.currentValue() == 0.0f;
        if (silent[k])
            continue;
        if (!w.isRamping() && w.currentValue() == 1.0f && alone < 0)
            alone = static_cast<int>(k);
        else
            mixed = true;
    }
    tickControls(firstSample, count);

    // One model alone at full weight, with its law the same throughout: weight x circuit is the
    // circuit's sample itself, so the sum of the models is 0 + that sample.
    if (alone >= 0 && !mixed &&
        (refreshCount == 0 || (refreshCount == 1 && controls.refreshes[0].sample == 0)))
    {
        // A single refresh at sample 0 holds for the whole block; with none, the circuits already
        // have the current law.
        if (refreshCount == 1)
            for (auto& circuit : circuits) // every circuit leaves the block with the latest law
                circuit.setDriveAndTone(controls.refreshes[0].drive, controls.refreshes[0].tone);
        circuits[static_cast<size_t>(alone)].process(left, right, controls.circuitLeft.data(),
                                                     controls.circuitRight.data(), count);
        for (int j = 0; j < count; ++j)
        {
            const auto u = static_cast<size_t>(j);
            left[j] = controls.gain[u] * (0.0f + controls.circuitLeft[u]);
            right[j] = controls.gain[u] * (0.0f + controls.circuitRight[u]);
        }
        return;
    }

    // The models add up in separate rows because left and right are still the input of the
    // circuits to come.
    auto& sumLeft = controls.sumLeft;
    auto& sumRight = controls.sumRight;
    std::fill_n(sumLeft.begin(), count, 0.0f);
    std::fill_n(sumRight.begin(), count, 0.0f);

    for (size_t k = 0; k < circuits.size(); ++k)
    {
        // A model steadily silent adds nothing.
        if (silent[k])
            continue;
        // Within a block a weight ramps one way only, so the samples where the model sounds are one run.
        const auto& weight = controls.weight[k];
        int first = 0;
        while (first < count && !(weight[static_cast<size_t>(first)] > 0.0f))
            ++first;
        int end = first;
        while (end < count && weight[static_cast<size_t>(end)] > 0.0f)
            ++end;
        if (first == end)
            continue;

        auto& circuit = circuits[k];
        // The refreshes are walked again from the start for each circuit, so that all of them
        // change law at the same samples.
        int refresh = 0;
        // Splits the run wherever the law changes. With sound from 10 to 64 and refreshes at 0 and
        // 32, the first law is set, 10 to 31 are processed, then the second law is set for 32 to
        // 63. Refreshes up to a are used up first, so b lies beyond a and the loop moves on.
        for (int a = first; a < end;)
        {
            while (refresh < refreshCount && controls.refreshes[static_cast<size_t>(refresh)].sample <= a)
            {
                const auto& law = controls.refreshes[static_cast<size_t>(refresh++)];
                circuit.setDriveAndTone(law.drive, law.tone);
            }
            const int b = refresh < refreshCount
                              ? std::min(end, controls.refreshes[static_cast<size_t>(refresh)].sample)
                              : end;
            circuit.process(left + a, right + a, controls.circuitLeft.data(), controls.circuitRight.data(),
                            b - a);
            // The circuit's output starts at index 0 of its rows, hence j - a, while the weights
            // and sums are indexed from the block's start.
            for (int j = a; j < b; ++j)
            {
                const auto u = static_cast<size_t>(j);
                sumLeft[u] += weight[u] * controls.circuitLeft[static_cast<size_t>(j - a)];
                sumRight[u] += weight[u] * controls.circuitRight[static_cast<size_t>(j - a)];
            }
            a = b;
        }
    }
    // Every circuit leaves the block with the latest law, whether it sounded or not.
    if (refreshCount > 0)
    {
        const auto& law = controls.refreshes[static_cast<size_t>(refreshCount - 1)];
        for (auto& circuit : circuits)
            circuit.setDriveAndTone(law.drive, law.tone);
    }
    for (int j = 0; j < count; ++j)
    {
        const auto u = static_cast<size_t>(j);
        left[j] = controls.gain[u] * sumLeft[u];
        right[j] = controls.gain[u] * sumRight[u];
    }
}

} // namespace rasmet
