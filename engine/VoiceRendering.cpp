#include "engine/VoiceEngine.h"

#include "dsp/Simd.h"
#include "engine/RecordingReads.h"
#include "engine/VoiceRuns.h"
#include "samples/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rasmet
{
namespace
{

std::size_t at(int index) noexcept
{
    return static_cast<std::size_t>(index);
}
} // namespace

void VoiceEngine::endStringVoice(int slot, std::int64_t frame) noexcept
{
    // Ahead of the clock the end is only noted; it takes effect as the clock passes it.
    if (deferEnds)
    {
        const auto& v = strings[slot];
        ahead.ends[at(ahead.endCount++)] = {slot, frame, v.serial, v.string, v.note, v.fading};
        strings.free(slot);
        return;
    }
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
    // The phase recurrence alone runs here; the phases are written out only when a voice reads them.
    levels.vibratoPhaseBefore = vibratoPhase;
    double phase = vibratoPhase;
    for (int f = 0; f < frames; ++f)
        phase = nextVibratoPhase(phase);
    vibratoPhase = phase;
    microphone.fill(levels.microphone, frames);
    releaseNoise.fill(levels.releaseNoise, frames);
    gestureLevel.fill(levels.gesture, frames);
}

const float* VoiceEngine::vibrato(int frames) noexcept
{
    // A string voice only reads the vibrato while it sounds, and then the pool is not empty.
    if (!levels.vibratoReady)
    {
        double phase = levels.vibratoPhaseBefore;
        for (int f = 0; f < frames; ++f)
        {
            phase = nextVibratoPhase(phase);
            levels.vibrato[f] = static_cast<float>(std::sin(phase));
        }
        levels.vibratoReady = true;
    }
    return levels.vibrato;
}

int VoiceEngine::mix(float* left, float* right, int frames) noexcept
{
    advanceLevels(frames);
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);

    renderGestures(left, right, frames);
    renderReleases(left, right, frames);
    const int sounding = renderStrings(left, right, frames);

    strings.shrink();
    releases.shrink();
    gestures.shrink();
    return sounding;
}

namespace
{
using namespace voiceRuns;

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
CORVEL_ALWAYS_INLINE void shapeStringRunBase(VoiceRun& run, int from, int frames,
                                             const StringShape& s) noexcept
{
    int f = from;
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

#if CORVEL_HAS_WIDE_BUILD
CORVEL_WIDE_BUILD CORVEL_ALWAYS_INLINE __m256 joined(const __m128* halves) noexcept
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(halves[0]), halves[1], 1);
}

// The same eight frames at a time on 256-bit vectors, for processors with AVX2; the same values.
CORVEL_WIDE_BUILD void shapeStringRun(WideBuild, VoiceRun& run, int frames, const StringShape& s) noexcept
{
    int f = 0;
    const __m256d start = _mm256_set1_pd(s.start);
    const __m256d perAttack = _mm256_set1_pd(s.perAttackFrame);
    const __m256d frameCount = _mm256_set1_pd(s.frameCount);
    const __m256d perTail = _mm256_set1_pd(s.perTailFrame);
    const __m256d perBrightness = _mm256_set1_pd(s.perBrightnessFrame);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256 gain = _mm256_set1_ps(s.gain);
    const __m256 volume = _mm256_set1_ps(s.volume);
    const __m256 brightness = _mm256_set1_ps(s.brightness);
    const __m256 palmShade = _mm256_set1_ps(s.palmShade);
    for (; f + 8 <= frames; f += 8)
    {
        __m128 attack[2], tail[2], bright[2];
        for (int h = 0; h < 2; ++h)
        {
            const __m256d p = _mm256_loadu_pd(run.position + f + 4 * h);
            const __m256d sincePlayed = _mm256_sub_pd(p, start);
            attack[h] = _mm256_cvtpd_ps(_mm256_min_pd(one, _mm256_mul_pd(sincePlayed, perAttack)));
            tail[h] = _mm256_cvtpd_ps(_mm256_min_pd(
                one, _mm256_max_pd(zero, _mm256_mul_pd(_mm256_sub_pd(frameCount, p), perTail))));
            bright[h] = _mm256_cvtpd_ps(
                _mm256_max_pd(zero, _mm256_sub_pd(one, _mm256_mul_pd(sincePlayed, perBrightness))));
        }
        __m256 amp = _mm256_mul_ps(_mm256_loadu_ps(run.envelope + f), gain);
        amp = _mm256_mul_ps(amp, _mm256_loadu_ps(run.level + f));
        amp = _mm256_mul_ps(amp, joined(attack));
        amp = _mm256_mul_ps(amp, joined(tail));
        _mm256_storeu_ps(run.amp + f, _mm256_mul_ps(amp, volume));
        _mm256_storeu_ps(run.shade + f, _mm256_sub_ps(_mm256_mul_ps(joined(bright), brightness), palmShade));
    }
    shapeStringRunBase(run, f, frames, s);
}
#endif

CORVEL_ALWAYS_INLINE void shapeStringRun(BaselineBuild, VoiceRun& run, int frames,
                                         const StringShape& s) noexcept
{
    shapeStringRunBase(run, 0, frames, s);
}

void shapeStringRun(VoiceRun& run, int frames, const StringShape& s) noexcept
{
    runWidest([&](auto build) CORVEL_ALWAYS_INLINE_LAMBDA { shapeStringRun(build, run, frames, s); });
}

bool sameBits(float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
} // namespace

namespace
{
// One string voice through a stretch: what it reads with, and the state it carries on with.
struct StringPass
{
    StringVoice* voice = nullptr;
    int slot = 0;
    int rendered = 0;
    bool sameSides = false;
    bool steady = false;  // straight, without decay or fade, and sounding: only the position moves
    bool settled = false; // besides, attack and brightness are over and the end is beyond the stretch
    double end = 0.0, start = 0.0, frameCount = 0.0, perBrightnessFrame = 0.0;
    float gain = 0.0f, volume = 0.0f, pressureTarget = 0.0f;
    double modDepth = 0.0, bendRate = 0.0;
    const float* bends = nullptr; // per-frame bend ratios of a bent stretch, with rate the voice's rate
    double rate = 0.0;
    double position = 0.0;
    float envelope = 0.0f, level = 0.0f, fadeProgress = 0.0f, pressure = 0.0f;
    float lowLeft = 0.0f, lowRight = 0.0f;
};

// Two mono voices' tone filters and mix at once, one frame of each per step: the two filter chains
// overlap instead of waiting on each other. Each voice's values, and the order in which they are
// summed into a frame, stay what they are alone.
void mixMonoPair(StringPass& a, const VoiceRun& runA, StringPass& b, const VoiceRun& runB, float k,
                 float* left, float* right, int frames) noexcept
{
    float lowA = a.lowLeft;
    float lowB = b.lowLeft;
    for (int f = 0; f < frames; ++f)
    {
        const float xa = runA.left[f];
        const float xb = runB.left[f];
        lowA = k * lowA + (1.0f - k) * xa;
        lowB = k * lowB + (1.0f - k) * xb;
        const float ya = ((xa - lowA) * runA.shade[f] + xa) * runA.amp[f];
        const float yb = ((xb - lowB) * runB.shade[f] + xb) * runB.amp[f];
        left[f] = left[f] + ya + yb;
        right[f] = right[f] + ya + yb;
    }
    a.lowLeft = a.lowRight = lowA;
    b.lowLeft = b.lowRight = lowB;
}
} // namespace

int VoiceEngine::renderStrings(float* left, float* right, int frames) noexcept
{
    const float k = toneCoefficient;
    const float q = pressureCoefficient;
    const double perAttackFrame = 1.0 / std::max(0.0003 * rate, 1.0);
    const double perTailFrame = 1.0 / (0.008 * rate);
    // The read moves on by at most this share of its rate per frame: mod wheel and pressure vibrato
    // together bend it by under 2 %.
    constexpr double widestStep = 1.05;

    // Where the voice reads, and how loud, until it ends.
    const auto begin = [&](StringPass& p, int slot)
    {
        StringVoice& v = strings[slot];
        const Recording& r = *v.recording;
        const ChannelControllers& ch = controllers[v.channel];
        p.voice = &v;
        p.slot = slot;
        p.rendered = 0;
        p.end = r.frameCount - 2;
        p.start = r.startOffset;
        p.frameCount = r.frameCount;
        p.perBrightnessFrame = 1.0 / (r.sampleRate * 0.065);
        p.gain = v.velocityGain;
        p.volume = ch.volume;
        p.pressureTarget = std::max(v.key >= 0 ? ch.keyPressure[at(v.key & 127)] : 0.0f, ch.channelPressure);
        p.modDepth = ch.modWheel * 0.0025;
        p.bendRate = static_cast<double>(ch.pitchBendRatio) * v.rate;
        p.bends = nullptr;
        if (bendLane.ratios != nullptr && v.channel == bendLane.channel)
        {
            // Frame by frame each frame's ratio; for the bound on where the stretch ends, the largest.
            p.bends = bendLane.ratios;
            p.rate = v.rate;
            const float widest = *std::max_element(p.bends, p.bends + frames);
            p.bendRate = static_cast<double>(widest) * v.rate;
        }
        p.position = v.position;
        p.envelope = v.envelope;
        p.level = v.level;
        p.fadeProgress = v.fadeProgress;
        p.pressure = v.pressure;
        p.lowLeft = v.lowLeft;
        p.lowRight = v.lowRight;

        // The read only moves on, so once the attack and the brightness have run out and the tail is
        // beyond the stretch, they are exactly 1, 1 and 0 for every frame of it; and without vibrato,
        // palm decay or a fade, the read moves on by the bent rate and the level holds.
        const double played = p.position - p.start;
        const bool settled =
            played * perAttackFrame >= 1.0 && played * p.perBrightnessFrame >= 1.0 &&
            (p.frameCount - (p.position + (frames + 1) * p.bendRate * widestStep)) * perTailFrame >= 1.0;
        const bool straight = p.modDepth == 0.0 && p.pressure == 0.0f && p.pressureTarget == 0.0f;
        p.steady = straight && v.palmDecay == 1.0f && p.fadeProgress >= 1.0f &&
                   !(p.level * p.envelope < engineConfig::silenceLevel);
        p.settled = settled;
    };

    // A held voice's level and brightness for the whole stretch.
    const auto fillHeld = [&](const StringPass& p, VoiceRun& run)
    {
        std::fill(run.amp, run.amp + frames, p.envelope * p.gain * p.level * p.volume);
        std::fill(run.shade, run.shade + frames, static_cast<float>(0.0) * p.voice->brightness - palmShade);
    };

    const auto shape = [&](StringPass& p, VoiceRun& run, bool positioned)
    {
        const StringVoice& v = *p.voice;
        if (p.steady)
        {
            if (p.bends != nullptr)
                p.position = advanceBent(p.position, p.bends, p.rate, run.position, frames);
            else if (!positioned)
                p.position = advance(p.position, p.bendRate, run.position, frames);
            if (p.settled)
            {
                p.rendered = frames;
                fillHeld(p, run);
                return;
            }
            // The read ends at the first position past the end; the positions only grow.
            int rendered = frames;
            if (run.position[frames - 1] >= p.end)
                for (rendered = 0; run.position[rendered] < p.end; ++rendered)
                {
                }
            std::fill(run.envelope, run.envelope + rendered, p.envelope);
            std::fill(run.level, run.level + rendered, p.level);
            shapeStringRun(run, rendered,
                           {p.start, perAttackFrame, p.frameCount, perTailFrame, p.perBrightnessFrame, p.gain,
                            p.volume, v.brightness, palmShade});
            p.rendered = rendered;
            return;
        }
        const bool straight = p.modDepth == 0.0 && p.pressure == 0.0f && p.pressureTarget == 0.0f;
        if (straight && v.palmDecay == 1.0f && p.fadeProgress >= 1.0f)
            return; // silent: it ends at once

        // First what carries from frame to frame, then, in a loop of its own that vectorises, what
        // each frame works out from it.
        const float* vibratoValues = straight ? nullptr : vibrato(frames);
        const float palmDecay = v.palmDecay;
        const float fadeStep = v.fadeStep;
        const float fadeFrom = v.fadeFrom;
        const float fadeSpan = v.fadeTo - v.fadeFrom;
        double position = p.position;
        float envelope = p.envelope;
        float level = p.level;
        float fadeProgress = p.fadeProgress;
        float pressure = p.pressure;
        int rendered = 0;
        for (; rendered < frames; ++rendered)
        {
            if (position >= p.end || level * envelope < engineConfig::silenceLevel)
                break;
            const int f = rendered;
            run.position[f] = position;
            run.envelope[f] = envelope;
            run.level[f] = level;
            const double bendRate =
                p.bends != nullptr ? static_cast<double>(p.bends[f]) * p.rate : p.bendRate;
            if (straight)
                position += bendRate;
            else
            {
                pressure = q * pressure + (1.0f - q) * p.pressureTarget;
                position += (1.0 + (p.modDepth + pressure * 0.0145) * vibratoValues[f]) * bendRate;
            }
            envelope *= palmDecay;
            if (fadeProgress < 1.0f)
            {
                fadeProgress = std::min(fadeProgress + fadeStep, 1.0f);
                const float x = fadeProgress;
                level = (3.0f - 2.0f * x) * x * x * fadeSpan + fadeFrom;
            }
        }
        shapeStringRun(run, rendered,
                       {p.start, perAttackFrame, p.frameCount, perTailFrame, p.perBrightnessFrame, p.gain,
                        p.volume, v.brightness, palmShade});
        p.position = position;
        p.envelope = envelope;
        p.level = level;
        p.fadeProgress = fadeProgress;
        p.pressure = pressure;
        p.rendered = rendered;
    };

    // The recordings at those positions.
    const auto read = [&](StringPass& p, VoiceRun& run)
    {
        StringVoice& v = *p.voice;
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        withBlend(levels.blend, mic != nullptr,
                  [&](auto tag) {
                      p.sameSides =
                          readRun<decltype(tag)::value>(run, p.rendered, r, mic, levels.microphone, v.taps);
                  });
    };

    // Where both sides hear the same samples from the same filter state, one filter serves both.
    const auto monoFilter = [](const StringPass& p)
    { return p.sameSides && sameBits(p.lowLeft, p.lowRight); };

    // The palm tone filter, the attack brightness and the mix.
    const auto mix = [&](StringPass& p, const VoiceRun& run)
    {
        float lowLeft = p.lowLeft;
        float lowRight = p.lowRight;
        if (monoFilter(p))
        {
            for (int f = 0; f < p.rendered; ++f)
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
            const float* rightSide = p.sameSides ? run.left : run.right;
            for (int f = 0; f < p.rendered; ++f)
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
        p.lowLeft = lowLeft;
        p.lowRight = lowRight;
    };

    int sounding = 0;
    const auto finish = [&](const StringPass& p)
    {
        if (p.rendered < frames)
        {
            endStringVoice(p.slot, frameClock + p.rendered);
            return;
        }
        StringVoice& v = *p.voice;
        v.position = p.position;
        v.envelope = p.envelope;
        v.level = p.level;
        v.fadeProgress = p.fadeProgress;
        v.lowLeft = p.lowLeft;
        v.lowRight = p.lowRight;
        v.pressure = p.pressure;
        ++sounding;
    };

    // Voices go in pairs, each step of the pair as far as the two can share it.
    VoiceRun runs[2];
    StringPass passes[2];
    int pending = 0;
    const auto flush = [&]
    {
        StringPass& a = passes[0];
        StringPass& b = passes[1];
        const bool together =
            pending == 2 && a.steady && b.steady && a.bends == nullptr && b.bends == nullptr;
        if (together)
            advanceTwo(a.position, a.bendRate, runs[0].position, b.position, b.bendRate, runs[1].position,
                       frames);
        for (int n = 0; n < pending; ++n)
            shape(passes[n], runs[n], together);
        for (int n = 0; n < pending; ++n)
            read(passes[n], runs[n]);
        if (pending == 2 && a.rendered == b.rendered && monoFilter(a) && monoFilter(b))
            mixMonoPair(a, runs[0], b, runs[1], k, left, right, a.rendered);
        else
            for (int n = 0; n < pending; ++n)
                mix(passes[n], runs[n]);
        for (int n = 0; n < pending; ++n)
            finish(passes[n]);
        pending = 0;
    };
    for (int i = 0; i < strings.highWater(); ++i)
    {
        if (strings[i].isFree())
            continue;
        begin(passes[pending], i);
        if (++pending == 2)
            flush();
    }
    flush();
    return sounding;
}

} // namespace rasmet
