/*
 * Takes a stereo block of oversampled samples in place through a DC blocker and tone stack, the
 * waveshapers, the type blend and the cabinet. process works on local copies of the two channel
 * states, hands them by reference from stage to stage and stores them back on both of its exits.
 * When a block needs neither crunch nor lead, the tone stack's output goes into a ring instead of
 * through the pre-shaper, and the next block that needs the pre-shaper replays the ring before its
 * own samples. isClear applies the same replay rules, so a change to the catch-up must be made in
 * both.
 */
#include "effects/AmpChannel.h"

#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rasmet
{
namespace
{
// The shapers over whole runs, in a baseline build and, where the processor has them, a build on
// 256-bit vectors; both give the same bits.
enum class Shaper
{
    clean,
    pre,
    crunch,
    lead
};

// The shaper is a template argument so that the choice is made at compile time and the loop body
// holds a single call. in and out may be the same array, as for the lead shaper: element i depends
// on element i alone.
template <Shaper shaper>
CORVEL_ALWAYS_INLINE void shapeRun(const float* in, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
    {
        if constexpr (shaper == Shaper::clean)
            out[i] = ampShapers::clean(in[i]);
        else if constexpr (shaper == Shaper::pre)
            out[i] = ampShapers::preShaper(in[i]);
        else if constexpr (shaper == Shaper::crunch)
            out[i] = ampShapers::crunch(in[i]);
        else
            out[i] = ampShapers::lead(in[i]);
    }
}

template <Shaper shaper>
void shape(const float* in, float* out, std::size_t n) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { shapeRun<shaper>(in, out, n); });
}
} // namespace

// Each pole is exp(-2 pi f / rate), so it lies nearer 1 the lower the cutoff: at 96000 Hz, 240 Hz
// gives exp(-0.0157) = 0.984 and 6000 Hz gives exp(-0.393) = 0.675. The filters use 1 - pole as
// input gain, which makes their gain 1 at DC.
AmpCoefficients AmpCoefficients::at(double oversampledRate) noexcept
{
    const auto pole = [oversampledRate](double f)
    { return static_cast<float>(std::exp(-6.283185307179586 * f / oversampledRate)); };
    AmpCoefficients k;
    k.toneLow = pole(240.0);
    k.toneHigh = pole(2200.0);
    k.preShaper = pole(6000.0);
    k.cabinetLow = pole(85.0);
    k.cabinetHigh = pole(4200.0);
    return k;
}

bool AmpChannels::isClear() const noexcept
{
    // preShaped is left out of this test because it is out of date while samples are waiting in
    // the ring; it is judged below.
    for (const auto& s : states)
        if (s.dcIn != 0.0f || s.dcOut != 0.0f || s.lowBand != 0.0f || s.lowMidBand != 0.0f ||
            s.cabinetRumble != 0.0f || s.cabinetBand != 0.0f)
            return false;
    const bool startsFromZero = states[0].preShaped == 0.0f && states[1].preShaped == 0.0f;
    if (skipped == 0)
        return startsFromZero;
    // The pre-shaper of zero is exactly zero: a catch-up over zeros from zero gives zero.
    const int count = std::min(skipped, historyLength);
    // Walks back from the newest sample. The mask also wraps negative positions: with historyWrite
    // at 0 the newest sample is at -1 & 255 = 255.
    for (const auto& channel : history)
        for (int i = 0; i < count; ++i)
            if (channel[static_cast<std::size_t>((historyWrite - 1 - i) & (historyLength - 1))] != 0.0f)
                return false;
    // Past historyLength the catch-up starts from zero and ignores the stored preShaped, so a
    // nonzero old value no longer counts.
    return skipped > historyLength || startsFromZero;
}

#if CORVEL_SSE2
namespace
{
// Left and right in the two low lanes of one register: the same operations on each, so the same bits
// as one channel at a time.
inline __m128 pairOf(float left, float right) noexcept
{
    return _mm_unpacklo_ps(_mm_set_ss(left), _mm_set_ss(right));
}

// Lanes 2 and 3 are filled with zeros by pairOf and are not stored here.
inline void storePair(__m128 v, float* left, float* right) noexcept
{
    _mm_store_ss(left, v);
    _mm_store_ss(right, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
}
} // namespace
#endif

// Two one-pole low-passes split the DC-blocked signal c into bass = low, mid = lowMid - low and
// treble = c - lowMid. The three add up to c, so with equal band gains the stack is flat. The
// output goes to stack with the right channel starting at n, the layout that cabinet and
// keepHistory expect.
template <bool held>
void AmpChannels::toneStack(const float* left, const float* right, float* stack, std::size_t n,
                            const AmpCoefficients& k, const AmpControlBlock& u, State& a, State& b) noexcept
{
    // Held controls come from registers instead of their rows; the arithmetic is the same.
#if CORVEL_SSE2
    const __m128 blocker = _mm_set1_ps(0.99965f);
    const __m128 lowPole = _mm_set1_ps(k.toneLow), lowRest = _mm_set1_ps(1.0f - k.toneLow);
    const __m128 highPole = _mm_set1_ps(k.toneHigh), highRest = _mm_set1_ps(1.0f - k.toneHigh);
    __m128 dcIn = pairOf(a.dcIn, b.dcIn), dcOut = pairOf(a.dcOut, b.dcOut);
    __m128 low = pairOf(a.lowBand, b.lowBand), lowMid = pairOf(a.lowMidBand, b.lowMidBand);
    // With held false these first values are replaced at every sample below.
    __m128 gain = _mm_set1_ps(u.gain[0]), bass = _mm_set1_ps(u.bass[0]);
    __m128 mid = _mm_set1_ps(u.mid[0]), treble = _mm_set1_ps(u.treble[0]);
    for (std::size_t j = 0; j < n; ++j)
    {
        if (!held)
        {
            gain = _mm_set1_ps(u.gain[j]);
            bass = _mm_set1_ps(u.bass[j]);
            mid = _mm_set1_ps(u.mid[j]);
            treble = _mm_set1_ps(u.treble[j]);
        }
        const __m128 x = pairOf(left[j], right[j]);
        // The blocker needs the previous input, so dcIn may be overwritten only after this line.
        dcOut = _mm_add_ps(_mm_sub_ps(x, dcIn), _mm_mul_ps(blocker, dcOut));
        dcIn = x;
        low = _mm_add_ps(_mm_mul_ps(lowPole, low), _mm_mul_ps(lowRest, dcOut));
        lowMid = _mm_add_ps(_mm_mul_ps(highPole, lowMid), _mm_mul_ps(highRest, dcOut));
        const __m128 bands =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(bass, low), _mm_mul_ps(mid, _mm_sub_ps(lowMid, low))),
                       _mm_mul_ps(treble, _mm_sub_ps(dcOut, lowMid)));
        storePair(_mm_mul_ps(gain, bands), stack + j, stack + n + j);
    }
    float in[4], out[4], lows[4], lowMids[4];
    _mm_storeu_ps(in, dcIn);
    _mm_storeu_ps(out, dcOut);
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(lowMids, lowMid);
    a.dcIn = in[0];
    b.dcIn = in[1];
    a.dcOut = out[0];
    b.dcOut = out[1];
    a.lowBand = lows[0];
    b.lowBand = lows[1];
    a.lowMidBand = lowMids[0];
    b.lowMidBand = lowMids[1];
#else
    // The operations follow the register version term by term and in the same order; keep the two
    // in step when changing either.
    const float gain0 = u.gain[0], bass0 = u.bass[0], mid0 = u.mid[0], treble0 = u.treble[0];
    for (std::size_t j = 0; j < n; ++j)
    {
        const float gain = held ? gain0 : u.gain[j];
        const float bass = held ? bass0 : u.bass[j];
        const float mid = held ? mid0 : u.mid[j];
        const float treble = held ? treble0 : u.treble[j];
        a.dcOut = left[j] - a.dcIn + 0.99965f * a.dcOut;
        b.dcOut = right[j] - b.dcIn + 0.99965f * b.dcOut;
        a.dcIn = left[j];
        b.dcIn = right[j];
        const float ca = a.dcOut, cb = b.dcOut;
        a.lowBand = k.toneLow * a.lowBand + (1.0f - k.toneLow) * ca;
        b.lowBand = k.toneLow * b.lowBand + (1.0f - k.toneLow) * cb;
        a.lowMidBand = k.toneHigh * a.lowMidBand + (1.0f - k.toneHigh) * ca;
        b.lowMidBand = k.toneHigh * b.lowMidBand + (1.0f - k.toneHigh) * cb;
        stack[j] =
            gain * (bass * a.lowBand + mid * (a.lowMidBand - a.lowBand) + treble * (ca - a.lowMidBand));
        stack[n + j] =
            gain * (bass * b.lowBand + mid * (b.lowMidBand - b.lowBand) + treble * (cb - b.lowMidBand));
    }
#endif
}

// rumble is a low-pass of the input, and subtracting it leaves a high-pass that band then smooths,
// so together they pass a band. rumble must be updated before band uses it. Both filters run even
// where the cabinet amount is 0, so their states are current when it rises.
void AmpChannels::cabinet(const float* blended, std::size_t n, float* left, float* right,
                          const AmpCoefficients& k, const AmpControlBlock& u, State& a, State& b) noexcept
{
#if CORVEL_SSE2
    const __m128 lowPole = _mm_set1_ps(k.cabinetLow), lowRest = _mm_set1_ps(1.0f - k.cabinetLow);
    const __m128 highPole = _mm_set1_ps(k.cabinetHigh), highRest = _mm_set1_ps(1.0f - k.cabinetHigh);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 rumble = pairOf(a.cabinetRumble, b.cabinetRumble), band = pairOf(a.cabinetBand, b.cabinetBand);
    for (std::size_t j = 0; j < n; ++j)
    {
        const __m128 p = pairOf(blended[j], blended[n + j]);
        const __m128 amount = _mm_set1_ps(u.cabinet[j]);
        rumble = _mm_add_ps(_mm_mul_ps(lowPole, rumble), _mm_mul_ps(lowRest, p));
        band = _mm_add_ps(_mm_mul_ps(highPole, band), _mm_mul_ps(highRest, _mm_sub_ps(p, rumble)));
        // With amount 0.25, band 0.4 and p 1 the mix is 0.25 * 0.4 + 0.75 * 1 = 0.85, before the
        // level.
        const __m128 mix = _mm_add_ps(_mm_mul_ps(amount, band), _mm_mul_ps(_mm_sub_ps(one, amount), p));
        storePair(_mm_mul_ps(_mm_set1_ps(u.level[j]), mix), left + j, right + j);
    }
    float rumbles[4], bands[4];
    _mm_storeu_ps(rumbles, rumble);
    _mm_storeu_ps(bands, band);
    a.cabinetRumble = rumbles[0];
    b.cabinetRumble = rumbles[1];
    a.cabinetBand = bands[0];
    b.cabinetBand = bands[1];
#else
    const auto channel = [&](const float* p, std::size_t j, float& rumble, float& band) noexcept
    {
        rumble = k.cabinetLow * rumble + (1.0f - k.cabinetLow) * p[j];
        band = k.cabinetHigh * band + (1.0f - k.cabinetHigh) * (p[j] - rumble);
        return u.level[j] * (u.cabinet[j] * band + (1.0f - u.cabinet[j]) * p[j]);
    };
    for (std::size_t j = 0; j < n; ++j)
    {
        left[j] = channel(blended, j, a.cabinetRumble, a.cabinetBand);
        right[j] = channel(blended + n, j, b.cabinetRumble, b.cabinetBand);
    }
#endif
}

void AmpChannels::keepHistory(const float* stack, std::size_t n) noexcept
{
    for (std::size_t j = 0; j < n; ++j)
    {
        const auto at = static_cast<std::size_t>((historyWrite + static_cast<int>(j)) & (historyLength - 1));
        history[0][at] = stack[j];
        history[1][at] = stack[n + j];
    }
    historyWrite = (historyWrite + static_cast<int>(n)) & (historyLength - 1);
    // The count stops at historyLength + 1, which means that some skipped samples have left the
    // ring: 240 + 64 gives 257, not 304. The cap also keeps the counter from overflowing during a
    // long clean passage.
    skipped = std::min(skipped + static_cast<int>(n), historyLength + 1);
}

// Replays the kept samples oldest first, since the low-pass depends on their order, and leaves
// preShaped as of the last one. Resetting skipped keeps them from being replayed twice.
void AmpChannels::catchUpPreShaper(const AmpCoefficients& k, State& a, State& b) noexcept
{
    const int count = std::min(skipped, historyLength);
    float pa = skipped <= historyLength ? a.preShaped : 0.0f;
    float pb = skipped <= historyLength ? b.preShaped : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // With historyWrite 10 and 64 samples waiting, the first is at -54 & 255 = 202 and the
        // last, after wrapping, at 9.
        const auto at = static_cast<std::size_t>((historyWrite - count + i) & (historyLength - 1));
        pa = k.preShaper * pa + (1.0f - k.preShaper) * ampShapers::preShaper(history[0][at]);
        pb = k.preShaper * pb + (1.0f - k.preShaper) * ampShapers::preShaper(history[1][at]);
    }
    a.preShaped = pa;
    b.preShaped = pb;
    skipped = 0;
}

// A count above AmpControlBlock::size is clamped, which leaves the samples beyond it untouched, so
// callers must split longer runs.
void AmpChannels::process(float* left, float* right, int count, const AmpCoefficients& k,
                          const AmpControlBlock& u, bool everySample) noexcept
{
    // The ring masks work only for a power of two, and a ring shorter than a block would be
    // overwritten within one keepHistory call.
    static_assert((historyLength & (historyLength - 1)) == 0 && historyLength >= AmpControlBlock::size);
    constexpr auto capacity = static_cast<std::size_t>(2 * AmpControlBlock::size);
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, AmpControlBlock::size));
    const std::size_t both = 2 * n;
    // Left in [0, n), right in [n, 2n): the shaper loops run over both at once. Every element that
    // is read is written first, so the rows need no clearing.
    float stack[capacity], cleanOut[capacity], shaped[capacity], crunchOut[capacity];
    // The filter states live in locals for the block: as members they could alias the samples, so
    // every sample would store and reload them on the recurrence's critical path.
    State a = states[0], b = states[1];

    if (u.held)
        toneStack<true>(left, right, stack, n, k, u, a, b);
    else
        toneStack<false>(left, right, stack, n, k, u, a, b);

    // The row is filled even when the shaper is skipped: blend multiplies it by a zero weight, and
    // zero times a stray NaN or infinity would be NaN.
    if (u.clean)
        shape<Shaper::clean>(stack, cleanOut, both);
    else
        std::fill_n(cleanOut, both, 0.0f);

    if (!(u.crunch || u.lead || everySample))
    {
        keepHistory(stack, n);
        // The type is at most 1 throughout, so the blend weights of crunch and lead are zero and
        // the blend comes to the clean output plus zero.
        for (std::size_t i = 0; i < both; ++i)
            shaped[i] = cleanOut[i] + 0.0f;
        cabinet(shaped, n, left, right, k, u, a, b);
        states[0] = a;
        states[1] = b;
        return;
    }

    // preShaped must be brought up to the sample before this block first. This path does not write
    // the ring; skipped is 0 from here on, so a later catch-up covers only samples kept after this
    // block.
    if (skipped > 0)
        catchUpPreShaper(k, a, b);
    shape<Shaper::pre>(stack, shaped, both);
    // The low-pass needs its own previous output, so it stays out of the shaper loop, which has no
    // such dependency.
    for (std::size_t j = 0; j < n; ++j)
    {
        a.preShaped = k.preShaper * a.preShaped + (1.0f - k.preShaper) * shaped[j];
        b.preShaped = k.preShaper * b.preShaped + (1.0f - k.preShaper) * shaped[n + j];
        shaped[j] = a.preShaped;
        shaped[n + j] = b.preShaped;
    }
    // Crunch must read the low-passed samples before lead overwrites them.
    if (u.crunch)
        shape<Shaper::crunch>(shaped, crunchOut, both);
    else
        std::fill_n(crunchOut, both, 0.0f);
    // The lead shaper's output takes the place of its input.
    if (u.lead)
        shape<Shaper::lead>(shaped, shaped, both);
    else
        std::fill_n(shaped, both, 0.0f);

    // Type blend and cabinet.
    for (std::size_t j = 0; j < n; ++j)
    {
        // At type 2.25 the clean weight is 0, crunch gets 0.75 and lead 0.25. The tone stack's
        // output is no longer needed, so its row takes the blend.
        stack[j] = ampShapers::blend(u.type[j], cleanOut[j], crunchOut[j], shaped[j]);
        stack[n + j] = ampShapers::blend(u.type[j], cleanOut[n + j], crunchOut[n + j], shaped[n + j]);
    }
    cabinet(stack, n, left, right, k, u, a, b);

    states[0] = a;
    states[1] = b;
}

} // namespace rasmet
