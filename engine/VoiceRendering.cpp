#include "engine/VoiceEngine.h"

#include "engine/RecordingReads.h"
#include "engine/Sse2.h"
#include "samples/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rasmet
{
namespace
{
constexpr double twoPi = 6.283185307179586;

std::size_t at(int index) noexcept
{
    return static_cast<std::size_t>(index);
}
} // namespace

void VoiceEngine::endStringVoice(int slot, std::int64_t frame) noexcept
{
    if (!strings[slot].fading)
        recordEnd(strings[slot], VoiceEndCause::faded, frame);
    const int s = strings[slot].string;
    if (lastVoice[at(s)] == slot)
    {
        lastVoice[at(s)] = -1;
        observed.setShownFret(s, -1);
    }
    strings.free(slot);
}

void VoiceEngine::advanceLevels(int frames) noexcept
{
    // A level that is not ramping holds its target for the whole stretch.
    const float blendTarget = microphone.targetValue();
    levels.blend = microphone.isRamping() ? Blend::both
                   : blendTarget == 0.0f  ? Blend::pickup
                   : blendTarget == 1.0f  ? Blend::microphone
                                          : Blend::both;
    levels.releaseNoiseSteady = !releaseNoise.isRamping();
    levels.vibratoReady = false;
    for (int f = 0; f < frames; ++f)
    {
        vibratoPhase += vibratoIncrement;
        if (vibratoPhase >= twoPi)
            vibratoPhase -= twoPi;
        levels.vibratoPhase[f] = vibratoPhase;
        levels.microphone[f] = microphone.tick();
        levels.releaseNoise[f] = releaseNoise.tick();
        levels.gesture[f] = gestureLevel.tick();
    }
}

const float* VoiceEngine::vibrato(int frames) noexcept
{
    // A string voice only reads the vibrato while it sounds, and then the pool is not empty.
    if (!levels.vibratoReady)
    {
        for (int f = 0; f < frames; ++f)
            levels.vibrato[f] = static_cast<float>(std::sin(levels.vibratoPhase[f]));
        levels.vibratoReady = true;
    }
    return levels.vibrato;
}

void VoiceEngine::renderStretch(float* left, float* right, int frames) noexcept
{
    frames = std::clamp(frames, 1, maxStretch);
    advanceLevels(frames);
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);

    renderGestures(left, right, frames);
    renderReleases(left, right, frames);
    const int sounding = renderStrings(left, right, frames);

    strings.shrink();
    releases.shrink();
    gestures.shrink();
    if (sounding != activeVoices)
    {
        activeVoices = sounding;
        observed.activeVoices.store(sounding, std::memory_order_relaxed);
    }
    frameClock += frames;
}

namespace
{
using Blend = VoiceEngine::Blend;

template <Blend blend>
using BlendTag = std::integral_constant<Blend, blend>;

// Calls body with the blend of a voice's stretch as a compile-time tag; a voice without a
// microphone recording reads its pickup alone.
template <typename Body>
void withBlend(Blend blend, bool hasMicrophone, Body&& body)
{
    if (!hasMicrophone || blend == Blend::pickup)
        body(BlendTag<Blend::pickup>{});
    else if (blend == Blend::microphone)
        body(BlendTag<Blend::microphone>{});
    else
        body(BlendTag<Blend::both>{});
}

// One voice's run, worked out in passes: first where it reads and how loud it is, then the samples,
// then the tone filter and the mix. Each pass is a short loop with few live values, and every
// frame still gets exactly the arithmetic it would get alone.
struct VoiceRun
{
    double position[VoiceEngine::maxStretch];
    float amp[VoiceEngine::maxStretch];
    float shade[VoiceEngine::maxStretch];
    float left[VoiceEngine::maxStretch];
    float right[VoiceEngine::maxStretch];
    float micLeft[VoiceEngine::maxStretch];
    float micRight[VoiceEngine::maxStretch];
    float envelope[VoiceEngine::maxStretch];
    float level[VoiceEngine::maxStretch];
};

// The pickup and microphone blend of a voice at each position of the run. A channel the blend
// leaves out is not read, and its window is emptied, since its taps no longer follow the voice.
// Returns true when both sides hear the same samples (mono recordings): then only run.left is
// written.
template <bool stereo, Blend blend, bool micStereo>
bool readRun(VoiceRun& run, int frames, const Recording& r, const Recording* mic, const float* micLevels,
             VoiceReadWindows& taps) noexcept
{
    const auto read = [&](const Recording& rec, bool twoChannels, float* outLeft, float* outRight,
                          ReadWindow& windowLeft, ReadWindow& windowRight)
    {
        const recordingReads::Reader reader(rec, 0);
        if (twoChannels)
            reader.runStereo(run.position, frames, outLeft, outRight, windowLeft, windowRight);
        else
            reader.run(run.position, frames, outLeft, windowLeft);
    };
    if constexpr (blend == Blend::pickup)
    {
        taps.micLeft.invalidate();
        taps.micRight.invalidate();
        read(r, stereo, run.left, run.right, taps.pickupLeft, taps.pickupRight);
    }
    else if constexpr (blend == Blend::microphone)
    {
        taps.pickupLeft.invalidate();
        taps.pickupRight.invalidate();
        read(*mic, micStereo, run.left, run.right, taps.micLeft, taps.micRight);
    }
    else
    {
        read(r, stereo, run.left, run.right, taps.pickupLeft, taps.pickupRight);
        read(*mic, micStereo, run.micLeft, run.micRight, taps.micLeft, taps.micRight);
        if (!stereo && !micStereo)
            for (int f = 0; f < frames; ++f)
            {
                const float b = micLevels[f];
                run.left[f] = run.left[f] * (1.0f - b) + run.micLeft[f] * b;
            }
        else
            for (int f = 0; f < frames; ++f)
            {
                const float b = micLevels[f];
                float xL = run.left[f] * (1.0f - b);
                float xR = stereo ? run.right[f] * (1.0f - b) : xL;
                const float mL = run.micLeft[f] * b;
                xL += mL;
                xR += micStereo ? run.micRight[f] * b : mL;
                run.left[f] = xL;
                run.right[f] = xR;
            }
    }
    if constexpr (blend == Blend::pickup)
        return !stereo;
    else if constexpr (blend == Blend::microphone)
        return !micStereo;
    else
        return !stereo && !micStereo;
}

template <Blend blend>
bool readRun(VoiceRun& run, int frames, const Recording& r, const Recording* mic, const float* micLevels,
             VoiceReadWindows& taps) noexcept
{
    const bool stereo = r.channelCount > 1;
    const bool micStereo = mic != nullptr && mic->channelCount > 1;
    if (stereo && micStereo)
        return readRun<true, blend, true>(run, frames, r, mic, micLevels, taps);
    if (stereo)
        return readRun<true, blend, false>(run, frames, r, mic, micLevels, taps);
    if (micStereo)
        return readRun<false, blend, true>(run, frames, r, mic, micLevels, taps);
    return readRun<false, blend, false>(run, frames, r, mic, micLevels, taps);
}

// What a string voice's attack, tail and brightness make of each frame of a run.
struct StringShape
{
    double start;
    double perAttackFrame;
    double frameCount;
    double perTailFrame;
    double perBrightnessFrame;
    float gain;
    float volume;
    float brightness;
    float palmShade;
};

// The amplitude and brightness of each frame from its position, envelope and level. Four frames at
// a time the min and max instructions select exactly as std::min, std::clamp and std::max do here
// (no value is NaN), and every operation keeps its order, so the values are the same.
void shapeStringRun(VoiceRun& run, int frames, const StringShape& s) noexcept
{
    int f = 0;
#if CORVEL_SSE2
    const __m128d start = _mm_set1_pd(s.start);
    const __m128d perAttack = _mm_set1_pd(s.perAttackFrame);
    const __m128d frameCount = _mm_set1_pd(s.frameCount);
    const __m128d perTail = _mm_set1_pd(s.perTailFrame);
    const __m128d perBrightness = _mm_set1_pd(s.perBrightnessFrame);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d zero = _mm_setzero_pd();
    const __m128 gain = _mm_set1_ps(s.gain);
    const __m128 volume = _mm_set1_ps(s.volume);
    const __m128 brightness = _mm_set1_ps(s.brightness);
    const __m128 palmShade = _mm_set1_ps(s.palmShade);
    const auto shapes = [&](const double* position, __m128d& attack, __m128d& tail, __m128d& bright)
    {
        const __m128d p = _mm_loadu_pd(position);
        const __m128d sincePlayed = _mm_sub_pd(p, start);
        attack = _mm_min_pd(one, _mm_mul_pd(sincePlayed, perAttack));
        tail = _mm_min_pd(one, _mm_max_pd(zero, _mm_mul_pd(_mm_sub_pd(frameCount, p), perTail)));
        bright = _mm_max_pd(zero, _mm_sub_pd(one, _mm_mul_pd(sincePlayed, perBrightness)));
    };
    const auto narrow = [](__m128d low, __m128d high)
    { return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)); };
    for (; f + 4 <= frames; f += 4)
    {
        __m128d attackLow, tailLow, brightLow, attackHigh, tailHigh, brightHigh;
        shapes(run.position + f, attackLow, tailLow, brightLow);
        shapes(run.position + f + 2, attackHigh, tailHigh, brightHigh);
        __m128 amp = _mm_mul_ps(_mm_loadu_ps(run.envelope + f), gain);
        amp = _mm_mul_ps(amp, _mm_loadu_ps(run.level + f));
        amp = _mm_mul_ps(amp, narrow(attackLow, attackHigh));
        amp = _mm_mul_ps(amp, narrow(tailLow, tailHigh));
        _mm_storeu_ps(run.amp + f, _mm_mul_ps(amp, volume));
        _mm_storeu_ps(run.shade + f,
                      _mm_sub_ps(_mm_mul_ps(narrow(brightLow, brightHigh), brightness), palmShade));
    }
#endif
    for (; f < frames; ++f)
    {
        const double sincePlayed = run.position[f] - s.start;
        const float attack = static_cast<float>(std::min(sincePlayed * s.perAttackFrame, 1.0));
        const float tail =
            static_cast<float>(std::clamp((s.frameCount - run.position[f]) * s.perTailFrame, 0.0, 1.0));
        run.amp[f] = run.envelope[f] * s.gain * run.level[f] * attack * tail * s.volume;
        run.shade[f] =
            static_cast<float>(std::max(1.0 - sincePlayed * s.perBrightnessFrame, 0.0)) * s.brightness -
            s.palmShade;
    }
}

bool sameBits(float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
} // namespace

void VoiceEngine::renderGestures(float* left, float* right, int frames) noexcept
{
    VoiceRun run;
    for (int i = 0; i < gestures.highWater(); ++i)
    {
        GestureVoice& v = gestures[i];
        if (v.isFree())
            continue;
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const double end = r.frameCount - 2;
        const double start = r.startOffset;
        const double perAttackFrame = 1.0 / (r.sampleRate * 0.001);
        const float volume = controllers[v.channel].volume;
        const float gain = v.gain;
        const float levelStep = v.levelStep;
        const double step = v.step;
        double position = v.position;
        float level = v.level;

        // Where it reads and how loud. Past the attack (the read only moves on), without a fade
        // and with the end beyond the stretch, the attack is exactly 1 and the level holds.
        int rendered = 0;
        if ((position - start) * perAttackFrame >= 1.0 && levelStep == 0.0f && level > 0.0f &&
            position + (frames + 1) * step < end)
        {
            for (; rendered < frames; ++rendered)
            {
                run.position[rendered] = position;
                run.amp[rendered] = levels.gesture[rendered] * gain * level * volume;
                position += step;
            }
        }
        else
            for (; rendered < frames && position < end && level > 0.0f; ++rendered)
            {
                const float attack =
                    static_cast<float>(std::clamp((position - start) * perAttackFrame, 0.0, 1.0));
                run.position[rendered] = position;
                run.amp[rendered] = levels.gesture[rendered] * gain * level * attack * volume;
                level = std::max(level - levelStep, 0.0f);
                position += step;
            }

        // Gestures sound from their first channel on both sides.
        withBlend(
            levels.blend, mic != nullptr,
            [&](auto tag)
            {
                constexpr Blend blend = decltype(tag)::value;
                if constexpr (blend == Blend::pickup)
                {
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
            gestures.free(i);
            continue;
        }
        v.position = position;
        v.level = level;
    }
}

void VoiceEngine::renderReleases(float* left, float* right, int frames) noexcept
{
    const double perFadeInFrame = 1.0 / (0.001 * rate);
    const double perFadeOutFrame = 1.0 / (0.008 * rate);
    VoiceRun run;
    for (int i = 0; i < releases.highWater(); ++i)
    {
        ReleaseVoice& v = releases[i];
        if (v.isFree())
            continue;
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const double end = r.frameCount - 2;
        const double frameCount = r.frameCount;
        const float gain = v.gain;
        const float volume = controllers[v.channel].volume;
        const double step = v.step;
        double position = v.position;

        // Where it reads and how loud. Past the fade-in and before the fade-out (the read only moves
        // on) both fades are exactly 1 for the whole stretch, and the voice cannot end in it.
        int rendered = 0;
        const double furthest = position + (frames + 1) * step;
        if (position * perFadeInFrame >= 1.0 && (frameCount - furthest) * perFadeOutFrame >= 1.0)
        {
            for (; rendered < frames; ++rendered)
            {
                run.position[rendered] = position;
                position += step;
            }
            if (levels.releaseNoiseSteady)
                std::fill(run.amp, run.amp + frames, levels.releaseNoise[0] * gain * volume);
            else
                for (int f = 0; f < frames; ++f)
                    run.amp[f] = levels.releaseNoise[f] * gain * volume;
        }
        else
            for (; rendered < frames && position < end; ++rendered)
            {
                const float in = static_cast<float>(std::clamp(position * perFadeInFrame, 0.0, 1.0));
                const float out =
                    static_cast<float>(std::clamp((frameCount - position) * perFadeOutFrame, 0.0, 1.0));
                run.position[rendered] = position;
                run.amp[rendered] = out * in * levels.releaseNoise[rendered] * gain * volume;
                position += step;
            }

        bool sameSides = false;
        withBlend(levels.blend, mic != nullptr,
                  [&](auto tag) {
                      sameSides =
                          readRun<decltype(tag)::value>(run, rendered, r, mic, levels.microphone, v.taps);
                  });
        const float* rightSide = sameSides ? run.left : run.right;
        for (int f = 0; f < rendered; ++f)
        {
            left[f] += run.left[f] * run.amp[f];
            right[f] += rightSide[f] * run.amp[f];
        }

        if (rendered < frames)
        {
            releases.free(i);
            continue;
        }
        v.position = position;
    }
}

int VoiceEngine::renderStrings(float* left, float* right, int frames) noexcept
{
    const float k = toneCoefficient;
    const float q = pressureCoefficient;
    const float palmShade = std::clamp(settings.palm, 0.0f, 1.0f) * 0.82f;
    const double perAttackFrame = 1.0 / std::max(0.0003 * rate, 1.0);
    const double perTailFrame = 1.0 / (0.008 * rate);
    // The read moves on by at most this share of its rate per frame: mod wheel and pressure vibrato
    // together bend it by under 2 %.
    constexpr double widestStep = 1.05;
    VoiceRun run;
    int sounding = 0;
    for (int i = 0; i < strings.highWater(); ++i)
    {
        StringVoice& v = strings[i];
        if (v.isFree())
            continue;
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const ChannelControllers& ch = controllers[v.channel];

        // Where the voice reads, and how loud, until it ends.
        const double end = r.frameCount - 2;
        const double start = r.startOffset;
        const double frameCount = r.frameCount;
        const double perBrightnessFrame = 1.0 / (r.sampleRate * 0.065);
        const float gain = v.velocityGain;
        const float volume = ch.volume;
        const float pressureTarget =
            std::max(v.key >= 0 ? ch.keyPressure[at(v.key & 127)] : 0.0f, ch.channelPressure);
        const double modDepth = ch.modWheel * 0.0025;
        const double bendRate = static_cast<double>(ch.pitchBendRatio) * v.rate;
        const float brightness = v.brightness;
        const float palmDecay = v.palmDecay;
        const float fadeStep = v.fadeStep;
        const float fadeFrom = v.fadeFrom;
        const float fadeSpan = v.fadeTo - v.fadeFrom;
        double position = v.position;
        float envelope = v.envelope;
        float level = v.level;
        float fadeProgress = v.fadeProgress;
        float pressure = v.pressure;
        int rendered = 0;

        // The read only moves on, so once the attack and the brightness have run out and the tail is
        // beyond the stretch, they are exactly 1, 1 and 0 for every frame of it; and without vibrato,
        // palm decay or a fade, the read moves on by the bent rate and the level holds.
        const double played = position - start;
        const bool settled =
            played * perAttackFrame >= 1.0 && played * perBrightnessFrame >= 1.0 &&
            (frameCount - (position + (frames + 1) * bendRate * widestStep)) * perTailFrame >= 1.0;
        const bool straight = modDepth == 0.0 && pressure == 0.0f && pressureTarget == 0.0f;
        if (settled && straight && palmDecay == 1.0f && fadeProgress >= 1.0f)
        {
            if (!(level * envelope < engineConfig::silenceLevel))
            {
                for (; rendered < frames; ++rendered)
                {
                    run.position[rendered] = position;
                    position += bendRate;
                }
                std::fill(run.amp, run.amp + frames, envelope * gain * level * volume);
                std::fill(run.shade, run.shade + frames, static_cast<float>(0.0) * brightness - palmShade);
            }
        }
        else
        {
            // First what carries from frame to frame, then, in a loop of its own that vectorises,
            // what each frame works out from it.
            const float* vibratoValues = straight ? nullptr : vibrato(frames);
            for (; rendered < frames; ++rendered)
            {
                if (position >= end || level * envelope < engineConfig::silenceLevel)
                    break;
                const int f = rendered;
                run.position[f] = position;
                run.envelope[f] = envelope;
                run.level[f] = level;
                if (straight)
                    position += bendRate;
                else
                {
                    pressure = q * pressure + (1.0f - q) * pressureTarget;
                    position += (1.0 + (modDepth + pressure * 0.0145) * vibratoValues[f]) * bendRate;
                }
                envelope *= palmDecay;
                if (fadeProgress < 1.0f)
                {
                    fadeProgress = std::min(fadeProgress + fadeStep, 1.0f);
                    const float p = fadeProgress;
                    level = (3.0f - 2.0f * p) * p * p * fadeSpan + fadeFrom;
                }
            }
            shapeStringRun(run, rendered,
                           {start, perAttackFrame, frameCount, perTailFrame, perBrightnessFrame, gain, volume,
                            brightness, palmShade});
        }

        // The recordings at those positions.
        bool sameSides = false;
        withBlend(levels.blend, mic != nullptr,
                  [&](auto tag) {
                      sameSides =
                          readRun<decltype(tag)::value>(run, rendered, r, mic, levels.microphone, v.taps);
                  });

        // The palm tone filter, the attack brightness and the mix. Where both sides hear the same
        // samples from the same filter state, one filter serves both.
        float lowLeft = v.lowLeft;
        float lowRight = v.lowRight;
        if (sameSides && sameBits(lowLeft, lowRight))
        {
            for (int f = 0; f < rendered; ++f)
            {
                const float x = run.left[f];
                lowLeft = k * lowLeft + (1.0f - k) * x;
                const float y = ((x - lowLeft) * run.shade[f] + x) * run.amp[f];
                left[f] += y;
                right[f] += y;
            }
            lowRight = lowLeft;
        }
        else
        {
            const float* rightSide = sameSides ? run.left : run.right;
            for (int f = 0; f < rendered; ++f)
            {
                const float xL = run.left[f];
                const float xR = rightSide[f];
                lowLeft = k * lowLeft + (1.0f - k) * xL;
                lowRight = k * lowRight + (1.0f - k) * xR;
                const float g = run.shade[f];
                left[f] += ((xL - lowLeft) * g + xL) * run.amp[f];
                right[f] += ((xR - lowRight) * g + xR) * run.amp[f];
            }
        }

        if (rendered < frames)
        {
            endStringVoice(i, frameClock + rendered);
            continue;
        }
        v.position = position;
        v.envelope = envelope;
        v.level = level;
        v.fadeProgress = fadeProgress;
        v.lowLeft = lowLeft;
        v.lowRight = lowRight;
        v.pressure = pressure;
        ++sounding;
    }
    return sounding;
}

} // namespace rasmet
