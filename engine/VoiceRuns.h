#pragma once

// What the voice passes share: the blend as a compile-time tag, one voice's run worked out in
// passes, its recording reads and its read positions. Used by the string, release and gesture
// passes only.

#include "engine/RecordingReads.h"
#include "engine/VoiceEngine.h"
#include "samples/Recording.h"

#include <type_traits>

namespace rasmet::voiceRuns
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

// The read positions of a run that moves on by a fixed step; returns the position after it.
inline double advance(double position, double step, double* positions, int frames) noexcept
{
    for (int f = 0; f < frames; ++f)
    {
        positions[f] = position;
        position += step;
    }
    return position;
}

// The read positions of a run whose step is the rate times each frame's bend ratio; the same sums
// as a step worked out frame by frame.
inline double advanceBent(double position, const float* ratios, double rate, double* positions,
                          int frames) noexcept
{
    for (int f = 0; f < frames; ++f)
    {
        positions[f] = position;
        position += static_cast<double>(ratios[f]) * rate;
    }
    return position;
}

// The same for two runs at once: the two chains of additions overlap instead of waiting on each
// other, and each position is the one it would be alone.
inline void advanceTwo(double& positionA, double stepA, double* positionsA, double& positionB, double stepB,
                       double* positionsB, int frames) noexcept
{
    double a = positionA;
    double b = positionB;
    for (int f = 0; f < frames; ++f)
    {
        positionsA[f] = a;
        positionsB[f] = b;
        a += stepA;
        b += stepB;
    }
    positionA = a;
    positionB = b;
}

} // namespace rasmet::voiceRuns
