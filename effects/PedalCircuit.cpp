/*
 * Turns a stereo signal into one of four pedal sounds, in batches of at most 64 samples. For each
 * batch the chosen model lifts both channels' filter states into locals, makes its passes over
 * scratch rows with the diode solver between them, and puts the states back for the next batch.
 * Rate and model fix most filter coefficients in prepare, while drive and tone set gains,
 * resistances and, for model 2, two more coefficients. prepare has to run before process, since
 * the stage coefficients start at zero.
 */
#include "effects/PedalCircuit.h"

#include "dsp/FastMath.h"
#include "dsp/Simd.h"
#include "effects/DiodeClipper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace rasmet
{
namespace
{
constexpr double twoPi = 6.283185307179586;
// Limit in both directions for the amplified signal in distortion and rodent, applied ahead of a
// low-pass.
constexpr float opAmpRail = 4.2f;
// What the booster's curve yields at zero input, about 0.119; subtracting it brings the resting
// output back to zero.
const float boosterBias = fastTanh(0.12f);

// Both channels' values of one stage, side by side: in one SSE2 register's low lanes where there is
// one, as two floats elsewhere. Every lane does the scalar arithmetic, so the results are the same.
#if CORVEL_SSE2
struct Pair
{
    __m128 v;
};
inline Pair pair(float left, float right) noexcept
{
    // _mm_setr_ps takes the lowest lane first, so left is lane 0 and right lane 1, the order the
    // other helpers count on.
    return {_mm_setr_ps(left, right, 0.0f, 0.0f)};
}
inline Pair both(float x) noexcept
{
    return {_mm_set1_ps(x)};
}
inline Pair operator+(Pair a, Pair b) noexcept
{
    return {_mm_add_ps(a.v, b.v)};
}
inline Pair operator-(Pair a, Pair b) noexcept
{
    return {_mm_sub_ps(a.v, b.v)};
}
inline Pair operator*(Pair a, Pair b) noexcept
{
    return {_mm_mul_ps(a.v, b.v)};
}
inline float leftOf(Pair p) noexcept
{
    return _mm_cvtss_f32(p.v);
}
inline float rightOf(Pair p) noexcept
{
    return _mm_cvtss_f32(_mm_shuffle_ps(p.v, p.v, 1));
}
inline Pair loadPair(const float* left, const float* right) noexcept
{
    // Interleaving the low lanes gives left, right, 0, 0. The single-value loads ask for no
    // 16-byte alignment, so any sample offset will do.
    return {_mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right))};
}
inline void storePair(Pair p, float* left, float* right) noexcept
{
    _mm_store_ss(left, p.v);
    _mm_store_ss(right, _mm_shuffle_ps(p.v, p.v, 1));
}
// std::clamp(x, low, high) lane by lane, NaN included (max takes x when unordered, min too).
inline Pair clampPair(Pair x, float low, float high) noexcept
{
    return {_mm_min_ps(_mm_set1_ps(high), _mm_max_ps(_mm_set1_ps(low), x.v))};
}
#else
struct Pair
{
    float l, r;
};
inline Pair pair(float left, float right) noexcept
{
    return {left, right};
}
inline Pair both(float x) noexcept
{
    return {x, x};
}
inline Pair operator+(Pair a, Pair b) noexcept
{
    return {a.l + b.l, a.r + b.r};
}
inline Pair operator-(Pair a, Pair b) noexcept
{
    return {a.l - b.l, a.r - b.r};
}
inline Pair operator*(Pair a, Pair b) noexcept
{
    return {a.l * b.l, a.r * b.r};
}
inline float leftOf(Pair p) noexcept
{
    return p.l;
}
inline float rightOf(Pair p) noexcept
{
    return p.r;
}
inline Pair loadPair(const float* left, const float* right) noexcept
{
    return {*left, *right};
}
inline void storePair(Pair p, float* left, float* right) noexcept
{
    *left = p.l;
    *right = p.r;
}
inline Pair clampPair(Pair x, float low, float high) noexcept
{
    return {std::clamp(x.l, low, high), std::clamp(x.r, low, high)};
}
#endif

// s follows v: one step of a one-pole smoother.
inline void follow(Pair& s, Pair v, Pair alpha) noexcept
{
    // Moves s the fraction alpha of the way to v: from 0 towards 1 with alpha 0.25 it reaches
    // 0.25, then 0.4375. Subtracting the updated s from v gives the matching high-pass, which the
    // models use.
    s = s + (v - s) * alpha;
}

// The DS-1's transistor booster, in place; exactly 0 in gives 0 out despite its bias.
CORVEL_ALWAYS_INLINE void boostInPlace(float* h, int count, float gain) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        // The offset of 0.12 makes the curve lopsided: with the resting value taken off, it levels
        // out near 1.76 times gain upwards and 2.24 times gain downwards.
        const float boosted = gain * 2.0f * (fastTanh(3.0f * h[i] + 0.12f) - boosterBias);
        // h == 0 ? 0 : boosted, decided on the bits so that the loop vectorises.
        const std::int32_t magnitude = fastMathDetail::bitsOf(h[i]) & 0x7fffffff;
        // For either signed zero the magnitude is 0, so 0 - 1 shifts down to all ones and the
        // inverted mask wipes the result. Any other magnitude gives 0 here and keeps every bit.
        const std::int32_t isZero = (magnitude - 1) >> 31;
        h[i] = fastMathDetail::floatOf(fastMathDetail::bitsOf(boosted) & ~isZero);
    }
}

void boost(float* h, int count, float gain) noexcept
{
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { boostInPlace(h, count, gain); });
}

float alphaFor(double frequency, double fs) noexcept
{
    // At a rate of 192000 the ceiling is 84480 Hz, and a table entry of 0 becomes 5 Hz. A
    // frequency of 720 Hz then gives 1 - exp(-0.02356), about 0.0233.
    const double f = std::clamp(frequency, 5.0, 0.44 * fs);
    return static_cast<float>(1.0 - std::exp(-twoPi * f / fs));
}
} // namespace

// Columns are the stage numbers that index s and alpha; 0 and 6 belong to the shared input and
// output stages. In row 2 the entries for stages 3 and 4 count only until setDriveAndTone replaces
// their coefficients.
const std::array<std::array<float, PedalCircuit::stageCount>, 4> PedalCircuit::stageFrequencies{{
    {16.0f, 720.0f, 723.0f, 3200.0f, 400.0f, 0.0f, 18000.0f},
    {28.0f, 110.0f, 6000.0f, 234.0f, 1063.0f, 0.0f, 18000.0f},
    {16.0f, 60.0f, 1540.0f, 16000.0f, 32000.0f, 0.0f, 18000.0f},
    {55.0f, 1780.0f, 94.0f, 1170.0f, 550.0f, 1800.0f, 18000.0f},
}};

float PedalCircuit::smoothingFactor(double frequency) const noexcept
{
    return alphaFor(frequency, fs);
}

void PedalCircuit::prepare(double tickRate, int model) noexcept
{
    fs = tickRate;
    // Out-of-range numbers land on the nearest end, so the table lookup stays in bounds and the
    // default branch of the switches means model 3.
    modelIndex = std::clamp(model, 0, 3);
    // Largest change per tick, so that the limit per second is the same at every rate: 300000 /
    // 192000 = 1.5625.
    slewLimit = static_cast<float>(300000.0 / fs);
    outputHighPass = static_cast<float>(std::exp(-twoPi * 12.0 / fs));
    const auto& frequencies = stageFrequencies[static_cast<size_t>(modelIndex)];
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = smoothingFactor(frequencies[i]);
    // Has to follow the loop, because model 2 sets alpha[3] and alpha[4] here; the other way round
    // the table would undo them.
    setDriveAndTone(drive, tone);
    clear();
}

// Leaves the filter states alone, so a change between two process calls does not cut the sound
// off. Each model sets just what its own passes read: gain keeps its earlier value under model 2,
// and resistance under models 1 and 3.
void PedalCircuit::setDriveAndTone(float newDrive, float newTone) noexcept
{
    drive = std::clamp(newDrive, 0.0f, 1.0f);
    tone = std::clamp(newTone, 0.0f, 1.0f);
    const float d2 = drive * drive;
    switch (modelIndex)
    {
    case 0:
        // Runs from 51000 without drive, a gain of about 10.9, to 551000 at full drive, about 117.
        // The diode solver takes the same resistance, so drive changes the clipping as well as the
        // level.
        resistance = 51000.0f + 500000.0f * d2;
        gain = resistance / 4700.0f;
        break;
    case 1:
        gain = 3.0f + 150.0f * d2;
        break;
    case 2:
    {
        // The divisor below is the sum of the three gains rodent applies. Without drive the
        // quotient lies far above the 16000 Hz cap; at full drive it is 1000000 / 2309.5, about
        // 433 Hz.
        resistance = 100.0f + 100000.0f * d2;
        // The op-amp's gain-bandwidth product narrows the band as the gain rises.
        double bandwidth = std::min(1.0e6 / (resistance / 47.0 + 1.0 + resistance / 560.0), 16000.0);
        if (bandwidth < 5.0)
            bandwidth = 5.0;
        alpha[3] = static_cast<float>(1.0 - std::exp(-twoPi * std::min(bandwidth, 0.44 * fs) / fs));
        // More tone means more resistance and a darker sound: 1500 ohms puts the corner near 32150
        // Hz at tone 0, and 101500 ohms near 475 Hz at tone 1.
        const double filterOhms = 1500.0 + 100000.0 * static_cast<double>(tone) * tone;
        alpha[4] = alphaFor(1.0 / (twoPi * filterOhms * 3.3e-9), fs);
        break;
    }
    default:
        // fuzz multiplies this by 70, so its first clipper is driven at 2.8 to 70 times the input
        // stage's level.
        gain = 0.04f + 0.96f * d2;
        break;
    }
}

// Solves the first n values of both channels' batches.
template <typename Batches>
void clipBoth(const Batches& v, Batches& w, std::size_t n, float seriesResistance) noexcept
{
    // A full batch leaves no gap between the channels, so one call covers all 128 values. With n =
    // 10 the left channel sits in 0..9 and the right in 64..73; the values between were never set,
    // hence one call per channel.
    if (n == PedalCircuit::batchSize)
    {
        diodeClipperBatch(v.values.data(), w.values.data(), 2 * PedalCircuit::batchSize, seriesResistance);
        return;
    }
    for (std::size_t ch = 0; ch < 2; ++ch)
        diodeClipperBatch(v[ch], w[ch], static_cast<int>(n), seriesResistance);
}

// load and store must cover the same fields: one missing from store would start every batch from
// an old value.
struct PedalCircuit::States
{
    Pair s[stageCount];
    Pair slew, lastInput, lastOutput;
};

PedalCircuit::States PedalCircuit::load() const noexcept
{
    States st;
    for (std::size_t k = 0; k < stageCount; ++k)
        st.s[k] = pair(channels[0].s[k], channels[1].s[k]);
    st.slew = pair(channels[0].slew, channels[1].slew);
    st.lastInput = pair(channels[0].lastInput, channels[1].lastInput);
    st.lastOutput = pair(channels[0].lastOutput, channels[1].lastOutput);
    return st;
}

void PedalCircuit::store(const States& st) noexcept
{
    for (std::size_t k = 0; k < stageCount; ++k)
        storePair(st.s[k], &channels[0].s[k], &channels[1].s[k]);
    storePair(st.slew, &channels[0].slew, &channels[1].slew);
    storePair(st.lastInput, &channels[0].lastInput, &channels[1].lastInput);
    storePair(st.lastOutput, &channels[0].lastOutput, &channels[1].lastOutput);
}

namespace
{
// The input and output stages around a model, with their coefficients held for a batch.
struct Ends
{
    Pair alpha0, alpha6, highPass;

    // Input: gain 2 with a high-pass at f0.
    Pair input(Pair& s0, Pair in) const noexcept
    {
        const Pair doubled = both(2.0f) * in;
        // The follower moves before it is subtracted, so a constant input dies away to nothing.
        follow(s0, doubled, alpha0);
        return doubled - s0;
    }

    // Output: a low-pass at f6, half level, and a 12 Hz high-pass.
    Pair output(Pair& s6, Pair& lastInput, Pair& lastOutput, Pair e) const noexcept
    {
        follow(s6, e, alpha6);
        const Pair w = both(0.5f) * s6;
        // Needs the previous w, so lastInput may be replaced only afterwards. A steady w makes the
        // difference 0, and the output fades by the factor highPass per sample.
        lastOutput = highPass * lastOutput + (w - lastInput);
        lastInput = w;
        return lastOutput;
    }
};
} // namespace

template <typename Model>
void PedalCircuit::run(const Rows& rows, Model&& model) noexcept
{
    // The model must call in and out once per sample in rising order, because every call moves the
    // end filters on by one step. Both work on this local copy, and the members change only at
    // store.
    auto st = load();
    const Ends ends{both(alpha[0]), both(alpha[6]), both(outputHighPass)};
    const auto in = [&](std::size_t i)
    { return ends.input(st.s[0], loadPair(rows.in[0] + i, rows.in[1] + i)); };
    const auto out = [&](std::size_t i, Pair e)
    { storePair(ends.output(st.s[6], st.lastInput, st.lastOutput, e), rows.out[0] + i, rows.out[1] + i); };
    model(st, in, out);
    store(st);
}

// Only what lies above stage 1's corner is amplified and clipped. The input stage's signal is kept
// in x and added back afterwards, so the lows come through undistorted.
void PedalCircuit::overdrive(const Rows& rows, std::size_t n) noexcept
{
    run(rows,
        [&](States& st, auto&& in, auto&& out)
        {
            Batches x, drivenDiodes, clipped;
            const Pair a1 = both(alpha[1]), a2 = both(alpha[2]), a3 = both(alpha[3]), a4 = both(alpha[4]);
            const Pair g = both(gain), t = both(tone), rest = both(1.0f - tone);
            for (std::size_t i = 0; i < n; ++i)
            {
                const Pair v = in(i);
                storePair(v, x[0] + i, x[1] + i);
                follow(st.s[1], v, a1);
                storePair((v - st.s[1]) * g, drivenDiodes[0] + i, drivenDiodes[1] + i);
            }
            clipBoth(drivenDiodes, clipped, n, resistance);
            for (std::size_t i = 0; i < n; ++i)
            {
                Pair& s2 = st.s[2];
                follow(s2, loadPair(clipped[0] + i, clipped[1] + i) + loadPair(x[0] + i, x[1] + i), a2);
                follow(st.s[3], s2, a3);
                follow(st.s[4], s2, a4);
                // Tone fades between two voicings: at 1, s2 with 2.8 times its content above stage
                // 3 added; at 0, only the darker stage 4.
                out(i, both(1.8f) * (t * (s2 + both(2.8f) * (s2 - st.s[3])) + rest * st.s[4]));
            }
        });
}

void PedalCircuit::distortion(const Rows& rows, std::size_t n) noexcept
{
    run(rows,
        [&](States& st, auto&& in, auto&& out)
        {
            Batches h, stage, clipped;
            const Pair a1 = both(alpha[1]), a2 = both(alpha[2]), a3 = both(alpha[3]), a4 = both(alpha[4]);
            const Pair t = both(tone), rest = both(1.0f - tone);
            for (std::size_t i = 0; i < n; ++i)
            {
                const Pair v = in(i);
                follow(st.s[1], v, a1);
                storePair(v - st.s[1], h[0] + i, h[1] + i);
            }
            if (n == batchSize)
                boost(h.values.data(), 2 * batchSize, gain);
            else
                for (std::size_t ch = 0; ch < 2; ++ch)
                    boost(h[ch], static_cast<int>(n), gain);
            for (std::size_t i = 0; i < n; ++i)
            {
                follow(st.s[2], clampPair(loadPair(h[0] + i, h[1] + i), -opAmpRail, opAmpRail), a2);
                storePair(st.s[2], stage[0] + i, stage[1] + i);
            }
            clipBoth(stage, clipped, n, 2200.0f);
            for (std::size_t i = 0; i < n; ++i)
            {
                const Pair c = loadPair(clipped[0] + i, clipped[1] + i);
                follow(st.s[4], c, a4);
                follow(st.s[3], c, a3);
                // Blends a high-pass at stage 4 with a low-pass at stage 3. Their corners, 1063
                // and 234 Hz, lie apart, so middle tone settings leave a dip between them.
                out(i, both(3.4f) * (t * (c - st.s[4]) + rest * st.s[3]));
            }
        });
}

void PedalCircuit::rodent(const Rows& rows, std::size_t n) noexcept
{
    run(rows,
        [&](States& st, auto&& in, auto&& out)
        {
            Batches slewed, clipped;
            const Pair bandGain = both(resistance / 560.0f);
            const Pair lowGain = both(resistance / 47.0f);
            const Pair a1 = both(alpha[1]), a2 = both(alpha[2]), a3 = both(alpha[3]), a4 = both(alpha[4]);
            for (std::size_t i = 0; i < n; ++i)
            {
                const Pair v = in(i);
                follow(st.s[2], v, a2);
                follow(st.s[1], v, a1);
                // Adds v itself, its part above stage 1 and its part above stage 2, so the highs
                // gain most: at full drive up to 1 + 178.75 + 2129.8 times.
                const Pair sum = v + (v - st.s[1]) * bandGain + (v - st.s[2]) * lowGain;
                follow(st.s[3], clampPair(sum, -opAmpRail, opAmpRail), a3);
                // At a limit of 1.5625 a jump from 0 to 4.2 takes three samples: 1.5625, 3.125,
                // 4.2.
                st.slew = st.slew + clampPair(st.s[3] - st.slew, -slewLimit, slewLimit);
                storePair(st.slew, slewed[0] + i, slewed[1] + i);
            }
            clipBoth(slewed, clipped, n, 1000.0f);
            for (std::size_t i = 0; i < n; ++i)
            {
                follow(st.s[4], loadPair(clipped[0] + i, clipped[1] + i), a4);
                out(i, both(2.2f) * st.s[4]);
            }
        });
}

void PedalCircuit::fuzz(const Rows& rows, std::size_t n) noexcept
{
    run(rows,
        [&](States& st, auto&& in, auto&& out)
        {
            Batches stage, clipped;
            const Pair a1 = both(alpha[1]), a2 = both(alpha[2]), a3 = both(alpha[3]), a4 = both(alpha[4]),
                       a5 = both(alpha[5]);
            const Pair t = both(tone), rest = both(1.0f - tone);
            const Pair inputGain = both(70.0f * gain);
            for (std::size_t i = 0; i < n; ++i)
                storePair(inputGain * in(i), stage[0] + i, stage[1] + i);
            clipBoth(stage, clipped, n, 10000.0f);
            for (std::size_t i = 0; i < n; ++i)
            {
                follow(st.s[1], loadPair(clipped[0] + i, clipped[1] + i), a1);
                follow(st.s[2], st.s[1], a2);
                // The difference keeps the band between the two corners and takes out slow offsets
                // before the second clipper. stage can be reused because the first solve has
                // already read it.
                storePair(both(18.0f) * (st.s[1] - st.s[2]), stage[0] + i, stage[1] + i);
            }
            clipBoth(stage, clipped, n, 10000.0f);
            for (std::size_t i = 0; i < n; ++i)
            {
                follow(st.s[3], loadPair(clipped[0] + i, clipped[1] + i), a3);
                follow(st.s[5], st.s[3], a5);
                follow(st.s[4], st.s[3], a4);
                out(i, both(4.5f) * (t * (st.s[3] - st.s[5]) + rest * st.s[4]));
            }
        });
}

void PedalCircuit::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                           int count) noexcept
{
    // A count of 100 runs as 64 and then 36, with the states carried over in channels; a count of
    // 0 does nothing.
    for (int done = 0; done < count; done += batchSize)
    {
        const auto n = static_cast<std::size_t>(std::min(batchSize, count - done));
        const Rows rows{{inLeft + done, inRight + done}, {outLeft + done, outRight + done}};
        switch (modelIndex)
        {
        case 0:
            overdrive(rows, n);
            break;
        case 1:
            distortion(rows, n);
            break;
        case 2:
            rodent(rows, n);
            break;
        default:
            fuzz(rows, n);
            break;
        }
    }
}

void PedalCircuit::clear() noexcept
{
    // Zeroes both channels' memories only; coefficients, drive and tone stay, so processing can go
    // on without another prepare.
    channels.fill(Channel{});
}

} // namespace rasmet
