/*
 * Runs the whole effect chain in place on a stereo buffer: DC blocker, tone, compressor, drive,
 * modulation, delay, reverb and output stage. Two dry taps, delayed by the drive's latency, supply
 * the references for the output stage and the drive. Each chunk first fills the parameter lanes
 * the sections read, and a section whose switch ramp rests at 0 sleeps. Once input, output and
 * tails are all zero, chunks take a silent path that only advances ramps and positions, until a
 * non-zero sample arrives. prepare must come before process, since it sizes the buffers and sets
 * the chunk limit.
 */
#include "effects/StudioEffects.h"

#include "dsp/OnePole.h"
#include "dsp/SilenceCheck.h"
#include "effects/StudioTail.h"

#include <algorithm>

namespace rasmet
{
namespace
{
constexpr double sectionRampSeconds = 0.02;

// How long the compressor's and the limiter's envelopes take, at most, to fall from +80 dB to below
// the smallest normal float (where flush-to-zero ends them) per millisecond of release, plus a
// second for the oversampler.
constexpr double envelopeSecondsPerReleaseMs = 0.016;
constexpr double limiterFirstStageReleaseMs = 200.0;

// The wait before the chain is tested for having decayed, set by the slowest release. The
// limiter's fixed 200 ms stage is the floor, giving 1 + 0.016 * 200 = 4.2 seconds; a release of
// 1000 ms gives 17.
double quietSettleSeconds(const StudioEffectSettings& s) noexcept
{
    const double release = std::max({static_cast<double>(s.values[rowIndex(StudioRow::compRelease)]),
                                     static_cast<double>(s.values[rowIndex(StudioRow::limitRelease)]),
                                     limiterFirstStageReleaseMs});
    return 1.0 + envelopeSecondsPerReleaseMs * release;
}

// Every row compared, without an early exit, so that the comparison vectorises.
bool sameValues(const StudioLanes::Values& a, const StudioLanes::Values& b) noexcept
{
    int differing = 0;
    for (size_t r = 0; r < a.size(); ++r)
        differing |= a[r] != b[r] ? 1 : 0;
    return differing == 0;
}

// The tempo counts only while the delay is synced, so tempo changes with a free-running delay do
// not cause the settings to be applied again.
bool sameSettings(const StudioEffectSettings& a, const StudioEffectSettings& b) noexcept
{
    return sameValues(a.values, b.values) && a.switches == b.switches && a.driveType == b.driveType &&
           a.modType == b.modType && a.reverbType == b.reverbType && a.delaySync == b.delaySync &&
           (a.delaySync == 0 || a.tempo == b.tempo);
}
} // namespace

void StudioEffects::prepare(double newSampleRate, int maximumBlockSize, const StudioEffectSettings& settings)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    largestChunk = std::max(1, maximumBlockSize);
    // Makes applySettings below run in full; current already equals the new settings, so it would
    // otherwise return early.
    initialised = false;
    current = settings;

    // Rounds the chunk size up to a multiple of four, for example 30 to 32. Each dry buffer holds
    // the left channel first and the right one from stride on.
    stride = static_cast<size_t>((largestChunk + 3) / 4 * 4);
    dryA.assign(2 * stride, 0.0f);
    dryB.assign(2 * stride, 0.0f);

    lanes.prepare(sampleRate, largestChunk, settings.values);
    for (size_t g = 0; g < sectionRamps.size(); ++g)
    {
        sectionRamps[g].setRampLength(sectionRampSeconds, sampleRate);
        sectionRamps[g].setCurrentAndTarget(settings.switches[g] ? 1.0f : 0.0f);
    }
    dcBlocker.setCoefficient(onePoleCoefficient(5.0, sampleRate));

    // The drive comes before the dry taps because its latency is the delay they need to stay
    // aligned with the processed signal.
    latency = drive.prepare(sampleRate, largestChunk, settings.driveType);
    dryTapA.prepare(latency);
    dryTapB.prepare(latency);

    tone.prepare(sampleRate);
    mod.prepare(sampleRate, settings.modType);
    echo.prepare(sampleRate, studioDelaySeconds(settings));
    reverb.prepare(sampleRate, settings.reverbType);
    comp.prepare(sampleRate);
    output.prepare(sampleRate, largestChunk);

    // The reverb receives its targets in here, so snapNetwork has to follow.
    applySettings(settings);
    reverb.snapNetwork();
    reset();
}

// Returns at once when nothing has changed. Otherwise it only sets targets for the lanes and
// switch ramps, which then glide there during processing.
void StudioEffects::applySettings(const StudioEffectSettings& settings) noexcept
{
    if (initialised && sameSettings(settings, current))
        return;
    initialised = true;
    current = settings;

    lanes.setTargets(settings.values);
    for (size_t g = 0; g < sectionRamps.size(); ++g)
        sectionRamps[g].setTarget(settings.switches[g] ? 1.0f : 0.0f);

    drive.setCharacter(settings.driveType);
    mod.setCharacter(settings.modType);

    const auto value = [&](StudioRow row) { return settings.values[rowIndex(row)]; };
    comp.setParameters(value(StudioRow::compThreshold), value(StudioRow::compRatio),
                       value(StudioRow::compAttack), value(StudioRow::compRelease));
    output.setLimiter(value(StudioRow::ceiling), value(StudioRow::limitRelease));

    echo.setDelaySeconds(studioDelaySeconds(settings));
    reverb.setTargets(settings);
    quiet.setSettle(sampleRate, quietSettleSeconds(settings));
}

// Clears the audio state of every stage but leaves the lanes and switch ramps where they are. With
// fresh set, silence that follows goes straight to the silent path.
void StudioEffects::reset() noexcept
{
    fresh = true;
    quiet.reset();
    drive.reset();
    comp.reset();
    output.reset();
    dryTapA.reset();
    dryTapB.reset();
    mod.reset();
    echo.reset();
    reverb.reset();
    tone.reset();
    dcBlocker.reset();
}

double StudioEffects::tailSeconds() const noexcept
{
    return studioTailSeconds(current);
}

void StudioEffects::process(juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    // With fewer than two channels the buffer is left as it is.
    if (largestChunk <= 0 || buffer.getNumChannels() < 2)
        return;
    const auto range = clampedRange(buffer, startSample, numSamples);
    float* left = buffer.getWritePointer(0);
    float* right = buffer.getWritePointer(1);
    for (int done = 0; done < range.count;)
    {
        // No chunk may exceed the prepared size, since the dry buffers and lanes are sized for it:
        // 1200 samples with a limit of 512 run as 512, 512 and 176.
        const int n = std::min(largestChunk, range.count - done);
        processChunk(left + range.start + done, right + range.start + done, n);
        done += n;
    }
}

void StudioEffects::processChunk(float* left, float* right, int n) noexcept
{
    const bool silentInput = allZero(left, n) && allZero(right, n);
    if (fresh)
    {
        // fresh stays set here, so consecutive silent chunks keep to this path. The first chunk
        // with a non-zero sample clears it and is processed in full.
        if (silentShortcut && silentInput)
        {
            processSilence(left, right, n);
            return;
        }
        fresh = false;
    }

    lanes.fill(n);

    float* dryALeft = dryA.data();
    float* dryARight = dryA.data() + stride;
    float* dryBLeft = dryB.data();
    float* dryBRight = dryB.data() + stride;

    dcBlocker.process(left, right, n);
    dryTapA.process(left, right, dryALeft, dryARight, n);

    // A sleeping tone or compressor section needs no other branch: the signal passes unchanged and
    // its state was cleared on falling asleep.
    if (wakeFor(StudioSection::tone))
        tone.process(left, right, n, lanes, sectionRamp(StudioSection::tone));
    if (wakeFor(StudioSection::comp))
        comp.process(left, right, n, lanes, sectionRamp(StudioSection::comp));
    // Taken after the compressor, so the drive's dry signal includes tone and compression, while
    // tap A holds the signal from before both.
    dryTapB.process(left, right, dryBLeft, dryBRight, n);

    // The drive passes its dry tap by itself while it is silent in the mix.
    drive.process(left, right, n, lanes, sectionRamp(StudioSection::drive), dryBLeft, dryBRight);
    if (wakeFor(StudioSection::mod))
        mod.process(left, right, n, lanes, sectionRamp(StudioSection::mod));
    else
        mod.keepInput(left, right, n, lanes);
    if (wakeFor(StudioSection::delay))
        echo.process(left, right, n, lanes, sectionRamp(StudioSection::delay));
    else
        echo.keepInput(left, right, n, lanes);
    if (wakeFor(StudioSection::reverb))
        reverb.process(left, right, n, lanes, sectionRamp(StudioSection::reverb));
    else
        reverb.skip(n);
    if (wakeFor(StudioSection::output))
        output.process(left, right, n, lanes, sectionRamp(StudioSection::output), dryALeft, dryARight);
    else
        output.processUnlimited(left, right, n, lanes, dryALeft, dryARight);

    // Once every tail has decayed to exact zero, more silence changes nothing: take the shortcut.
    if (silentShortcut && quiet.checkDue(silentInput, n) && allZero(left, n) && allZero(right, n) &&
        isClear())
        armSilentShortcut();
}

// Decides from the switch ramp whether a section runs, and clears its state once, on the change
// from awake to asleep. It must be asked before the section advances the ramp, so that a fade
// ending inside a chunk is still processed to its end.
bool StudioEffects::wakeFor(StudioSection section) noexcept
{
    const auto& ramp = sectionRamp(section);
    const bool idle =
        sleepEnabled && !ramp.isRamping() && ramp.currentValue() == 0.0f && ramp.targetValue() == 0.0f;
    bool& sleeping = asleep[sectionIndex(section)];
    if (idle && !sleeping)
        fallAsleep(section);
    sleeping = idle;
    return !idle;
}

void StudioEffects::fallAsleep(StudioSection section) noexcept
{
    switch (section)
    {
    case StudioSection::tone:
        tone.reset();
        break;
    case StudioSection::comp:
        comp.reset();
        break;
    case StudioSection::mod:
        mod.fallAsleep();
        break;
    case StudioSection::delay:
        echo.fallAsleep();
        break;
    case StudioSection::reverb:
        reverb.reset();
        break;
    case StudioSection::output:
        output.reset();
        break;
    // The drive keeps its own sleep state, which also covers a mix of 0, and count names no
    // section.
    case StudioSection::drive:
    case StudioSection::count:
        break;
    }
}

void StudioEffects::armSilentShortcut() noexcept
{
    // The silent path only moves the lines' write positions: samples older than a line's length
    // must go first. Where everything is zero, where the writing resumes makes no difference.
    dryTapA.reset();
    dryTapB.reset();
    mod.clearLines();
    echo.reset();
    reverb.reset();
    fresh = true;
}

// A sleeping drive passes although its filters may hold old values, because it clears them on
// waking. The compressor's and limiter's envelopes are not asked; the settle time allows for their
// decay.
bool StudioEffects::isClear() const noexcept
{
    return dcBlocker.isClear() && dryTapA.isSilent() && dryTapB.isSilent() && tone.isClear() &&
           (drive.isAsleep() || drive.isClear()) && mod.isClear() && echo.isClear() && reverb.isClear();
}

void StudioEffects::processSilence(float* left, float* right, int n) noexcept
{
    dryTapA.advance(n);
    dryTapB.advance(n);
    // Sections fall asleep and wake in silence as they would processing it, so that the state
    // afterwards is the same; a sleeping modulator stands still.
    for (const auto section :
         {StudioSection::tone, StudioSection::comp, StudioSection::delay, StudioSection::reverb})
        wakeFor(section);
    // The modulator advances the rate smoother itself while awake; asleep, the smoother is skipped
    // here. That is why skipAllBut leaves this row out below, as it would otherwise move twice.
    if (wakeFor(StudioSection::mod))
    {
        mod.skip(n, lanes.smoother(StudioRow::modRate));
    }
    else
    {
        mod.skipAsleep(n);
        lanes.smoother(StudioRow::modRate).skip(n);
    }
    echo.skip(n);
    reverb.skip(n);
    drive.skip(n);
    lanes.skipAllBut(StudioRow::modRate, n);
    // Asked before the ramps move, like the sections above, because processChunk also judges each
    // ramp as it stands at the chunk's start.
    const bool limiterAwake = wakeFor(StudioSection::output);
    for (auto& ramp : sectionRamps)
        ramp.skip(n);
    if (limiterAwake)
        output.limitSilence(left, right, n);
}

} // namespace rasmet
