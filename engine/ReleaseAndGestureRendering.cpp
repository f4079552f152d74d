/*
 * Adds the sounding gesture and release voices to a stereo output, one stretch of frames at a
 * time. Both renderers hand three steps to one pairing loop: begin copies a voice's state into a
 * pass, shape fills the run with read positions and gains, and mix reads the recordings, adds to
 * the outputs and writes the state back or frees the voice. A voice that fades or may end is
 * shaped frame by frame; a held one takes a shorter path.
 */
#include "engine/VoiceEngine.h"

#include "engine/VoiceRuns.h"
#include "samples/Recording.h"

#include <algorithm>

// The release-noise and gesture passes: their voices two at a time.

namespace rasmet
{
namespace
{
using namespace voiceRuns;

// The voices of a pool two at a time: two held voices' read positions advance side by side, and
// each pass sees them as it would alone.
template <typename Pass, typename Pool, typename Begin, typename Shape, typename Mix>
void renderInPairs(const Pool& pool, int frames, Begin& begin, Shape& shape, Mix& mix) noexcept
{
    // Both entries are reused from pair to pair, so begin has to set each field that shape or mix
    // reads, or the previous voice's value stays in it.
    VoiceRun runs[2];
    Pass passes[2];
    int pending = 0;
    const auto flush = [&]
    {
        // The joint advance covers the whole stretch, which suits held voices alone: a voice that
        // may end needs the count of frames it really rendered, and shape's own loop works that
        // out.
        const bool together = pending == 2 && passes[0].held && passes[1].held;
        if (together)
            advanceTwo(passes[0].position, passes[0].step, runs[0].position, passes[1].position,
                       passes[1].step, runs[1].position, frames);
        for (int n = 0; n < pending; ++n)
            shape(passes[n], runs[n], together);
        for (int n = 0; n < pending; ++n)
            mix(passes[n], runs[n]);
        pending = 0;
    };
    for (int i = 0; i < pool.highWater(); ++i)
    {
        if (pool[i].isFree())
            continue;
        begin(passes[pending], i);
        if (++pending == 2)
            flush();
    }
    flush();
}
} // namespace

void VoiceEngine::renderGestures(float* left, float* right, int frames) noexcept
{
    struct Pass
    {
        int slot = 0;
        int rendered = 0;
        bool held = false; // past the attack, without a fade, the end beyond the stretch
        double position = 0.0, step = 0.0, start = 0.0, end = 0.0, perAttackFrame = 0.0;
        float level = 0.0f;
    };
    const auto begin = [&](Pass& p, int slot)
    {
        const GestureVoice& v = gestures[slot];
        const Recording& r = *v.recording;
        p.slot = slot;
        p.rendered = 0;
        // Reading stops before this position, so the whole frame index plus 2 is still inside the
        // recording: with 1000 frames the highest index read at is 997, and 999 exists.
        p.end = r.frameCount - 2;
        p.start = r.startOffset;
        // The attack lasts one millisecond of the recording, counted in its own frames from
        // startOffset. At 48000 Hz this is 1/48, so 24 frames in the attack stands at 0.5.
        p.perAttackFrame = 1.0 / (r.sampleRate * 0.001);
        p.step = v.step;
        p.position = v.position;
        p.level = v.level;
        // Past the attack (the read only moves on), without a fade and with the end beyond the
        // stretch, the attack is exactly 1 and the level holds.
        p.held = (p.position - p.start) * p.perAttackFrame >= 1.0 && v.levelStep == 0.0f && p.level > 0.0f &&
                 p.position + (frames + 1) * p.step < p.end;
    };

    // Where it reads and how loud.
    const auto shape = [&](Pass& p, VoiceRun& run, bool positioned)
    {
        const GestureVoice& v = gestures[p.slot];
        const float volume = controllers[v.channel].volume;
        const float gain = v.gain;
        // begin tested one step more than the stretch takes, so all frames count as rendered and
        // mix keeps the voice. With 64 frames, a step of 1 and an end of 998, position 930 passes
        // (995) and 940 does not (1005).
        if (p.held)
        {
            if (!positioned)
                p.position = advance(p.position, p.step, run.position, frames);
            for (int f = 0; f < frames; ++f)
                run.amp[f] = levels.gesture[f] * gain * p.level * volume;
            p.rendered = frames;
            return;
        }
        const float levelStep = v.levelStep;
        double position = p.position;
        float level = p.level;
        int rendered = 0;
        // Reaching the end or a level of 0 breaks off the loop, and the short count makes mix free
        // the voice. If the level reaches 0 on the very last frame the count is still full, so the
        // voice is freed in the next stretch, with nothing rendered.
        for (; rendered < frames && position < p.end && level > 0.0f; ++rendered)
        {
            const float attack =
                static_cast<float>(std::clamp((position - p.start) * p.perAttackFrame, 0.0, 1.0));
            run.position[rendered] = position;
            run.amp[rendered] = levels.gesture[rendered] * gain * level * attack * volume;
            level = std::max(level - levelStep, 0.0f);
            position += p.step;
        }
        p.position = position;
        p.level = level;
        p.rendered = rendered;
    };

    // Gestures sound from their first channel on both sides.
    const auto mix = [&](Pass& p, VoiceRun& run)
    {
        GestureVoice& v = gestures[p.slot];
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const int rendered = p.rendered;
        withBlend(
            levels.blend, mic != nullptr,
            [&](auto tag)
            {
                constexpr Blend blend = decltype(tag)::value;
                if constexpr (blend == Blend::pickup)
                {
                    // The taps stay in the voice from stretch to stretch. The side that is not
                    // read falls behind the moving position, so its tap is invalidated before a
                    // later blend could go on from it.
                    v.taps.micLeft.invalidate();
                    recordingReads::Reader(r, 0).run(run.position, rendered, run.left, v.taps.pickupLeft);
                }
                else if constexpr (blend == Blend::microphone)
                {
                    v.taps.pickupLeft.invalidate();
                    recordingReads::Reader(*mic, 0).run(run.position, rendered, run.left, v.taps.micLeft);
                }
                else
                {
                    recordingReads::Reader(r, 0).run(run.position, rendered, run.left, v.taps.pickupLeft);
                    recordingReads::Reader(*mic, 0).run(run.position, rendered, run.micLeft, v.taps.micLeft);
                    for (int f = 0; f < rendered; ++f)
                    {
                        const float m = levels.microphone[f];
                        run.left[f] = run.micLeft[f] * m + (1.0f - m) * run.left[f];
                    }
                }
            });
        for (int f = 0; f < rendered; ++f)
        {
            left[f] += run.left[f] * run.amp[f];
            right[f] += run.left[f] * run.amp[f];
        }
        if (rendered < frames)
        {
            gestures.free(p.slot);
            return;
        }
        v.position = p.position;
        v.level = p.level;
    };

    renderInPairs<Pass>(gestures, frames, begin, shape, mix);
}

void VoiceEngine::renderReleases(float* left, float* right, int frames) noexcept
{
    // Both fades are lengths of read position, scaled by rate: at 48000 the first 48 frames fade
    // in and the last 384 fade out. A voice with a step of 2 crosses them in half as many output
    // frames.
    const double perFadeInFrame = 1.0 / (0.001 * rate);
    const double perFadeOutFrame = 1.0 / (0.008 * rate);
    struct Pass
    {
        int slot = 0;
        int rendered = 0;
        bool held = false; // past the fade-in, before the fade-out
        double position = 0.0, step = 0.0;
    };
    const auto begin = [&](Pass& p, int slot)
    {
        const ReleaseVoice& v = releases[slot];
        const double frameCount = v.recording->frameCount;
        p.slot = slot;
        p.rendered = 0;
        p.step = v.step;
        p.position = v.position;
        // Past the fade-in and before the fade-out (the read only moves on) both fades are exactly 1
        // for the whole stretch, and the voice cannot end in it.
        const double furthest = p.position + (frames + 1) * p.step;
        // With 10000 recorded frames, 64 to render, a step of 1 and a rate of 48000, positions
        // from about 48 to 9551 are held: 9551 + 65 leaves 384.
        p.held = p.position * perFadeInFrame >= 1.0 && (frameCount - furthest) * perFadeOutFrame >= 1.0;
    };

    // Where it reads and how loud.
    const auto shape = [&](Pass& p, VoiceRun& run, bool positioned)
    {
        const ReleaseVoice& v = releases[p.slot];
        const float gain = v.gain;
        const float volume = controllers[v.channel].volume;
        if (p.held)
        {
            if (!positioned)
                p.position = advance(p.position, p.step, run.position, frames);
            p.rendered = frames;
            if (levels.releaseNoiseSteady)
                std::fill(run.amp, run.amp + frames, levels.releaseNoise[0] * gain * volume);
            else
                for (int f = 0; f < frames; ++f)
                    run.amp[f] = levels.releaseNoise[f] * gain * volume;
            return;
        }
        const double frameCount = v.recording->frameCount;
        const double end = frameCount - 2;
        double position = p.position;
        int rendered = 0;
        // The loop ends two frames short of the recording, where at 48000 the fade-out is down to
        // about 2/384, so little is cut off. In a very short recording both fades can be at work
        // at once, and their gains multiply.
        for (; rendered < frames && position < end; ++rendered)
        {
            const float in = static_cast<float>(std::clamp(position * perFadeInFrame, 0.0, 1.0));
            const float out =
                static_cast<float>(std::clamp((frameCount - position) * perFadeOutFrame, 0.0, 1.0));
            run.position[rendered] = position;
            run.amp[rendered] = out * in * levels.releaseNoise[rendered] * gain * volume;
            position += p.step;
        }
        p.position = position;
        p.rendered = rendered;
    };

    const auto mix = [&](Pass& p, VoiceRun& run)
    {
        ReleaseVoice& v = releases[p.slot];
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const int rendered = p.rendered;
        bool sameSides = false;
        withBlend(levels.blend, mic != nullptr,
                  [&](auto tag) {
                      sameSides =
                          readRun<decltype(tag)::value>(run, rendered, r, mic, levels.microphone, v.taps);
                  });
        // When readRun reports equal sides, run.left serves both outputs and run.right is not
        // looked at.
        const float* rightSide = sameSides ? run.left : run.right;
        for (int f = 0; f < rendered; ++f)
        {
            left[f] += run.left[f] * run.amp[f];
            right[f] += rightSide[f] * run.amp[f];
        }
        if (rendered < frames)
        {
            releases.free(p.slot);
            return;
        }
        v.position = p.position;
    };

    renderInPairs<Pass>(releases, frames, begin, shape, mix);
}

} // namespace rasmet
