#include "engine/VoiceEngine.h"

#include "engine/RecordingReads.h"
#include "samples/Recording.h"

#include <algorithm>
#include <cmath>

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
    // A string voice only reads the vibrato while it sounds, and then the pool is not empty.
    for (int f = 0; f < frames; ++f)
    {
        vibratoPhase += vibratoIncrement;
        if (vibratoPhase >= twoPi)
            vibratoPhase -= twoPi;
        levels.vibrato[f] = static_cast<float>(std::sin(vibratoPhase));
        levels.microphone[f] = microphone.tick();
        levels.releaseNoise[f] = releaseNoise.tick();
        levels.gesture[f] = gestureLevel.tick();
    }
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

void VoiceEngine::renderGestures(float* left, float* right, int frames) noexcept
{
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
        const recordingReads::Reader pickup(r, 0);
        const recordingReads::Reader micRead(mic != nullptr ? *mic : r, 0);
        recordingReads::Reader::Window pickupTaps, micTaps;
        double position = v.position;
        float level = v.level;
        bool ended = false;
        for (int f = 0; f < frames; ++f)
        {
            if (position >= end || level <= 0.0f)
            {
                ended = true;
                break;
            }
            const float attack =
                static_cast<float>(std::clamp((position - start) * perAttackFrame, 0.0, 1.0));
            const float amp = levels.gesture[f] * gain * level * attack * volume;
            const int index = int(position);
            const auto t = float(position - double(index));
            float x = pickup.at(position, index, t, pickupTaps);
            if (mic != nullptr)
            {
                const float m = levels.microphone[f];
                x = micRead.at(position, index, t, micTaps) * m + (1.0f - m) * x;
            }
            left[f] += x * amp;
            right[f] += x * amp;
            level = std::max(level - levelStep, 0.0f);
            position += step;
        }
        if (ended)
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
    for (int i = 0; i < releases.highWater(); ++i)
    {
        ReleaseVoice& v = releases[i];
        if (v.isFree())
            continue;
        const Recording& r = *v.recording;
        const Recording* mic = v.micRecording;
        const double end = r.frameCount - 2;
        const float gain = v.gain;
        const float volume = controllers[v.channel].volume;
        const bool stereo = r.channelCount > 1;
        const bool micStereo = mic != nullptr && mic->channelCount > 1;
        const double step = v.step;
        const recordingReads::Reader pickupLeft(r, 0);
        const recordingReads::Reader pickupRight(r, 1);
        const recordingReads::Reader micLeft(mic != nullptr ? *mic : r, 0);
        const recordingReads::Reader micRight(mic != nullptr ? *mic : r, 1);
        recordingReads::Reader::Window pickupLeftTaps, pickupRightTaps, micLeftTaps, micRightTaps;
        double position = v.position;
        bool ended = false;
        for (int f = 0; f < frames; ++f)
        {
            if (position >= end)
            {
                ended = true;
                break;
            }
            const float in = static_cast<float>(std::clamp(position * perFadeInFrame, 0.0, 1.0));
            const float out =
                static_cast<float>(std::clamp((r.frameCount - position) * perFadeOutFrame, 0.0, 1.0));
            const float amp = out * in * levels.releaseNoise[f] * gain * volume;
            const float b = mic != nullptr ? levels.microphone[f] : 0.0f;
            // A mono recording reads the same on both channels.
            const int index = int(position);
            const auto t = float(position - double(index));
            const float pL = pickupLeft.at(position, index, t, pickupLeftTaps);
            float xL = pL * (1.0f - b);
            float xR = (stereo ? pickupRight.at(position, index, t, pickupRightTaps) : pL) * (1.0f - b);
            if (mic != nullptr)
            {
                const float mL = micLeft.at(position, index, t, micLeftTaps);
                xL += mL * b;
                xR += (micStereo ? micRight.at(position, index, t, micRightTaps) : mL) * b;
            }
            left[f] += xL * amp;
            right[f] += xR * amp;
            position += step;
        }
        if (ended)
        {
            releases.free(i);
            continue;
        }
        v.position = position;
    }
}

namespace
{
// One voice's run, worked out in passes: first where it reads and how loud it is, then the samples,
// then the tone filter and the mix. Each pass is a short loop with few live values, and every
// frame still gets exactly the arithmetic it would get alone.
struct StringRun
{
    double position[VoiceEngine::maxStretch];
    float amp[VoiceEngine::maxStretch];
    float shade[VoiceEngine::maxStretch];
    float left[VoiceEngine::maxStretch];
    float right[VoiceEngine::maxStretch];
};

// The pickup (and microphone) blend at each position of the run.
template <bool stereo, bool withMic, bool micStereo>
void readStringRun(StringRun& run, int frames, const Recording& r, const Recording* mic,
                   const float* micLevels) noexcept
{
    const recordingReads::Reader pickupLeft(r, 0);
    const recordingReads::Reader pickupRight(r, 1);
    const recordingReads::Reader micLeft(withMic ? *mic : r, 0);
    const recordingReads::Reader micRight(withMic ? *mic : r, 1);
    recordingReads::Reader::Window pickupLeftTaps, pickupRightTaps, micLeftTaps, micRightTaps;
    for (int f = 0; f < frames; ++f)
    {
        const double position = run.position[f];
        const int index = int(position);
        const auto t = float(position - double(index));
        const float b = withMic ? micLevels[f] : 0.0f;
        float xL = pickupLeft.at(position, index, t, pickupLeftTaps) * (1.0f - b);
        float xR = stereo ? pickupRight.at(position, index, t, pickupRightTaps) * (1.0f - b) : xL;
        if (withMic)
        {
            const float mL = micLeft.at(position, index, t, micLeftTaps) * b;
            xL += mL;
            xR += micStereo ? micRight.at(position, index, t, micRightTaps) * b : mL;
        }
        run.left[f] = xL;
        run.right[f] = xR;
    }
}
} // namespace

int VoiceEngine::renderStrings(float* left, float* right, int frames) noexcept
{
    const float k = toneCoefficient;
    const float q = pressureCoefficient;
    const float palmShade = std::clamp(settings.palm, 0.0f, 1.0f) * 0.82f;
    const double perAttackFrame = 1.0 / std::max(0.0003 * rate, 1.0);
    const double perTailFrame = 1.0 / (0.008 * rate);
    StringRun run;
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
        for (; rendered < frames; ++rendered)
        {
            if (position >= end || level * envelope < engineConfig::silenceLevel)
                break;
            const int f = rendered;
            const double played = position - start;
            const float attack = static_cast<float>(std::min(played * perAttackFrame, 1.0));
            const float tail =
                static_cast<float>(std::clamp((frameCount - position) * perTailFrame, 0.0, 1.0));
            run.position[f] = position;
            run.amp[f] = envelope * gain * level * attack * tail * volume;
            run.shade[f] =
                static_cast<float>(std::max(1.0 - played * perBrightnessFrame, 0.0)) * brightness - palmShade;

            pressure = q * pressure + (1.0f - q) * pressureTarget;
            position += (1.0 + (modDepth + pressure * 0.0145) * levels.vibrato[f]) * bendRate;
            envelope *= palmDecay;
            if (fadeProgress < 1.0f)
            {
                fadeProgress = std::min(fadeProgress + fadeStep, 1.0f);
                const float p = fadeProgress;
                level = (3.0f - 2.0f * p) * p * p * fadeSpan + fadeFrom;
            }
        }

        // The recordings at those positions.
        const bool stereo = r.channelCount > 1;
        if (mic == nullptr)
        {
            if (stereo)
                readStringRun<true, false, false>(run, rendered, r, mic, levels.microphone);
            else
                readStringRun<false, false, false>(run, rendered, r, mic, levels.microphone);
        }
        else if (!stereo && mic->channelCount == 1)
            readStringRun<false, true, false>(run, rendered, r, mic, levels.microphone);
        else if (mic->channelCount == 1)
            readStringRun<true, true, false>(run, rendered, r, mic, levels.microphone);
        else
            readStringRun<true, true, true>(run, rendered, r, mic, levels.microphone);

        // The palm tone filter, the attack brightness and the mix.
        float lowLeft = v.lowLeft;
        float lowRight = v.lowRight;
        for (int f = 0; f < rendered; ++f)
        {
            const float xL = run.left[f];
            const float xR = run.right[f];
            lowLeft = k * lowLeft + (1.0f - k) * xL;
            lowRight = k * lowRight + (1.0f - k) * xR;
            const float g = run.shade[f];
            left[f] += ((xL - lowLeft) * g + xL) * run.amp[f];
            right[f] += ((xR - lowRight) * g + xR) * run.amp[f];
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
