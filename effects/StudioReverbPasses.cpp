// The reverb's passes over one span of a block: the pre-delay and all-passes, then the delay network.
// Within a span every read reaches back before the span's first write, so each line can be read and
// written four samples at a time; every sample keeps its own operations in their order.
#include "effects/StudioReverb.h"

#include "dsp/Simd.h"

namespace rasmet
{
namespace
{
#if CORVEL_SSE2
// b + (a - b) x fraction for four reads, a the older and b the newer of each pair.
inline __m128 interpolate(__m128 older, __m128 newer, __m128 fraction) noexcept
{
    // A fraction of 0 returns the newer value and 0.25 moves a quarter of the way to the older
    // one, so the total delay is whole + fraction samples.
    return _mm_add_ps(newer, _mm_mul_ps(_mm_sub_ps(older, newer), fraction));
}

// Channel `ch`'s reads for the four writes from `ahead` on, out of frames of two.
template <int ch>
inline __m128 readFour(const InterleavedLines<2>& line, InterleavedLines<2>::Tap t, int ahead) noexcept
{
    // Masking replaces the modulo, which needs a capacity that is a power of two; it also brings a
    // negative index back into the ring.
    const int mask = line.capacity() - 1;
    const int older = (line.writePosition() + ahead - t.whole - 1) & mask;
    const float* frames = line.data() + 2 * older;
    float wrapped[10];
    // Four interpolated reads need five consecutive frames. Near the ring's end they are copied
    // out in order first: with 16 frames and `older` at 13, the copy takes frames 13, 14, 15, 0
    // and 1.
    if (older + 4 > mask)
    {
        for (int j = 0; j < 5; ++j)
        {
            const float* frame = line.data() + 2 * ((older + j) & mask);
            wrapped[2 * j] = frame[0];
            wrapped[2 * j + 1] = frame[1];
        }
        frames = wrapped;
    }
    // Frames alternate left and right, so the shuffle keeps the even floats for channel 0 and the
    // odd ones for channel 1. `a` gets frames 0 to 3 and `b`, loaded one frame later, gets 1 to 4.
    constexpr int pick = ch == 0 ? _MM_SHUFFLE(2, 0, 2, 0) : _MM_SHUFFLE(3, 1, 3, 1);
    const __m128 a = _mm_shuffle_ps(_mm_loadu_ps(frames), _mm_loadu_ps(frames + 4), pick);
    const __m128 b = _mm_shuffle_ps(_mm_loadu_ps(frames + 2), _mm_loadu_ps(frames + 6), pick);
    return interpolate(a, b, _mm_set1_ps(t.fraction));
}

// Four frames of two from `ahead` on.
inline void writeFour(InterleavedLines<2>& line, int ahead, __m128 left, __m128 right) noexcept
{
    // Interleaves the two channels back into frames. The write position stays put; the caller
    // steps it once the whole span is done.
    const int mask = line.capacity() - 1;
    const int first = (line.writePosition() + ahead) & mask;
    const __m128 low = _mm_unpacklo_ps(left, right);
    const __m128 high = _mm_unpackhi_ps(left, right);
    // Four frames that fit before the ring's end go out in two stores; otherwise each frame is
    // masked on its own.
    if (first + 3 <= mask)
    {
        _mm_storeu_ps(line.data() + 2 * first, low);
        _mm_storeu_ps(line.data() + 2 * first + 4, high);
        return;
    }
    alignas(16) float frames[8];
    _mm_store_ps(frames, low);
    _mm_store_ps(frames + 4, high);
    for (int j = 0; j < 4; ++j)
    {
        float* frame = line.data() + 2 * ((first + j) & mask);
        frame[0] = frames[2 * j];
        frame[1] = frames[2 * j + 1];
    }
}

// Line `k`'s reads for four writes, the older of the first pair at frame `older`.
template <int N>
inline __m128 readLineFour(const float* store, int mask, int older, int k, __m128 fraction) noexcept
{
    // One line's values lie N floats apart, so the five are gathered singly. `older` may arrive
    // negative or past the end, since every index is masked here.
    float v[5];
    for (int j = 0; j < 5; ++j)
        v[j] = store[N * ((older + j) & mask) + k];
    const __m128 a = _mm_setr_ps(v[0], v[1], v[2], v[3]);
    // Builds the newer values from the older: v4 replaces v0, and the rotation turns v4 v1 v2 v3
    // into v1 v2 v3 v4.
    const __m128 shifted = _mm_move_ss(a, _mm_set_ss(v[4]));
    const __m128 b = _mm_shuffle_ps(shifted, shifted, _MM_SHUFFLE(0, 3, 2, 1));
    return interpolate(a, b, fraction);
}
#endif
} // namespace

// Runs groups of four first, then the remaining samples one by one from where they stopped. Both
// address the lines by their offset from `from`, so the write positions must not move until the
// end.
void StudioReverb::diffuse(const ChunkControls& controls, const float* left, const float* right, int from,
                           int to) noexcept
{
    Block& b = block;
    int s = from;
#if CORVEL_SSE2
    // The pre-delay's tap is the only one here that can change per sample; the all-pass taps are
    // set in prepare.
    if (controls.preDelayStill)
        s = diffuseInFours(controls, left, right, from, to);
#endif
    for (; s < to; ++s)
    {
        const auto i = static_cast<size_t>(s);
        const int ahead = s - from;
        const StereoLines::Tap t = controls.preDelayStill ? controls.preTap : b.preTaps[i];
        const bool delayed = controls.preDelayStill ? controls.preDelayed : b.preDelayed[i];
        std::array<float, 2> x{delayed ? preDelay.readAfter(0, t, ahead) : left[s],
                               delayed ? preDelay.readAfter(1, t, ahead) : right[s]};
        float* input = preDelay.frameAfter(ahead);
        input[0] = left[s];
        input[1] = right[s];

        // Two Schroeder all-passes per channel, then the diffusion amount against the pre-delayed input.
        const std::array<float, 2> v = x;
        for (size_t k = 0; k < diffusers.size(); ++k)
        {
            float* written = diffusers[k].frameAfter(ahead);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                // The output is the delayed value minus 0.6 of the input, and the line stores the
                // input plus 0.6 of that output. For an impulse of 1 into an empty line, -0.6
                // comes out at once and 0.64 is stored to emerge after the delay. Equal gains in
                // both places keep all frequencies at the same level.
                const float y = diffusers[k].readAfter(static_cast<int>(ch), diffuserTaps[k][ch], ahead) -
                                diffuserGain * x[ch];
                written[ch] = x[ch] + diffuserGain * y;
                // The first stage's output becomes the second stage's input, so the stages run in
                // series.
                x[ch] = y;
            }
        }
        for (size_t ch = 0; ch < 2; ++ch)
            b.x[ch][i] = v[ch] + (x[ch] - v[ch]) * b.amount[i];
    }
    // Steps by the full span, covering samples from both loops. Stepping sooner would shift every
    // later read and write, which already add `ahead`.
    preDelay.step(to - from);
    for (auto& d : diffusers)
        d.step(to - from);
}

// Requires a still pre-delay, as one tap serves the whole span. Returns the first sample not done:
// a span of 30 from 0 returns 28 and leaves two for diffuse's own loop. Without SSE2 it returns
// `from`, leaving everything.
int StudioReverb::diffuseInFours(const ChunkControls& controls, const float* left, const float* right,
                                 int from, int to) noexcept
{
#if CORVEL_SSE2
    Block& b = block;
    const StereoLines::Tap t = controls.preTap;
    const bool delayed = controls.preDelayed;
    const __m128 g = _mm_set1_ps(diffuserGain);
    int s = from;
    for (; s + 4 <= to; s += 4)
    {
        const int ahead = s - from;
        const __m128 inLeft = _mm_loadu_ps(left + s);
        const __m128 inRight = _mm_loadu_ps(right + s);
        // All four reads happen before the four writes. That equals working sample by sample
        // because no read in a span reaches a frame the span writes; a pre-delay under four
        // samples gives spans too short to enter this loop.
        __m128 xLeft = delayed ? readFour<0>(preDelay, t, ahead) : inLeft;
        __m128 xRight = delayed ? readFour<1>(preDelay, t, ahead) : inRight;
        writeFour(preDelay, ahead, inLeft, inRight);

        const __m128 vLeft = xLeft;
        const __m128 vRight = xRight;
        for (size_t k = 0; k < diffusers.size(); ++k)
        {
            auto& line = diffusers[k];
            const __m128 yLeft =
                _mm_sub_ps(readFour<0>(line, diffuserTaps[k][0], ahead), _mm_mul_ps(g, xLeft));
            const __m128 yRight =
                _mm_sub_ps(readFour<1>(line, diffuserTaps[k][1], ahead), _mm_mul_ps(g, xRight));
            writeFour(line, ahead, _mm_add_ps(xLeft, _mm_mul_ps(g, yLeft)),
                      _mm_add_ps(xRight, _mm_mul_ps(g, yRight)));
            xLeft = yLeft;
            xRight = yRight;
        }
        const __m128 amount = _mm_loadu_ps(b.amount.data() + s);
        _mm_storeu_ps(b.x[0].data() + s, _mm_add_ps(vLeft, _mm_mul_ps(_mm_sub_ps(xLeft, vLeft), amount)));
        _mm_storeu_ps(b.x[1].data() + s, _mm_add_ps(vRight, _mm_mul_ps(_mm_sub_ps(xRight, vRight), amount)));
    }
    return s;
#else
    (void)controls;
    (void)left;
    (void)right;
    (void)to;
    return from;
#endif
}

// Each sample reads the eight lines, damps them, mixes them through their sum and writes them back
// with new input. The damping states go through `d`, which the group pass advances and the
// single-sample loop continues, before they return to the member.
void StudioReverb::runNetwork(const ChunkControls& controls, const float* dampingLane, int from,
                              int to) noexcept
{
    Block& b = block;
    // The states in locals for the span, off the members' memory on the recurrences' paths.
    auto d = damped;
    int s = from;
    // Both must be still, because the group pass takes one tap and one gain per line. Damping may
    // move, as it is read per sample there too.
    if (controls.lengthsStill && controls.gainsStill)
        s = runNetworkInFours(controls, dampingLane, from, to, d);
    for (; s < to; ++s)
    {
        const auto i = static_cast<size_t>(s);
        const int ahead = s - from;
        const auto& taps = controls.lengthsStill ? controls.taps : b.lineTaps[i];
        const auto& gain = controls.gainsStill ? controls.gain : b.lineGains[i];
        const float inLeft = b.x[0][i];
        const float inRight = b.x[1][i];
        const float ad = dampingLane[s];
        float* written = lines.frameAfter(ahead);
#if CORVEL_SSE2
        // The eight lines in two registers: the same operations lane by lane, the sum in line order.
        alignas(16) float delayed[lineCount];
        for (size_t k = 0; k < lineCount; ++k)
            delayed[k] = lines.readAfter(static_cast<int>(k), taps[k], ahead);
        // A one-pole low-pass inside the loop: damping 0 passes the delayed value, and larger
        // values hold more of the previous state, so highs fade faster on each trip.
        const __m128 keep = _mm_set1_ps(1.0f - ad);
        const __m128 pull = _mm_set1_ps(ad);
        const __m128 d0 =
            _mm_add_ps(_mm_mul_ps(_mm_load_ps(delayed), keep), _mm_mul_ps(pull, _mm_loadu_ps(d.data())));
        const __m128 d1 = _mm_add_ps(_mm_mul_ps(_mm_load_ps(delayed + 4), keep),
                                     _mm_mul_ps(pull, _mm_loadu_ps(d.data() + 4)));
        _mm_storeu_ps(d.data(), d0);
        _mm_storeu_ps(d.data() + 4, d1);
        // Added serially in line order, as the other two variants do, so that rounding agrees
        // between them.
        float sum = 0.0f;
        for (size_t k = 0; k < lineCount; ++k)
            sum += d[k];
        // A quarter of the sum minus the line's own value spreads energy over eight lines without
        // changing it. With 1 in one line and 0 elsewhere, that line gets -0.75 and the others
        // 0.25: 0.5625 + 7 x 0.0625 = 1. The loss therefore comes from gains and damping. Another
        // line count would need the factor 2 / count.
        const __m128 quarter = _mm_set1_ps(sum / 4.0f);
        // Left feeds the even lines and right the odd ones, after the feedback gain has been
        // applied.
        const __m128 fed =
            _mm_setr_ps(injection * inLeft, injection * inRight, injection * inLeft, injection * inRight);
        _mm_storeu_ps(written,
                      _mm_add_ps(_mm_mul_ps(_mm_sub_ps(quarter, d0), _mm_loadu_ps(gain.data())), fed));
        _mm_storeu_ps(written + 4,
                      _mm_add_ps(_mm_mul_ps(_mm_sub_ps(quarter, d1), _mm_loadu_ps(gain.data() + 4)), fed));
#else
        float sum = 0.0f;
        for (size_t k = 0; k < lineCount; ++k)
        {
            d[k] = lines.readAfter(static_cast<int>(k), taps[k], ahead) * (1.0f - ad) + ad * d[k];
            sum += d[k];
        }
        for (size_t k = 0; k < lineCount; ++k)
            written[k] = (sum / 4.0f - d[k]) * gain[k] + injection * (k % 2 == 0 ? inLeft : inRight);
#endif
        // Left sums even lines and right odd ones, so one channel's input reaches the other side
        // only after a trip through the shared sum.
        b.out[0][i] = (d[0] + d[2] - d[4] + d[6]) / 2.0f;
        b.out[1][i] = (d[1] - d[3] + d[5] + d[7]) / 2.0f;
    }
    lines.step(to - from);
    damped = d;
}

// Takes the damping states in `d` and leaves them as of the last sample done, ready for the
// caller's loop. It does not step the lines; the caller does so for the full span.
int StudioReverb::runNetworkInFours(const ChunkControls& controls, const float* dampingLane, int from, int to,
                                    std::array<float, lineCount>& d) noexcept
{
#if CORVEL_SSE2
    Block& b = block;
    float* store = lines.data();
    const int mask = lines.capacity() - 1;
    const int position = lines.writePosition();
    __m128 fraction[lineCount];
    __m128 gain[lineCount];
    for (size_t k = 0; k < lineCount; ++k)
    {
        fraction[k] = _mm_set1_ps(controls.taps[k].fraction);
        gain[k] = _mm_set1_ps(controls.gain[k]);
    }
    const __m128 fed = _mm_set1_ps(injection);
    const __m128 quarterOf = _mm_set1_ps(0.25f); // exact: the same as dividing by four
    const __m128 halfOf = _mm_set1_ps(0.5f);
    __m128 dLow = _mm_loadu_ps(d.data());
    __m128 dHigh = _mm_loadu_ps(d.data() + 4);
    int s = from;
    for (; s + 4 <= to; s += 4)
    {
        const int ahead = s - from;
        // Line by line, four samples side by side.
        __m128 line[lineCount];
        // Vectorising across time works for the reads, as they all lie before the span. The
        // damping needs the previous sample's state, so it cannot be done this way.
        for (size_t k = 0; k < lineCount; ++k)
            line[k] = readLineFour<lineCount>(store, mask, position + ahead - controls.taps[k].whole - 1,
                                              static_cast<int>(k), fraction[k]);
        // Sample by sample, the lines side by side, for the damping's recurrence; then back.
        _MM_TRANSPOSE4_PS(line[0], line[1], line[2], line[3]);
        _MM_TRANSPOSE4_PS(line[4], line[5], line[6], line[7]);
        for (size_t j = 0; j < 4; ++j)
        {
            const float ad = dampingLane[s + static_cast<int>(j)];
            const __m128 keep = _mm_set1_ps(1.0f - ad);
            const __m128 pull = _mm_set1_ps(ad);
            dLow = _mm_add_ps(_mm_mul_ps(line[j], keep), _mm_mul_ps(pull, dLow));
            dHigh = _mm_add_ps(_mm_mul_ps(line[4 + j], keep), _mm_mul_ps(pull, dHigh));
            // The damped values replace the delayed ones, so the sum, feedback and outputs below
            // all use the damped signal.
            line[j] = dLow;
            line[4 + j] = dHigh;
        }
        // Returns to one register per line, which lets the sum and the feedback handle four
        // samples at once.
        _MM_TRANSPOSE4_PS(line[0], line[1], line[2], line[3]);
        _MM_TRANSPOSE4_PS(line[4], line[5], line[6], line[7]);

        __m128 sum = _mm_setzero_ps();
        for (size_t k = 0; k < lineCount; ++k)
            sum = _mm_add_ps(sum, line[k]);
        const __m128 quarter = _mm_mul_ps(sum, quarterOf);
        const __m128 fedLeft = _mm_mul_ps(fed, _mm_loadu_ps(b.x[0].data() + s));
        const __m128 fedRight = _mm_mul_ps(fed, _mm_loadu_ps(b.x[1].data() + s));
        __m128 written[lineCount];
        for (size_t k = 0; k < lineCount; ++k)
            written[k] = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(quarter, line[k]), gain[k]),
                                    k % 2 == 0 ? fedLeft : fedRight);
        // Turns the results into frames again: written[j] and written[4 + j] together make the
        // eight floats of sample j.
        _MM_TRANSPOSE4_PS(written[0], written[1], written[2], written[3]);
        _MM_TRANSPOSE4_PS(written[4], written[5], written[6], written[7]);
        for (size_t j = 0; j < 4; ++j)
        {
            // The mask applies to whole frames, so the ring's end can fall between two frames but
            // not inside one.
            float* frame = store + lineCount * ((position + ahead + static_cast<int>(j)) & mask);
            _mm_storeu_ps(frame, written[j]);
            _mm_storeu_ps(frame + 4, written[4 + j]);
        }

        // The additions keep the single-sample loop's order, and halving by multiplication is
        // exact, so both give the same output.
        const __m128 outLeft = _mm_add_ps(_mm_sub_ps(_mm_add_ps(line[0], line[2]), line[4]), line[6]);
        const __m128 outRight = _mm_add_ps(_mm_add_ps(_mm_sub_ps(line[1], line[3]), line[5]), line[7]);
        _mm_storeu_ps(b.out[0].data() + s, _mm_mul_ps(outLeft, halfOf));
        _mm_storeu_ps(b.out[1].data() + s, _mm_mul_ps(outRight, halfOf));
    }
    _mm_storeu_ps(d.data(), dLow);
    _mm_storeu_ps(d.data() + 4, dHigh);
    return s;
#else
    (void)controls;
    (void)dampingLane;
    (void)to;
    (void)d;
    return from;
#endif
}

} // namespace rasmet
