/*
 * Raises a stereo signal to four times its rate and brings it back through two half-band stages
 * built from first-order all-pass sections. The constructor takes the coefficients and the latency
 * from JUCE, prepare sizes the buffers, and then processUp and processDown run as a pair for each
 * chunk: the first leaves its result in the second stage's buffer, the second reads that same
 * buffer. Filter states, held samples and the Thiran history carry over from call to call, so
 * chunks must come in order until reset. With SSE2 both stages share one loop; otherwise they run
 * one after the other.
 */
#include "dsp/Oversampler.h"

#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr size_t channelCount = 2;
// Each stage doubles the rate, so a host sample becomes four. JUCE takes this number as a power of
// two, not as the factor itself.
constexpr size_t twoTimesStages = 2;
// The designs below have at most 7 sections, 4 of them on the direct path.
constexpr size_t maxSections = 8;

#if CORVEL_SSE2
// A path's two channels and both its all-pass branches in one register. Lanes: left direct, right
// direct, left delayed, right delayed; the direct branch may have one section more than the delayed
// one, which runs on the low lanes alone.
struct PathLanes
{
    // In the flat arrays the direct branch's sections come first and the delayed branch's start at
    // index `direct`. With 7 coefficients, 4 of them direct, section 0 pairs alpha[0] with
    // alpha[4], while section 3 has no partner and gets zeros on its high lanes. The delayed
    // branch must not be the longer one, since the loops stop at the direct count.
    PathLanes(const float* alpha, size_t directCount, size_t count, const float* stateLeft,
              const float* stateRight) noexcept
        : direct(directCount), shared(count - directCount), sections(std::min(directCount, maxSections))
    {
        for (size_t k = 0; k < sections; ++k)
        {
            const bool both = k < shared;
            alphas[k] = _mm_setr_ps(alpha[k], alpha[k], both ? alpha[direct + k] : 0.0f,
                                    both ? alpha[direct + k] : 0.0f);
            states[k] = _mm_setr_ps(stateLeft[k], stateRight[k], both ? stateLeft[direct + k] : 0.0f,
                                    both ? stateRight[direct + k] : 0.0f);
        }
    }

    // One sample through every section of both branches.
    __m128 run(__m128 v) noexcept
    {
        for (size_t k = 0; k < shared; ++k)
        {
            const __m128 out = _mm_add_ps(_mm_mul_ps(alphas[k], v), states[k]);
            states[k] = _mm_sub_ps(v, _mm_mul_ps(alphas[k], out));
            v = out;
        }
        for (size_t k = shared; k < sections; ++k)
        {
            const __m128 out = _mm_add_ps(_mm_mul_ps(alphas[k], v), states[k]);
            states[k] = _mm_sub_ps(v, _mm_mul_ps(alphas[k], out));
            // Low lanes from this section, high lanes as they came in. The high lanes cannot just
            // run through with their zero alpha: a section with alpha 0 outputs its state, which
            // is the previous input, so the delayed branch would come out one sample late.
            v = _mm_shuffle_ps(out, v, _MM_SHUFFLE(3, 2, 1, 0));
        }
        return v;
    }

    // The lanes work on copies, so the path's own vectors are out of date until this is called
    // after the loop. Without it the next chunk would start from the old states.
    void store(float* stateLeft, float* stateRight) const noexcept
    {
        alignas(16) float lanes[4];
        for (size_t k = 0; k < sections; ++k)
        {
            _mm_store_ps(lanes, states[k]);
            stateLeft[k] = lanes[0];
            stateRight[k] = lanes[1];
            // A direct section without a partner has no slot to write back: with 7 coefficients
            // and 4 direct, k = 3 would give index 7, one past the end.
            if (k < shared)
            {
                stateLeft[direct + k] = lanes[2];
                stateRight[direct + k] = lanes[3];
            }
        }
    }

    // `direct` is the delayed branch's offset in the arrays, `shared` the number of sections run
    // on all four lanes, `sections` the number run in total. Lanes from `sections` on are neither
    // set nor read.
    size_t direct, shared, sections;
    __m128 alphas[maxSections], states[maxSections];
};

// The lanes of one stage's path, from its coefficients and its held states.
template <class Path>
PathLanes lanesOf(const Path& path) noexcept
{
    return PathLanes(path.coefficients.data(), static_cast<size_t>(path.direct), path.coefficients.size(),
                     path.state[0].data(), path.state[1].data());
}
#endif

// The framework's designs for its maximum quality, stage by stage: transition widths and stopbands.
struct StageDesign
{
    // Transition widths are normalised to the sampling rate and stopbands are in decibels, as
    // JUCE's design function takes them.
    float widthUp, stopbandUp, widthDown, stopbandDown;
};
constexpr std::array<StageDesign, twoTimesStages> designs{
    {{0.05f, -90.0f, 0.06f, -75.0f}, {0.10f, -80.0f, 0.12f, -65.0f}}};

// The all-pass coefficients in the framework's order: the direct path's, then the delayed path's
// after its leading delay.
std::vector<float> halfBandCoefficients(float width, float stopband)
{
    auto structure =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod(width, stopband);
    std::vector<float> result;
    for (int i = 0; i < structure.directPath.size(); ++i)
        result.push_back(structure.directPath.getObjectPointer(i)->coefficients[0]);
    // The skipped delay is not lost: going up, the delayed branch fills the odd output places, and
    // coming down its output is held until the next pair.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        result.push_back(structure.delayedPath.getObjectPointer(i)->coefficients[0]);
    return result;
}

// One first-order all-pass section of a path, exactly as the framework computes it.
inline float allPass(float alpha, float& state, float input) noexcept
{
    // The new state needs both the input and the finished output, hence the order. With alpha 0.5,
    // an input of 1, 0, 0 gives 0.5, 0.75, -0.375; a constant input settles at its own value, so
    // the section has unity gain there.
    const float output = alpha * input + state;
    state = input - alpha * output;
    return output;
}
} // namespace

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler()
{
    // Stage count and filter type must match those of the `uncompensated` object in
    // StereoOversampler's constructor, or the two would no longer report the same latency.
    return std::make_unique<juce::dsp::Oversampling<float>>(
        channelCount, twoTimesStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
        /* isMaxQuality */ true, /* useIntegerLatency */ true);
}

int prepareOversampler(juce::dsp::Oversampling<float>& oversampler, int largestChunk)
{
    // JUCE allocates its buffers here, so this belongs outside the audio thread. A chunk of zero
    // or less is taken as one sample.
    oversampler.initProcessing(static_cast<size_t>(std::max(1, largestChunk)));
    oversampler.reset();
    return juce::roundToInt(oversampler.getLatencyInSamples());
}

StereoOversampler::StereoOversampler()
{
    for (size_t s = 0; s < twoTimesStages; ++s)
    {
        const auto& design = designs[s];
        for (auto* path : {&stages[s].up, &stages[s].down})
        {
            path->coefficients = path == &stages[s].up
                                     ? halfBandCoefficients(design.widthUp, design.stopbandUp)
                                     : halfBandCoefficients(design.widthDown, design.stopbandDown);
            const auto count = path->coefficients.size();
            // The direct branch gets the odd section out: 7 coefficients split into 4 and 3, 6
            // into 3 and 3.
            path->direct = static_cast<int>(count - count / 2);
            // PathLanes has room for this many sections per branch and cuts off the rest.
            jassert(static_cast<size_t>(path->direct) <= maxSections);
            for (auto& state : path->state)
                state.assign(count, 0.0f);
        }
    }
    // The framework's integer latency: the stages' own latency made whole by a Thiran delay.
    juce::dsp::Oversampling<float> uncompensated(
        channelCount, twoTimesStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
        /* useIntegerLatency */ false);
    // Built only to be asked for its latency, which is known without preparing it for processing.
    const float stagesLatency = uncompensated.getLatencyInSamples();
    // What is missing to the next whole sample. A latency of 4.3 needs 0.7 and becomes 5. One of
    // 4.6 needs 0.4, which is below 0.618 and so is raised to 1.4, making 6. A latency already
    // whole gives exactly 1 here, which means no delay at all.
    fractionalDelay = 1.0f - (stagesLatency - std::floor(stagesLatency));
    if (fractionalDelay == 1.0f)
        fractionalDelay = 0.0f;
    else if (fractionalDelay < 0.618f)
        fractionalDelay += 1.0f;
    // The sum is whole but for float rounding, so rounding cannot move it to a neighbouring
    // sample.
    latency = juce::roundToInt(stagesLatency + fractionalDelay);

    // The split the framework's delay line makes of it.
    const float delay = std::clamp(fractionalDelay, 0.0f, static_cast<float>(maximumWholeDelay));
    thiranWhole = static_cast<int>(std::floor(delay));
    thiranFraction = delay - static_cast<float>(thiranWhole);
    // Moves one sample from the whole part into the fraction, keeping the all-pass coefficient
    // small. A delay of 1.4 splits into 1 and 0.4, then becomes 0 and 1.4.
    if (thiranFraction < 0.618f && thiranWhole >= 1)
    {
        thiranFraction++;
        thiranWhole--;
    }
    // A fraction of 0.7 gives 0.3 / 1.7, about 0.18; 1.4 gives -0.4 / 2.4, about -0.17. A fraction
    // of 0 gives 1, which delayFraction and processDown avoid by copying the sample instead.
    thiranAlpha = (1 - thiranFraction) / (1 + thiranFraction);
}

// Allocates, and returns a latency that was settled at construction and does not depend on the
// chunk size.
int StereoOversampler::prepare(int largestChunk)
{
    const auto chunk = static_cast<size_t>(std::max(1, largestChunk));
    // Room for each stage's output: a chunk of 64 needs 128 samples in the first stage and 256 in
    // the second. The process calls do not check n against this.
    for (size_t s = 0; s < twoTimesStages; ++s)
        for (auto& buffer : stages[s].buffer)
            buffer.assign(chunk << (s + 1), 0.0f);
    reset();
    return latency;
}

// Clears what carries over between chunks and leaves coefficients and buffer sizes alone, so it
// does not allocate.
void StereoOversampler::reset() noexcept
{
    for (auto& stage : stages)
    {
        for (auto* path : {&stage.up, &stage.down})
            for (auto& state : path->state)
                std::fill(state.begin(), state.end(), 0.0f);
        stage.downDelay.fill(0.0f);
    }
    for (auto& history : thiranHistory)
        history.fill(0.0f);
    thiranOutput.fill(0.0f);
}

// Both branches take the same input sample; the direct one gives output 2i and the delayed one
// output 2i + 1. Input and output must not overlap, since the output runs ahead of the input.
void StereoOversampler::upStage(Path& path, const float* inLeft, const float* inRight, float* outLeft,
                                float* outRight, size_t n) noexcept
{
    const float* alpha = path.coefficients.data();
    const auto direct = static_cast<size_t>(path.direct);
    const size_t count = path.coefficients.size();
    float* stateLeft = path.state[0].data();
    float* stateRight = path.state[1].data();
#if CORVEL_SSE2
    PathLanes branches(alpha, direct, count, stateLeft, stateRight);
    alignas(16) float lanes[4];
    for (size_t i = 0; i < n; ++i)
    {
        __m128 v = _mm_setr_ps(inLeft[i], inRight[i], inLeft[i], inRight[i]);
        _mm_store_ps(lanes, branches.run(v));
        outLeft[2 * i] = lanes[0];
        outRight[2 * i] = lanes[1];
        outLeft[2 * i + 1] = lanes[2];
        outRight[2 * i + 1] = lanes[3];
    }
    branches.store(stateLeft, stateRight);
#else
    for (size_t i = 0; i < n; ++i)
    {
        float l = inLeft[i], r = inRight[i];
        for (size_t k = 0; k < direct; ++k)
        {
            l = allPass(alpha[k], stateLeft[k], l);
            r = allPass(alpha[k], stateRight[k], r);
        }
        outLeft[2 * i] = l;
        outRight[2 * i] = r;
        l = inLeft[i];
        r = inRight[i];
        for (size_t k = direct; k < count; ++k)
        {
            l = allPass(alpha[k], stateLeft[k], l);
            r = allPass(alpha[k], stateRight[k], r);
        }
        outLeft[2 * i + 1] = l;
        outRight[2 * i + 1] = r;
    }
#endif
    // Clears tiny leftovers once per call, so that a decaying tail does not linger in slow
    // denormal arithmetic.
    for (auto& state : path.state)
        for (auto& x : state)
            juce::dsp::util::snapToZero(x);
}

// The reverse of upStage: of each input pair, the even sample goes through the direct branch and
// the odd one through the delayed branch. The delayed output waits in `delay` for the next pair,
// across calls too. Halving the sum of two unity-gain branches keeps a constant signal at its
// level.
void StereoOversampler::downStage(Path& path, std::array<float, 2>& delay, const float* inLeft,
                                  const float* inRight, float* outLeft, float* outRight, size_t n) noexcept
{
    const float* alpha = path.coefficients.data();
    const auto direct = static_cast<size_t>(path.direct);
    const size_t count = path.coefficients.size();
    float* stateLeft = path.state[0].data();
    float* stateRight = path.state[1].data();
    float delayLeft = delay[0], delayRight = delay[1];
#if CORVEL_SSE2
    PathLanes branches(alpha, direct, count, stateLeft, stateRight);
    alignas(16) float lanes[4];
    for (size_t i = 0; i < n; ++i)
    {
        __m128 v = _mm_setr_ps(inLeft[2 * i], inRight[2 * i], inLeft[2 * i + 1], inRight[2 * i + 1]);
        _mm_store_ps(lanes, branches.run(v));
        outLeft[i] = (delayLeft + lanes[0]) * 0.5f;
        outRight[i] = (delayRight + lanes[1]) * 0.5f;
        delayLeft = lanes[2];
        delayRight = lanes[3];
    }
    branches.store(stateLeft, stateRight);
#else
    for (size_t i = 0; i < n; ++i)
    {
        float l = inLeft[2 * i], r = inRight[2 * i];
        for (size_t k = 0; k < direct; ++k)
        {
            l = allPass(alpha[k], stateLeft[k], l);
            r = allPass(alpha[k], stateRight[k], r);
        }
        const float directLeft = l, directRight = r;
        l = inLeft[2 * i + 1];
        r = inRight[2 * i + 1];
        for (size_t k = direct; k < count; ++k)
        {
            l = allPass(alpha[k], stateLeft[k], l);
            r = allPass(alpha[k], stateRight[k], r);
        }
        outLeft[i] = (delayLeft + directLeft) * 0.5f;
        outRight[i] = (delayRight + directRight) * 0.5f;
        delayLeft = l;
        delayRight = r;
    }
#endif
    delay = {delayLeft, delayRight};
    for (auto& state : path.state)
        for (auto& x : state)
            juce::dsp::util::snapToZero(x);
}

#if CORVEL_SSE2
namespace
{
// The same clean-up as at the end of upStage and downStage, for the loops that run both stages at
// once. It must follow PathLanes::store, which would otherwise write the unsnapped values back.
void snapStates(std::array<std::vector<float>, 2>& states) noexcept
{
    for (auto& state : states)
        for (auto& x : state)
            juce::dsp::util::snapToZero(x);
}
} // namespace
#endif

// Writes 4n samples per channel into the second stage's buffer, so n must not exceed the chunk
// given to prepare. A negative n counts as zero.
void StereoOversampler::processUp(const float* left, const float* right, int n) noexcept
{
    const auto count = static_cast<size_t>(std::max(0, n));
    auto& first = stages[0];
    auto& second = stages[1];
#if CORVEL_SSE2
    // Both stages in one pass, each host sample through the first and its two outputs through the
    // second at once: the recurrences of the two stages overlap instead of running one after the other.
    auto& a = first.up;
    auto& b = second.up;
    auto firstLanes = lanesOf(a);
    auto secondLanes = lanesOf(b);
    float* outLeft = second.buffer[0].data();
    float* outRight = second.buffer[1].data();
    for (size_t i = 0; i < count; ++i)
    {
        // Lanes: left and right of the first stage's sample 2i, then of 2i + 1.
        const __m128 once = firstLanes.run(_mm_setr_ps(left[i], right[i], left[i], right[i]));
        // The second stage needs its two inputs in time order, so the run for sample 2i must come
        // before the one for 2i + 1.
        const __m128 even = secondLanes.run(_mm_movelh_ps(once, once));
        const __m128 odd = secondLanes.run(_mm_movehl_ps(once, once));
        // `even` holds output samples 4i and 4i + 1 of both channels, `odd` holds 4i + 2 and 4i +
        // 3. Lanes 0 and 2 of each are the left channel, lanes 1 and 3 the right.
        _mm_storeu_ps(outLeft + 4 * i, _mm_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(outRight + 4 * i, _mm_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1)));
    }
    firstLanes.store(a.state[0].data(), a.state[1].data());
    secondLanes.store(b.state[0].data(), b.state[1].data());
    snapStates(a.state);
    snapStates(b.state);
#else
    upStage(first.up, left, right, first.buffer[0].data(), first.buffer[1].data(), count);
    upStage(second.up, first.buffer[0].data(), first.buffer[1].data(), second.buffer[0].data(),
            second.buffer[1].data(), 2 * count);
#endif
}

// Reads 4n samples per channel from the second stage's buffer and overwrites left and right with n
// host samples, the fractional delay included.
void StereoOversampler::processDown(float* left, float* right, int n) noexcept
{
    const auto count = static_cast<size_t>(std::max(0, n));
    auto& first = stages[0];
    auto& second = stages[1];
#if CORVEL_SSE2
    // Both stages in one pass, as going up: four oversampled samples through the second stage, its
    // two outputs through the first.
    auto& a = second.down;
    auto& b = first.down;
    auto secondLanes = lanesOf(a);
    auto firstLanes = lanesOf(b);
    const float* inLeft = second.buffer[0].data();
    const float* inRight = second.buffer[1].data();
    const __m128 half = _mm_set1_ps(0.5f);
    // The delayed branch's last output, on the low lanes: (delay + direct) x 0.5 is each stage's sample.
    __m128 secondDelay = _mm_setr_ps(second.downDelay[0], second.downDelay[1], 0.0f, 0.0f);
    __m128 firstDelay = _mm_setr_ps(first.downDelay[0], first.downDelay[1], 0.0f, 0.0f);
    alignas(16) float lanes[4];
    // The Thiran delay joins the pass where its history is one sample or none (every rate here);
    // its output on the low lanes, its inputs x[n - 1] and x[n - 2] likewise.
    const bool thiranInPass = fractionalDelay > 0.0f && thiranWhole <= 1;
    const bool thiranFractional = thiranFraction != 0.0f;
    const __m128 thiranCoefficient = _mm_set1_ps(thiranAlpha);
    __m128 thiranOut = _mm_setr_ps(thiranOutput[0], thiranOutput[1], 0.0f, 0.0f);
    __m128 previous = _mm_setr_ps(thiranHistory[0][0], thiranHistory[1][0], 0.0f, 0.0f);
    __m128 beforePrevious = _mm_setr_ps(thiranHistory[0][1], thiranHistory[1][1], 0.0f, 0.0f);
    for (size_t i = 0; i < count; ++i)
    {
        const __m128 l4 = _mm_loadu_ps(inLeft + 4 * i);
        const __m128 r4 = _mm_loadu_ps(inRight + 4 * i);
        // Interleaves to left 0, right 0, left 1, right 1, which puts the pair's even sample on
        // the direct lanes and its odd one on the delayed lanes.
        const __m128 early = secondLanes.run(_mm_unpacklo_ps(l4, r4));
        const __m128 even = _mm_mul_ps(_mm_add_ps(secondDelay, early), half);
        // Must be replaced before the late pair is summed, because that pair needs the delayed
        // output of this one.
        secondDelay = _mm_movehl_ps(early, early);
        const __m128 late = secondLanes.run(_mm_unpackhi_ps(l4, r4));
        const __m128 odd = _mm_mul_ps(_mm_add_ps(secondDelay, late), half);
        secondDelay = _mm_movehl_ps(late, late);
        // Only the low lanes of `even` and `odd` hold samples; this joins them into one input pair
        // for the first stage.
        const __m128 host = firstLanes.run(_mm_movelh_ps(even, odd));
        __m128 out = _mm_mul_ps(_mm_add_ps(firstDelay, host), half);
        firstDelay = _mm_movehl_ps(host, host);
        if (thiranInPass)
        {
            // As delayFraction: y = x[n - whole - 1] + alpha (x[n - whole] - y[n - 1]).
            const __m128 newer = thiranWhole == 0 ? out : previous;
            const __m128 older = thiranWhole == 0 ? previous : beforePrevious;
            thiranOut = thiranFractional
                            ? _mm_add_ps(older, _mm_mul_ps(thiranCoefficient, _mm_sub_ps(newer, thiranOut)))
                            : newer;
            // The history takes the undelayed sample, so it is shifted before `out` becomes the
            // delayed one.
            beforePrevious = previous;
            previous = out;
            out = thiranOut;
        }
        _mm_store_ps(lanes, out);
        left[i] = lanes[0];
        right[i] = lanes[1];
    }
    if (thiranInPass)
    {
        _mm_store_ps(lanes, thiranOut);
        thiranOutput = {lanes[0], lanes[1]};
        _mm_store_ps(lanes, previous);
        thiranHistory[0][0] = lanes[0];
        thiranHistory[1][0] = lanes[1];
        // With no whole delay the second history sample is never needed, so its slot is left
        // untouched, as delayFraction leaves it.
        if (thiranWhole == 1)
        {
            _mm_store_ps(lanes, beforePrevious);
            thiranHistory[0][1] = lanes[0];
            thiranHistory[1][1] = lanes[1];
        }
    }
    secondLanes.store(a.state[0].data(), a.state[1].data());
    firstLanes.store(b.state[0].data(), b.state[1].data());
    _mm_store_ps(lanes, secondDelay);
    second.downDelay = {lanes[0], lanes[1]};
    _mm_store_ps(lanes, firstDelay);
    first.downDelay = {lanes[0], lanes[1]};
    snapStates(a.state);
    snapStates(b.state);
    // A longer history than the loop's two registers can hold is handled in a second pass over the
    // finished host samples.
    if (fractionalDelay > 0.0f && !thiranInPass)
        delayFraction(left, right, count);
#else
    downStage(second.down, second.downDelay, second.buffer[0].data(), second.buffer[1].data(),
              first.buffer[0].data(), first.buffer[1].data(), 2 * count);
    downStage(first.down, first.downDelay, first.buffer[0].data(), first.buffer[1].data(), left, right,
              count);
    if (fractionalDelay > 0.0f)
        delayFraction(left, right, count);
#endif
}

// Delays both channels in place. History index 0 is the previous input and index `whole` the one
// `whole` + 1 samples back, so the histories need `whole` + 1 places.
void StereoOversampler::delayFraction(float* left, float* right, size_t n) noexcept
{
    const auto whole = static_cast<size_t>(thiranWhole);
    auto& historyLeft = thiranHistory[0];
    auto& historyRight = thiranHistory[1];
    float outLeft = thiranOutput[0], outRight = thiranOutput[1];
    for (size_t i = 0; i < n; ++i)
    {
        const float xl = left[i], xr = right[i];
        const float newerLeft = whole == 0 ? xl : historyLeft[whole - 1];
        const float newerRight = whole == 0 ? xr : historyRight[whole - 1];
        // A delay without a fraction is a plain copy. The recurrence would have a coefficient of 1
        // here and feed its last output back at full weight, so an error in it would never die
        // away.
        if (thiranFraction == 0.0f)
        {
            outLeft = newerLeft;
            outRight = newerRight;
        }
        else
        {
            outLeft = historyLeft[whole] + thiranAlpha * (newerLeft - outLeft);
            outRight = historyRight[whole] + thiranAlpha * (newerRight - outRight);
        }
        // Shifts from the oldest place down, so each value is moved before it is overwritten, and
        // only after this sample's output has read the history.
        for (size_t k = whole; k > 0; --k)
        {
            historyLeft[k] = historyLeft[k - 1];
            historyRight[k] = historyRight[k - 1];
        }
        historyLeft[0] = xl;
        historyRight[0] = xr;
        left[i] = outLeft;
        right[i] = outRight;
    }
    // The last outputs feed the recurrence at the start of the next chunk; dropping them would put
    // a click at the seam.
    thiranOutput = {outLeft, outRight};
}

} // namespace rasmet
