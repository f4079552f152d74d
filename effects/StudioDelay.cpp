/*
 * Runs a stereo echo: each channel's line is read at a ramped delay time, filtered, saturated and
 * fed back into the lines together with the input, while width and mix shape what is heard.
 * process cuts the samples into short blocks, each handled in whole passes or, when the echo is
 * shorter than the block, sample by sample. skip and keepInput replace process where no echoes
 * need working out, and move the lines and the delay time on by as many samples. prepare comes
 * first, as it sizes the lines and stores the rate.
 */
#include "effects/StudioDelay.h"

#include "dsp/FastMath.h"
#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
// The longest synced delay, 2 beats at a tempo of 30, is 4.0 seconds, so this leaves a little room
// above it.
constexpr double lineSeconds = 4.1;
constexpr double timeRampSeconds = 0.05;

// The tape saturation tanh(k v) / k over a block, k = 1 + 0.03 x colour; without colour k is exactly 1,
// and tanh(1 v) / 1 is tanh(v) to the bit. In a baseline build and, where the processor has them, a
// build on 256-bit vectors; both give the same bits.
template <bool colourless>
CORVEL_ALWAYS_INLINE void saturateRun(float* echo, const float* colour, size_t n) noexcept
{
    for (size_t s = 0; s < n; ++s)
    {
        if constexpr (colourless)
            echo[s] = fastTanh(echo[s]);
        else
        {
            const float k = 1.0f + 0.03f * colour[s];
            // Dividing by k keeps quiet echoes at their level while loud ones flatten towards 1 /
            // k: a colour of 100 gives k = 4 and a limit of 0.25.
            echo[s] = fastTanh(k * echo[s]) / k;
        }
    }
}

template <bool colourless>
void saturate(float* echo, const float* colour, size_t n) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { saturateRun<colourless>(echo, colour, n); });
}
} // namespace

double studioDelaySeconds(const StudioEffectSettings& settings) noexcept
{
    static constexpr std::array<double, 6> beats{0.25, 0.5, 0.75, 1.0, 1.5, 2.0};
    const int sync = std::clamp(settings.delaySync, 0, 6);
    if (sync == 0)
        return settings.values[rowIndex(StudioRow::delayTime)] / 1000.0;
    // Choice 0 was the free time in milliseconds, so the table starts at choice 1: choice 3 is
    // 0.75 beats, which at a tempo of 120 is 0.375 seconds.
    return beats[static_cast<size_t>(sync - 1)] * 60.0 / std::clamp(settings.tempo, 30.0, 300.0);
}

void StudioDelay::prepare(double sampleRate, double delaySeconds)
{
    rate = sampleRate;
    for (auto& c : channels)
        c.line.setMaximumDelay(lineSeconds, sampleRate);
    delaySamples.setRampLength(timeRampSeconds, sampleRate);
    // Starts right at the given delay, without a ramp; later changes through setDelaySeconds glide
    // there.
    delaySamples.setCurrentAndTarget(static_cast<float>(delaySeconds * sampleRate));
    reset();
}

// Empties the lines and filters but leaves the delay time and any ramp in it as they are.
void StudioDelay::reset() noexcept
{
    for (auto& c : channels)
    {
        c.line.clear();
        c.highCut = 0.0f;
        c.lowCut = 0.0f;
    }
}

// Compares with exact zero, so even the faintest remainder in a filter or line counts as sound
// still to come.
bool StudioDelay::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.highCut != 0.0f || c.lowCut != 0.0f || !c.line.isSilent())
            return false;
    return true;
}

void StudioDelay::setDelaySeconds(double seconds) noexcept
{
    delaySamples.setTarget(static_cast<float>(seconds * rate));
}

void StudioDelay::skip(int n) noexcept
{
    for (auto& c : channels)
        c.line.advance(n);
    // Keeps a running time ramp in step with the samples passed over. The delayOn smoother belongs
    // to the caller and is not moved here.
    delaySamples.skip(n);
}

void StudioDelay::process(float* left, float* right, int n, const StudioLanes& lanes,
                          RampSmoother& delayOn) noexcept
{
    for (int start = 0; start < n; start += blockLength)
        processBlock(left + start, right + start, std::min(blockLength, n - start), start, lanes, delayOn);
}

// left and right already point at the block, whereas the lanes cover the whole call and need
// offset added.
void StudioDelay::processBlock(float* left, float* right, int count, int offset, const StudioLanes& lanes,
                               RampSmoother& delayOn) noexcept
{
    const auto m = static_cast<size_t>(count);
    const float* mixLane = lanes.lane(StudioRow::delay) + offset;
    const float* feedbackLane = lanes.lane(StudioRow::feedback) + offset;
    const float* crossfeedLane = lanes.lane(StudioRow::crossfeed) + offset;
    const float* lowLane = lanes.lane(StudioRow::delayLow) + offset;
    const float* highLane = lanes.lane(StudioRow::delayHigh) + offset;
    const float* colourLane = lanes.lane(StudioRow::delayColour) + offset;
    const float* widthLane = lanes.lane(StudioRow::delayWidth) + offset;

    Block d, mix, on;
    // A delay time that holds still over the block reads each line as one run.
    const bool timeStill = !delaySamples.isRamping();
    // timeStill has to be taken before this fill: a ramp that ends inside the block would look
    // still afterwards, although the values in d differ.
    delaySamples.fill(d.data(), count);
    float shortest = d[0];
    if (!timeStill)
        for (size_t s = 1; s < m; ++s)
            shortest = std::min(shortest, d[s]);
    // Filled even when the mix is 0, so the smoother moves on by count samples whichever path
    // follows.
    delayOn.fill(on.data(), count);
    for (size_t s = 0; s < m; ++s)
        mix[s] = mixLane[s] / 100.0f * on[s];
    // A mix held at 0 is 0 throughout; otherwise any sample's mix may be heard.
    int heard = 0;
    if (!(lanes.isSteady(StudioRow::delay) && mixLane[0] == 0.0f))
        for (size_t s = 0; s < m; ++s)
            heard |= static_cast<int>(mix[s] != 0.0f);

    // Echoes shorter than the block read what the block itself writes: sample by sample then.
    if (shortest < static_cast<float>(count))
    {
        // With a delay of 20 samples in a block of 32, sample 20 already needs what sample 0
        // wrote, so each sample must finish its write before the next one reads.
        for (size_t s = 0; s < m; ++s)
        {
            const float cf = crossfeedLane[s] / 100.0f;
            const float fb = feedbackLane[s] / 100.0f;
            const float k = 1.0f + 0.03f * colourLane[s];
            std::array<float, 2> echo{};
            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto& c = channels[ch];
                const float e = c.line.read(d[s]);
                // The lanes hold the share of the old value to keep, not a frequency: 0 lets the
                // echo through unchanged, and values nearer 1 darken it.
                c.highCut = (1.0f - highLane[s]) * e + highLane[s] * c.highCut;
                // Follows the slow part of the high-cut signal, which is then subtracted to thin
                // out the lows.
                c.lowCut = lowLane[s] * c.lowCut + (1.0f - lowLane[s]) * c.highCut;
                echo[ch] = fastTanh(k * (c.highCut - c.lowCut)) / k;
            }
            writeAndMix(left[s], right[s], echo[0], echo[1], cf, fb, widthLane[s], mix[s]);
        }
        return;
    }

    // Otherwise the reads, the filters, the saturation, the writes and the mix each run as one pass.
    std::array<Block, 2> echo;
    // Every read comes before the block's own writes, which is possible because the shortest echo
    // is at least count samples old.
    for (size_t ch = 0; ch < 2; ++ch)
    {
        if (timeStill)
            channels[ch].line.readRunAfter(d[0], echo[ch].data(), count);
        else
            channels[ch].line.readEachAfter(d.data(), echo[ch].data(), count);
    }
    float highL = channels[0].highCut, lowL = channels[0].lowCut;
    float highR = channels[1].highCut, lowR = channels[1].lowCut;
    for (size_t s = 0; s < m; ++s)
    {
        const float aH = highLane[s];
        const float aL = lowLane[s];
        highL = (1.0f - aH) * echo[0][s] + aH * highL;
        highR = (1.0f - aH) * echo[1][s] + aH * highR;
        lowL = aL * lowL + (1.0f - aL) * highL;
        lowR = aL * lowR + (1.0f - aL) * highR;
        echo[0][s] = highL - lowL;
        echo[1][s] = highR - lowR;
    }
    // The next block, on either path, continues from these members, so the locals have to go back.
    channels[0].highCut = highL;
    channels[0].lowCut = lowL;
    channels[1].highCut = highR;
    channels[1].lowCut = lowR;
    // A colour too small to change 1.0f, such as 0.0000001, also counts as none, since k then
    // rounds to exactly 1.
    const bool colourless = lanes.isSteady(StudioRow::delayColour) && 1.0f + 0.03f * colourLane[0] == 1.0f;
    for (size_t ch = 0; ch < 2; ++ch)
    {
        if (colourless)
            saturate<true>(echo[ch].data(), colourLane, m);
        else
            saturate<false>(echo[ch].data(), colourLane, m);
    }
    // Steady lanes' quotients once: the same values as per sample.
    const bool crossfeedStill = lanes.isSteady(StudioRow::crossfeed);
    const bool feedbackStill = lanes.isSteady(StudioRow::feedback);
    const float steadyCf = crossfeedLane[0] / 100.0f;
    const float steadyFb = feedbackLane[0] / 100.0f;
    std::array<Block, 2> written;
    for (size_t s = 0; s < m; ++s)
    {
        const float l = left[s];
        const float r = right[s];
        const float eL = echo[0][s];
        const float eR = echo[1][s];
        const float cf = crossfeedStill ? steadyCf : crossfeedLane[s] / 100.0f;
        const float fb = feedbackStill ? steadyFb : feedbackLane[s] / 100.0f;
        // Full crossfeed makes the echoes bounce: the left line takes the mono sum and the right
        // echo, the right line only the left echo. With l = 0.6, r = 0.2, eL = 0.4, eR = 0, cf = 1
        // and fb = 0.5, the lines get 0.4 and 0.2.
        written[0][s] = l + cf * ((l + r) / 2.0f - l) + fb * (eL + cf * (eR - eL));
        written[1][s] = (1.0f - cf) * r + fb * (eR + cf * (eL - eR));
    }
    for (size_t ch = 0; ch < 2; ++ch)
        channels[ch].line.writeBlock(written[ch].data(), count);
    // At 0 % the lines are written all the same, so that raising the mix brings the earlier echoes.
    if (heard == 0)
        return;
    // Overwrites the input, so it has to come after the pass that builds the line writes from it.
    for (size_t s = 0; s < m; ++s)
    {
        const float eL = echo[0][s];
        const float eR = echo[1][s];
        const float mid = (eL + eR) / 2.0f;
        // Width 0 gives both sides the same echo and 100 leaves it as it is. Echoes of 0.8 and 0.2
        // at width 50 become 0.65 and 0.35.
        const float side = widthLane[s] / 100.0f * (eL - eR) / 2.0f;
        left[s] = left[s] + (mid + side - left[s]) * mix[s];
        right[s] = right[s] + (mid - side - right[s]) * mix[s];
    }
}

// Repeats the arithmetic of the block passes for one sample; change both together, or the sound
// would shift when the delay time crosses the block length.
void StudioDelay::writeAndMix(float& left, float& right, float eL, float eR, float cf, float fb, float width,
                              float mix) noexcept
{
    const float l = left;
    const float r = right;
    channels[0].line.write(l + cf * ((l + r) / 2.0f - l) + fb * (eL + cf * (eR - eL)));
    channels[1].line.write((1.0f - cf) * r + fb * (eR + cf * (eL - eR)));
    const float mid = (eL + eR) / 2.0f;
    const float side = width / 100.0f * (eL - eR) / 2.0f;
    left = l + (mid + side - l) * mix;
    right = r + (mid - side - r) * mix;
}

// Drops what is left in the filters but, unlike reset, keeps the lines' contents.
void StudioDelay::fallAsleep() noexcept
{
    for (auto& c : channels)
    {
        c.highCut = 0.0f;
        c.lowCut = 0.0f;
    }
}

// Stores what processBlock would write if the echoes were zero: the same crossfeed, without the
// feedback term. The audio itself and the filters stay untouched.
void StudioDelay::keepInput(const float* left, const float* right, int n, const StudioLanes& lanes) noexcept
{
    const float* crossfeedLane = lanes.lane(StudioRow::crossfeed);
    const bool still = lanes.isSteady(StudioRow::crossfeed);
    const auto crossfeedAt = [=](int s) { return (still ? crossfeedLane[0] : crossfeedLane[s]) / 100.0f; };
    channels[0].line.writeEach(n,
                               [=](int s)
                               {
                                   const float cf = crossfeedAt(s);
                                   return left[s] + cf * ((left[s] + right[s]) / 2.0f - left[s]);
                               });
    channels[1].line.writeEach(n, [=](int s) { return (1.0f - crossfeedAt(s)) * right[s]; });
    delaySamples.skip(n);
}

} // namespace rasmet
