/*
 * Runs a stereo saturation stage at a multiple of the host rate and mixes the result against a dry
 * signal supplied by the caller. After prepare, process takes each chunk either through passDry,
 * when the mix would hide the result, or up through the oversampler, through shapeBlock in runs of
 * up to 256 samples, and back down. shapeBlock applies gain, bias and the curve, then the tone,
 * cabinet band and level. Filter states, the character ramp and the cached bias offset carry over
 * from block to block, so blocks must be shaped in order.
 */
#include "effects/StudioDrive.h"
#include "common/ParameterChoices.h"

#include "dsp/FastMath.h"
#include "dsp/OnePole.h"
#include "dsp/Oversampler.h"
#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace rasmet
{

// The curve is picked by k: at or below 0 pure tanh, up to 1 a blend of tanh and arctangent, above
// 1 a blend of arctangent and the clipped curve. At k = 1.5 the result lies halfway between the
// last two. shapeSteadyRun repeats these formulas, so a change to one must be made in the other.
float driveShaper(float x, float k) noexcept
{
    // The arctangent approaches pi/2, so this factor brings the soft curve's limit to 1, level
    // with tanh.
    constexpr float twoOverPi = 0.63661977236758134f;
    if (k <= 0.0f)
        return fastTanh(x);
    const float soft = twoOverPi * fastAtan(1.8f * x);
    if (k == 1.0f)
        return soft;
    if (k < 1.0f)
    {
        const float t = fastTanh(x);
        return t + (soft - t) * k;
    }
    // The clamp reaches 1 at x = 0.4, and from there the divisor pulls the output down again: x =
    // 4 gives 1 / 1.6 = 0.625, x = 20 gives 1 / 4 = 0.25.
    const float hard = std::clamp(2.5f * x, -1.0f, 1.0f) / (1.0f + 0.15f * std::abs(x));
    return soft + (hard - soft) * (k - 1.0f);
}

int StudioDrive::prepare(double sampleRate, int largestChunk, int type)
{
    // The filters and the character ramp advance once per oversampled sample, so their
    // coefficients and the ramp's 0.05 seconds are worked out at this rate. At a 48000 Hz host
    // rate and a factor of 4 the ramp takes 9600 steps.
    const double oversampledRate = oversamplingFactor * sampleRate;
    upperCoefficient = onePoleCoefficient(4200.0, oversampledRate);
    lowerCoefficient = onePoleCoefficient(90.0, oversampledRate);
    character.setRampSteps(static_cast<int>(std::floor(oversampledRate * 0.05)));
    // Current value and target are set together, so playback starts on the chosen character
    // without a glide. The clamp holds an out-of-range choice to the nearest valid one.
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(driveCharacterNames))));
    const int latency = oversampler.prepare(largestChunk);
    reset();
    return latency;
}

// Clears the audio state only; the character ramp keeps its position and target.
void StudioDrive::reset() noexcept
{
    oversampler.reset();
    channels.fill({});
    asleep = false;
}

// True when the final mix factor is zero for the whole chunk, either because the switch ramp rests
// at 0 or because every mix value is 0. A ramp that is just leaving 0 counts as audible, so the
// shaper already runs under the start of the fade.
bool StudioDrive::silentInMix(const float* mixLane, int n, const RampSmoother& driveOn) const noexcept
{
    if (!driveOn.isRamping() && driveOn.targetValue() == 0.0f)
        return true;
    for (int s = 0; s < n; ++s)
        if (mixLane[s] != 0.0f)
            return false;
    return true;
}

void StudioDrive::passDry(float* left, float* right, int n, RampSmoother& driveOn, const float* dryLeft,
                          const float* dryRight) noexcept
{
    std::copy(dryLeft, dryLeft + n, left);
    std::copy(dryRight, dryRight + n, right);
    // Both ramps still move on by the chunk's length, the character in oversampled steps, so that
    // they stand where processing would have left them.
    driveOn.skip(n);
    character.skip(oversamplingFactor * n);
    // The filters and the oversampler keep their old contents here; this flag makes process clear
    // them before they are heard again.
    asleep = true;
}

// Looks at the tone and band filters only, not at the oversampler.
bool StudioDrive::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.tone != 0.0f || c.upper != 0.0f || c.lower != 0.0f)
            return false;
    return true;
}

void StudioDrive::setCharacter(int type) noexcept
{
    character.setTarget(static_cast<float>(std::clamp(type, 0, lastChoiceIndex(driveCharacterNames))));
}

void StudioDrive::skip(int hostSamples) noexcept
{
    character.skip(oversamplingFactor * hostSamples);
}

namespace
{
// driveShaper(x, k) - offset over a block at one character value, with the choice of curve made
// once: the loops then vectorise, with the same results sample for sample. In a baseline build and,
// where the processor has them, a build on 256-bit vectors; both give the same bits.
CORVEL_ALWAYS_INLINE void shapeSteadyRun(float* x, size_t m, float k, const float* offset) noexcept
{
    // The comparisons on k stand outside the loops, and each loop subtracts the offset in the same
    // pass. The branches must stay in step with driveShaper, because shapeBlock switches between
    // the two as the character settles or moves.
    constexpr float twoOverPi = 0.63661977236758134f;
    if (k <= 0.0f)
    {
        for (size_t i = 0; i < m; ++i)
            x[i] = fastTanh(x[i]) - offset[i];
        return;
    }
    if (k == 1.0f)
    {
        for (size_t i = 0; i < m; ++i)
            x[i] = twoOverPi * fastAtanSelected(1.8f * x[i]) - offset[i];
        return;
    }
    if (k < 1.0f)
    {
        for (size_t i = 0; i < m; ++i)
        {
            const float soft = twoOverPi * fastAtanSelected(1.8f * x[i]);
            const float t = fastTanh(x[i]);
            x[i] = t + (soft - t) * k - offset[i];
        }
        return;
    }
    for (size_t i = 0; i < m; ++i)
    {
        const float soft = twoOverPi * fastAtanSelected(1.8f * x[i]);
        const float hard = std::clamp(2.5f * x[i], -1.0f, 1.0f) / (1.0f + 0.15f * std::abs(x[i]));
        x[i] = soft + (hard - soft) * (k - 1.0f) - offset[i];
    }
}

void shapeSteady(float* x, size_t m, float k, const float* offset) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { shapeSteadyRun(x, m, k, offset); });
}
} // namespace

void StudioDrive::shapeBlock(float* left, float* right, int count, int first,
                             const StudioLanes& lanes) noexcept
{
    const auto m = static_cast<size_t>(count);
    // Maps an oversampled index in this block to its host sample in the chunk, where the lanes are
    // read. With a factor of 4, first = 256 and i = 5 give 261 / 4 = 65.
    const auto host = [first](size_t i)
    { return static_cast<size_t>((first + static_cast<int>(i)) / oversamplingFactor); };
    const float* gain = lanes.lane(StudioRow::driveGain);
    const float* tone = lanes.lane(StudioRow::driveTone);
    const float* bias = lanes.lane(StudioRow::driveBias);
    const float* cabinet = lanes.lane(StudioRow::cabinet);
    const float* level = lanes.lane(StudioRow::driveLevel);

    // The character, the bias and its offset first; the offset is worked out again only when they change.
    Block k, c, offset, g;
    // Tells whether k is the same across the block, which is all shapeSteady needs: gain, bias and
    // offset may still vary per sample.
    bool steady = true;
    // The character needs no tick in this branch because a settled ramp has nothing left to
    // advance.
    if (!character.isRamping() && lanes.isSteady(StudioRow::driveGain) &&
        lanes.isSteady(StudioRow::driveBias))
    {
        // One character, gain and bias for the whole block: what the loop below would find.
        const float still = character.targetValue();
        // Scales the bias lane to a shift of the shaper's input: a bias of 100 adds 0.35.
        const float stillBias = bias[host(0)] * 0.0035f;
        // The cache holds NaN at the start of a chunk, and NaN differs from everything, so the
        // first comparison leads to a fresh offset.
        if (stillBias != offsetBias || still != offsetCharacter)
        {
            // The offset is the curve's output for the bias alone. Subtracting it takes out the
            // constant level the bias would add, so a zero input comes out as zero. Without bias
            // it is set to exactly 0.
            offsetValue = stillBias == 0.0f ? 0.0f : driveShaper(stillBias, still);
            offsetBias = stillBias;
            offsetCharacter = still;
        }
        std::fill_n(g.begin(), m, gain[host(0)]);
        std::fill_n(k.begin(), m, still);
        std::fill_n(c.begin(), m, stillBias);
        std::fill_n(offset.begin(), m, offsetValue);
    }
    else
        for (size_t i = 0; i < m; ++i)
        {
            g[i] = gain[host(i)];
            k[i] = character.tick();
            c[i] = bias[host(i)] * 0.0035f;
            if (c[i] != offsetBias || k[i] != offsetCharacter)
            {
                offsetValue = c[i] == 0.0f ? 0.0f : driveShaper(c[i], k[i]);
                offsetBias = c[i];
                offsetCharacter = k[i];
            }
            offset[i] = offsetValue;
            steady = steady && k[i] == k[0];
        }

    float* samples[2] = {left, right};
    for (size_t ch = 0; ch < 2; ++ch)
    {
        float* x = samples[ch];
        // Gain comes before the bias, so the asymmetry does not grow with the drive gain.
        for (size_t i = 0; i < m; ++i)
            x[i] = g[i] * x[i] + c[i];
        if (steady)
            shapeSteady(x, m, k[0], offset.data());
        else
            for (size_t i = 0; i < m; ++i)
                x[i] = driveShaper(x[i], k[i]) - offset[i];
    }

    // The tone, the cabinet band and the level: recursive filters, both channels side by side.
    auto& l = channels[0];
    auto& r = channels[1];
#if CORVEL_SSE2
    // Left and right in the two low lanes of one register: the same operations, lane by lane.
    const auto pair = [](float a, float b) { return _mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b)); };
    __m128 toneState = pair(l.tone, r.tone);
    __m128 upperState = pair(l.upper, r.upper);
    __m128 lowerState = pair(l.lower, r.lower);
    const __m128 upperA = _mm_set1_ps(upperCoefficient);
    const __m128 upperB = _mm_set1_ps(1.0f - upperCoefficient);
    const __m128 lowerA = _mm_set1_ps(lowerCoefficient);
    const __m128 lowerB = _mm_set1_ps(1.0f - lowerCoefficient);
    // Lanes that hold still give their values once, off the loop.
    const auto run = [&](auto lanesStill)
    {
        constexpr bool still = decltype(lanesStill)::value;
        const size_t s0 = host(0);
        const __m128 stillA = _mm_set1_ps(tone[s0]);
        const __m128 stillOneMinusA = _mm_set1_ps(1.0f - tone[s0]);
        const __m128 stillBand = _mm_set1_ps(cabinet[s0] / 100.0f);
        const __m128 stillLevel = _mm_set1_ps(level[s0]);
        for (size_t i = 0; i < m; ++i)
        {
            const size_t s = still ? s0 : host(i);
            const __m128 a = still ? stillA : _mm_set1_ps(tone[s]);
            const __m128 oneMinusA = still ? stillOneMinusA : _mm_set1_ps(1.0f - tone[s]);
            const __m128 band = still ? stillBand : _mm_set1_ps(cabinet[s] / 100.0f);
            const __m128 gainOut = still ? stillLevel : _mm_set1_ps(level[s]);
            const __m128 u = pair(left[i], right[i]);
            // The tone lane is itself the feedback coefficient: 0 passes the input unchanged, and
            // values nearer 1 smooth it more.
            const __m128 h = _mm_add_ps(_mm_mul_ps(oneMinusA, u), _mm_mul_ps(a, toneState));
            toneState = h;
            upperState = _mm_add_ps(_mm_mul_ps(upperA, upperState), _mm_mul_ps(upperB, h));
            // This low-pass runs on the output of the 4200 Hz one, so their difference is the band
            // between the two cutoffs.
            lowerState = _mm_add_ps(_mm_mul_ps(lowerA, lowerState), _mm_mul_ps(lowerB, upperState));
            // With h already subtracted, band crossfades from the full signal at 0 to the band
            // alone at 1; a cabinet value of 50 gives the average of both.
            const __m128 bandPass = _mm_sub_ps(_mm_sub_ps(upperState, lowerState), h);
            const __m128 out = _mm_mul_ps(gainOut, _mm_add_ps(h, _mm_mul_ps(band, bandPass)));
            left[i] = _mm_cvtss_f32(out);
            right[i] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    };
    if (lanes.isSteady(StudioRow::driveTone) && lanes.isSteady(StudioRow::cabinet) &&
        lanes.isSteady(StudioRow::driveLevel))
        run(std::true_type{});
    else
        run(std::false_type{});
    // _mm_store_ps needs a 16-byte aligned target. The states go back to the channels so that the
    // next block continues from them.
    alignas(16) float states[3][4];
    _mm_store_ps(states[0], toneState);
    _mm_store_ps(states[1], upperState);
    _mm_store_ps(states[2], lowerState);
    l.tone = states[0][0];
    r.tone = states[0][1];
    l.upper = states[1][0];
    r.upper = states[1][1];
    l.lower = states[2][0];
    r.lower = states[2][1];
#else
    // The same filters in plain arithmetic, for builds without SSE2; keep both versions equal when
    // changing either.
    for (size_t i = 0; i < m; ++i)
    {
        const size_t s = host(i);
        const float a = tone[s];
        const float band = cabinet[s] / 100.0f;
        const float hl = (1.0f - a) * left[i] + a * l.tone;
        const float hr = (1.0f - a) * right[i] + a * r.tone;
        l.tone = hl;
        r.tone = hr;
        const float vl = onePoleLowPass(l.upper, hl, upperCoefficient);
        const float vr = onePoleLowPass(r.upper, hr, upperCoefficient);
        const float wl = onePoleLowPass(l.lower, vl, lowerCoefficient);
        const float wr = onePoleLowPass(r.lower, vr, lowerCoefficient);
        left[i] = level[s] * (hl + band * ((vl - wl) - hl));
        right[i] = level[s] * (hr + band * ((vr - wr) - hr));
    }
#endif
}

// Works in place: left and right hold the input until processDown overwrites them with the shaped
// signal, which is then blended with the dry one.
void StudioDrive::process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& driveOn,
                          const float* dryLeft, const float* dryRight) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::driveMix);
    if (silentInMix(mixLane, n, driveOn))
    {
        passDry(left, right, n, driveOn, dryLeft, dryRight);
        return;
    }
    // What the filters and the oversampler hold dates from before the silent stretch and would
    // otherwise sound as a burst of old signal.
    if (asleep)
    {
        oversampler.reset();
        channels.fill({});
        asleep = false;
    }
    // The offset cache starts empty in every chunk, as the sample-by-sample loop's did.
    offsetBias = std::numeric_limits<float>::quiet_NaN();
    offsetCharacter = offsetBias;
    offsetValue = 0.0f;

    oversampler.processUp(left, right, n);
    float* upLeft = oversampler.oversampled(0);
    float* upRight = oversampler.oversampled(1);
    // For n = 100 and a factor of 4 this is 400 samples, shaped as blocks of 256 and 144.
    const int total = oversamplingFactor * n;
    for (int start = 0; start < total; start += blockLength)
        shapeBlock(upLeft + start, upRight + start, std::min(blockLength, total - start), start, lanes);
    oversampler.processDown(left, right, n);

    for (int s = 0; s < n; ++s)
    {
        // The mix in percent times the switch ramp: 50 percent with the ramp at 0.5 gives 0.25.
        // driveOn ticks once per host sample here, matching the skip in passDry.
        const float mix = mixLane[s] / 100.0f * driveOn.tick();
        left[s] = dryLeft[s] + (left[s] - dryLeft[s]) * mix;
        right[s] = dryRight[s] + (right[s] - dryRight[s]) * mix;
    }
}

} // namespace rasmet
