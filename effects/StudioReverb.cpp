/*
 * Runs a stereo reverb in place and keeps its settings: setTargets turns room, decay and space
 * type into eight delay lengths and feedback gains, and process plays them. process cuts a chunk
 * into blocks of up to 64 samples, works out each block's ramps, hands spans of it to diffuse and
 * runNetwork, then filters, widens and mixes the result over the input. These passes share the
 * member block as scratch space, while lines, filter states and smoothers carry over between
 * chunks. prepare has to come first, because it sizes the lines and sets the rate that setTargets
 * multiplies by.
 */
#include "effects/StudioReverb.h"
#include "common/ParameterChoices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rasmet
{
namespace
{
constexpr std::array<double, StudioReverb::lineCount> baseSeconds{0.0297, 0.0371, 0.0411, 0.0437,
                                                                  0.0531, 0.0593, 0.0617, 0.0713};
constexpr std::array<double, 3> spaceScale{0.7, 1.25, 0.9}; // Room, Hall, Plate
// By channel, then stage: the reverse of diffuserTaps' order. The channels' times differ, so equal
// inputs leave the all-passes as different signals.
constexpr std::array<std::array<double, 2>, 2> diffuserMs{{{3.7, 7.9}, {5.3, 11.1}}};
constexpr double preDelaySeconds = 0.26;
// At a room value of 100 the longest Hall line is 0.0713 x 1.8 x 1.25 = 0.160 s, which fits;
// larger scales or base times must stay under this limit.
constexpr double lineSeconds = 0.2;
constexpr double diffuserSeconds = 0.025;
constexpr double networkRampSeconds = 0.08;
constexpr double characterSeconds = 0.05;
} // namespace

// Lengths and gains get a ramp time here but no target, so setTargets must follow before process
// has a network to run.
void StudioReverb::prepare(double sampleRate, int type)
{
    rate = sampleRate;
    preDelay.setMaximumDelay(preDelaySeconds, sampleRate);
    for (size_t k = 0; k < diffusers.size(); ++k)
    {
        diffusers[k].setMaximumDelay(diffuserSeconds, sampleRate);
        for (size_t ch = 0; ch < 2; ++ch)
            diffuserTaps[k][ch] =
                diffusers[k].tap(static_cast<float>(sampleRate * diffuserMs[ch][k] / 1000.0));
    }
    lines.setMaximumDelay(lineSeconds, sampleRate);
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].setRampLength(networkRampSeconds, sampleRate);
        gains[k].setRampLength(networkRampSeconds, sampleRate);
    }
    character.setRampLength(characterSeconds, sampleRate);
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(reverbCharacterNames))));
    reset();
}

// Clears the audio state and leaves the smoothers alone, so a glide under way carries on from
// where it was.
void StudioReverb::reset() noexcept
{
    preDelay.clear();
    for (auto& d : diffusers)
        d.clear();
    highCut.fill(0.0f);
    lowCut.fill(0.0f);
    lines.clear();
    damped.fill(0.0f);
}

// One nonzero filter state settles the answer before a line is asked. There is no threshold: a
// tail counts as sounding until it is exactly zero.
bool StudioReverb::isClear() const noexcept
{
    const auto zero = [](float x) { return x == 0.0f; };
    return std::all_of(highCut.begin(), highCut.end(), zero) &&
           std::all_of(lowCut.begin(), lowCut.end(), zero) &&
           std::all_of(damped.begin(), damped.end(), zero) && preDelay.isSilent() &&
           diffusers[0].isSilent() && diffusers[1].isSilent() && lines.isSilent();
}

void StudioReverb::setTargets(const StudioEffectSettings& settings) noexcept
{
    // The clamp keeps the spaceScale index in range.
    const int type = std::clamp(settings.reverbType, 0, 2);
    character.setTarget(static_cast<float>(type));
    const double size = 0.45 + 0.0135 * settings.values[rowIndex(StudioRow::room)];
    // The floor keeps the division below finite when the decay setting is zero.
    const double decay =
        std::max(0.01, static_cast<double>(settings.values[rowIndex(StudioRow::reverbDecay)]));
    for (size_t k = 0; k < lineCount; ++k)
    {
        const double seconds = size * baseSeconds[k] * spaceScale[static_cast<size_t>(type)];
        lengths[k].setTarget(static_cast<float>(seconds * rate));
        // The gain per trip that brings a line to a thousandth, -60 dB, after `decay` seconds. A
        // 0.05 s line with a 2 s decay gets 0.001^0.025 = 0.841, and its 40 trips multiply to
        // 0.001.
        gains[k].setTarget(static_cast<float>(std::pow(0.001, seconds / decay)));
    }
}

// A million ticks outlast the 80 ms ramp at any rate below 12.5 MHz, so lengths and gains land on
// their targets. The character glide is not touched.
void StudioReverb::snapNetwork() noexcept
{
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].skip(1000000);
        gains[k].skip(1000000);
    }
}

// Stands in for process over n silent samples. The filter states are not decayed here, so the
// result matches process only while they and the lines are zero, as isClear tests.
void StudioReverb::skip(int n) noexcept
{
    preDelay.advance(n);
    for (auto& d : diffusers)
        d.advance(n);
    lines.advance(n);
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].skip(n);
        gains[k].skip(n);
    }
    character.skip(n);
}

void StudioReverb::process(float* left, float* right, int n, const StudioLanes& lanes,
                           RampSmoother& reverbOn) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::reverb);
    const float* preDelayLane = lanes.lane(StudioRow::preDelay);
    const float* dampingLane = lanes.lane(StudioRow::damping);
    const float* widthLane = lanes.lane(StudioRow::reverbWidth);
    const float* lowLane = lanes.lane(StudioRow::reverbLow);
    const float* highLane = lanes.lane(StudioRow::reverbHigh);
    const float fs = static_cast<float>(rate);

    // Read positions and gains that hold still over the chunk are worked out once; a smoother that
    // stands still returns its target on every tick.
    const auto still = [](const RampSmoother& r) { return !r.isRamping(); };
    // These flags hold for the whole chunk. If one length is ramping, all eight are ticked per
    // sample, and those already settled just return their targets.
    ChunkControls controls;
    controls.lengthsStill = std::all_of(lengths.begin(), lengths.end(), still);
    controls.gainsStill = std::all_of(gains.begin(), gains.end(), still);
    for (size_t k = 0; k < lineCount; ++k)
    {
        controls.taps[k] = lines.tap(lengths[k].targetValue());
        controls.gain[k] = gains[k].targetValue();
    }
    // The shortest reach of the fixed reads: how far a block may run its reads before its writes.
    int fixedReach = std::numeric_limits<int>::max();
    for (const auto& stage : diffuserTaps)
        for (const auto& t : stage)
            fixedReach = std::min(fixedReach, t.whole);
    if (controls.lengthsStill)
        for (const auto& t : controls.taps)
            fixedReach = std::min(fixedReach, t.whole);
    controls.preDelayStill = lanes.isSteady(StudioRow::preDelay);
    const float steadyP = fs * preDelayLane[0] / 1000.0f;
    controls.preTap = preDelay.tap(steadyP);
    // Below one sample there is no earlier frame to read, so the input itself is used in place of
    // the pre-delay line.
    controls.preDelayed = steadyP >= 1.0f;
    const int steadyReach = controls.preDelayed ? std::min(fixedReach, controls.preTap.whole) : fixedReach;
    // The same quotients as per sample, once for a lane that holds one value.
    const bool mixStill = lanes.isSteady(StudioRow::reverb);
    const float steadyMix = mixLane[0] / 100.0f;
    const bool widthStill = lanes.isSteady(StudioRow::reverbWidth);
    const float steadyWidth = widthLane[0] / 100.0f;

    auto high = highCut;
    auto low = lowCut;
    for (int start = 0; start < n; start += blockLength)
    {
        const int count = std::min(blockLength, n - start);
        float* l = left + start;
        float* r = right + start;
        Block& b = block;

        // The ramps first: what follows has no serial dependence on them.
        reverbOn.fill(b.mix.data(), count);
        character.fill(b.amount.data(), count);
        for (int s = 0; s < count; ++s)
        {
            const auto i = static_cast<size_t>(s);
            b.mix[i] *= mixStill ? steadyMix : mixLane[start + s] / 100.0f;
            const float t = b.amount[i];
            // Maps the gliding type to a diffusion amount: 0 gives 0.25, 1 gives 0.75 and 2 gives
            // 1.0, joined by straight lines so that a change of type is continuous.
            b.amount[i] = t <= 1.0f ? 0.25f + 0.5f * t : 0.75f + 0.25f * (t - 1.0f);
        }
        if (!controls.gainsStill)
            for (size_t i = 0; i < static_cast<size_t>(count); ++i)
                for (size_t k = 0; k < lineCount; ++k)
                    b.lineGains[i][k] = gains[k].tick();
        // How far each sample's reads reach back, when it is not one figure for the whole chunk.
        const bool reachStill = controls.preDelayStill && controls.lengthsStill;
        if (!reachStill)
            for (int s = 0; s < count; ++s)
            {
                const auto i = static_cast<size_t>(s);
                const float p = controls.preDelayStill ? steadyP : fs * preDelayLane[start + s] / 1000.0f;
                b.preDelayed[i] = p >= 1.0f;
                b.preTaps[i] = controls.preDelayStill ? controls.preTap : preDelay.tap(p);
                int reach = b.preDelayed[i] ? std::min(fixedReach, b.preTaps[i].whole) : fixedReach;
                if (!controls.lengthsStill)
                    for (size_t k = 0; k < lineCount; ++k)
                    {
                        b.lineTaps[i][k] = lines.tap(lengths[k].tick());
                        reach = std::min(reach, b.lineTaps[i][k].whole);
                    }
                b.reach[i] = reach;
            }

        // Each span's reads reach back before its writes, so every line runs the span as one pass.
        for (int from = 0; from < count;)
        {
            int to = from + 1;
            // With a 0.5 ms pre-delay at 48 kHz the reach is 24 samples, so a block of 64 runs as
            // spans of 24, 24 and 16.
            if (reachStill)
                to = from + std::min(count - from, steadyReach);
            else
                while (to < count && b.reach[static_cast<size_t>(to)] > to - from)
                    ++to;
            diffuse(controls, l, r, from, to);
            runNetwork(controls, dampingLane + start, from, to);
            from = to;
        }

        // Mixing waits until all spans are done, because diffuse still reads the dry input from
        // these same buffers.
        for (int s = 0; s < count; ++s)
        {
            const auto i = static_cast<size_t>(s);
            std::array<float, 2> band{};
            for (size_t ch = 0; ch < 2; ++ch)
            {
                const float h = highLane[start + s];
                const float w = lowLane[start + s];
                // The lanes hold filter coefficients: 0 passes the signal, and values nearer 1
                // smooth more. Subtracting the second low-pass from the first leaves a band.
                high[ch] = (1.0f - h) * b.out[ch][i] + h * high[ch];
                low[ch] = (1.0f - w) * high[ch] + w * low[ch];
                band[ch] = high[ch] - low[ch];
            }
            const float mid = (band[0] + band[1]) / 2.0f;
            // Width 0 gives both channels the mid signal, and width 1 restores the two bands as
            // they were.
            const float side =
                (widthStill ? steadyWidth : widthLane[start + s] / 100.0f) * (band[0] - band[1]) / 2.0f;
            l[s] = l[s] + (mid + side - l[s]) * b.mix[i];
            r[s] = r[s] + (mid - side - r[s]) * b.mix[i];
        }
    }
    highCut = high;
    lowCut = low;
}

} // namespace rasmet
