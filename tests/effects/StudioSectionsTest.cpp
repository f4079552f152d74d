/*
 * Plays impulses, sines and noise through the studio effects at 48 kHz and measures echo times,
 * decay, stereo spread, filter gains and gain reduction on the result. Settings start from one
 * enabled section, from neutral or from the defaults, and a test then changes just the rows it is
 * about. runFresh renders one input with one set of settings, so two renders can be compared
 * sample by sample or as a ratio of levels. Output lags the input by the effects' latency, so
 * tests that look for a sample at an exact place add latencyAt48k() first.
 */
#include "StudioFixture.h"

#include "effects/StudioDrive.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::test;

namespace
{
// Both sides get the same sample, so a later difference between them comes from the effect. The
// index at must be below n, since the write is not checked.
Stereo impulse(size_t n, size_t at = 0, float height = 1.0f)
{
    Stereo x(n);
    x.left[at] = height;
    x.right[at] = height;
    return x;
}

// Compares magnitudes, so an inverted echo counts as well. The strict comparison keeps the first
// of several equal peaks. The caller passes a from inside the vector that lies past whatever it
// wants to leave out.
size_t peakIndex(const std::vector<float>& x, size_t from)
{
    size_t best = from;
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs(x[i]) > std::abs(x[best]))
            best = i;
    return best;
}

// Covers the half-open range from..to and sums in double, so that thousands of small squares keep
// their precision. The range must not be empty: the division by its length would then give NaN.
double rms(const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Asks an engine prepared with default settings. Tests use the answer for their own settings too,
// so they rely on the latency being the same whichever sections are on.
int latencyAt48k()
{
    StudioEffects fx;
    fx.prepare(48000.0, 512, StudioEffectSettings{});
    return fx.latencySamples();
}
} // namespace

TEST(StudioDelay, EchoComesAtTheFreeOrSyncedTime)
{
    // With sync 0 the echo time is freeMs; otherwise it is a note length at the tempo. At 120 BPM
    // a beat is 0.5 s, so a dotted eighth is 0.75 x 0.5 = 0.375 s. At 20 BPM the held tempo of 30
    // gives a 2 s beat and 1.5 s. freeMs stays at 350 in every row, so a sync setting that was
    // ignored would show up as an echo at 0.35 s.
    struct Case
    {
        int sync;
        double tempo;
        float freeMs;
        double seconds;
    };
    const Case cases[] = {{0, 120.0, 350.0f, 0.35},
                          {3, 120.0, 350.0f, 0.375}, // 1/8 dotted
                          {3, 20.0, 350.0f, 1.5},    // held at 30 BPM
                          {6, 400.0, 350.0f, 0.4},   // held at 300 BPM
                          {1, 100.0, 350.0f, 0.15}};
    const int latency = latencyAt48k();
    for (const auto& c : cases)
    {
        auto s = onlySection(StudioSection::delay);
        // Without feedback there is one echo, so the largest late sample can only be that one.
        value(s, StudioRow::feedback) = 0.0f;
        value(s, StudioRow::delayTime) = c.freeMs;
        s.delaySync = c.sync;
        s.tempo = c.tempo;
        // For the first row this is 0.35 x 48000 = 16800 samples plus the latency. Rounding
        // matters because the product may land just below the whole number, and a plain cast would
        // then lose a sample.
        const auto expected =
            static_cast<size_t>(std::lround(c.seconds * 48000.0)) + static_cast<size_t>(latency);
        const auto out = runFresh(s, impulse(expected + 2000, 0, 0.5f), 4096);
        // The search begins 10 samples after the latency, so the direct impulse, which arrives
        // right at the latency, cannot be taken for the echo.
        EXPECT_EQ(peakIndex(out.left, static_cast<size_t>(latency) + 10), expected)
            << c.sync << " " << c.tempo;
    }
}

// Crossfeed 0 keeps the sides apart; at 100 % the repeats alternate between them.
TEST(StudioDelay, CrossfeedTurnsTheEchoIntoAPingPong)
{
    auto s = onlySection(StudioSection::delay);
    value(s, StudioRow::delayTime) = 100.0f;
    value(s, StudioRow::feedback) = 50.0f;
    // 100 ms at 48 kHz. The input lasts four such lengths, which leaves room for the first two
    // repeats and the latency.
    const size_t d = 4800;
    const auto latency = static_cast<size_t>(latencyAt48k());
    Stereo in(4 * d);
    // Only the left side is fed, so anything on the right has to come through the crossfeed.
    in.left[0] = 0.5f;

    for (const float crossfeed : {0.0f, 100.0f})
    {
        value(s, StudioRow::crossfeed) = crossfeed;
        const auto out = runFresh(s, in, 512);
        // Level of one repeat, measured from 20 samples before its nominal place to 200 after it,
        // as filtering can spread the echo. The windows are 220 samples long and the repeats 4800
        // apart, so neighbours do not mix.
        const auto energy = [&](const std::vector<float>& x, size_t repeat)
        { return rms(x, latency + repeat * d - 20, latency + repeat * d + 200); };
        if (crossfeed == 0.0f)
        {
            EXPECT_GT(energy(out.left, 1), 1e-3);
            EXPECT_LT(energy(out.right, 1), 1e-7);
            EXPECT_LT(energy(out.right, 2), 1e-7);
        }
        else
        {
            // The mono input goes left; the first echo is heard on the left, the second on the right.
            EXPECT_GT(energy(out.left, 1), 10.0 * energy(out.right, 1));
            EXPECT_GT(energy(out.right, 2), 10.0 * energy(out.left, 2));
        }
    }
}

// A pre-delay below one sample feeds the diffusers directly; a whole-sample pre-delay only shifts.
TEST(StudioReverb, PreDelayBelowOneSampleIsNoDelay)
{
    auto s = onlySection(StudioSection::reverb);
    const auto in = impulse(6000, 10);
    value(s, StudioRow::preDelay) = 0.0f;
    const auto none = runFresh(s, in);
    value(s, StudioRow::preDelay) = 0.015f; // 0.72 samples
    const auto subSample = runFresh(s, in);
    value(s, StudioRow::preDelay) = 1.0f; // 48 samples
    const auto shifted = runFresh(s, in);

    // Exact equality is intended: 0.72 samples must take the same path as no pre-delay, without
    // even an interpolation between samples.
    EXPECT_EQ(maxDifference(none.left, subSample.left), 0.0f);
    float worst = 0.0f;
    // Compares each sample of the undelayed render with the one 48 later in the shifted render.
    // The bound on i + 48 keeps the read inside the buffer.
    for (size_t i = 0; i + 48 < in.size(); ++i)
        worst = std::max(worst, std::abs(shifted.left[i + 48] - none.left[i]));
    EXPECT_LT(worst, 1e-6f);
    // Guards the comparisons above, which two silent renders would also pass.
    EXPECT_GT(rms(none.left, 500, 6000), 1e-4);
}

// Signal circulating in the network falls by about 60 dB in the Decay time.
TEST(StudioReverb, TailFallsSixtyDecibelsInTheDecayTime)
{
    auto s = onlySection(StudioSection::reverb);
    value(s, StudioRow::reverbDecay) = 1.0f;
    // Damping off and both cuts wide open, so that no band dies away faster than the Decay time
    // says.
    value(s, StudioRow::damping) = 0.0f;
    value(s, StudioRow::reverbLow) = 20.0f;
    value(s, StudioRow::reverbHigh) = 20000.0f;
    value(s, StudioRow::preDelay) = 0.0f;
    // Noise of height 0 is a silent buffer of 62400 samples, 1.3 s, which ends exactly where the
    // late window does. The first 2400 samples are then overwritten with a 50 ms burst.
    Stereo in = noise(48000 * 13 / 10, 0.0f);
    const auto burst = noise(2400, 0.5f);
    std::copy(burst.left.begin(), burst.left.end(), in.left.begin());
    std::copy(burst.right.begin(), burst.right.end(), in.right.begin());

    const auto out = runFresh(s, in);
    const double early = rms(out.left, 9600, 14400); // 0.2 .. 0.3 s
    const double late = rms(out.left, 57600, 62400); // 1.2 .. 1.3 s
    // The two windows are 48000 samples apart, one full Decay time, so the expected ratio is -60
    // dB. The 6 dB either way leaves room for the uneven level of a noise tail.
    EXPECT_NEAR(20.0 * std::log10(late / early), -60.0, 6.0);
}

TEST(StudioSections, WidthZeroGivesMonoReturns)
{
    const auto in = noise(8000, 0.4f);
    struct Case
    {
        const char* name;
        StudioSection section;
        StudioRow widthRow;
    };
    const Case cases[] = {{"reverb", StudioSection::reverb, StudioRow::reverbWidth},
                          {"delay", StudioSection::delay, StudioRow::delayWidth}};
    for (const auto& c : cases)
    {
        auto s = onlySection(c.section);
        // 40 ms is 1920 samples, so the echoes are well under way in the window from 4000 that is
        // measured below. The row is set in the reverb case too, where the delay section is not
        // the one under test.
        value(s, StudioRow::delayTime) = 40.0f;
        value(s, c.widthRow) = 0.0f;
        const auto out = runFresh(s, in);
        EXPECT_LT(maxDifference(out.left, out.right), 1e-6f) << c.name;
        EXPECT_GT(rms(out.left, 4000, 8000), 1e-3) << c.name;
    }

    // Output width 0 with the balance fully right: both channels carry the mono sum, the left one silenced.
    auto s = neutralSettings();
    value(s, StudioRow::width) = 0.0f;
    value(s, StudioRow::pan) = 100.0f;
    const auto out = runFresh(s, in);
    const auto latency = static_cast<size_t>(latencyAt48k());
    // The reference is made for each side from the dry input, with the same latency, DC blocking
    // and clipping as the output path; the mono sum is then taken from the two references.
    const auto leftRef = dcBlockedDelayedClipped(in.left, static_cast<int>(latency), 48000.0);
    const auto rightRef = dcBlockedDelayedClipped(in.right, static_cast<int>(latency), 48000.0);
    for (size_t i = latency + 1000; i < in.size(); i += 501)
    {
        EXPECT_EQ(out.left[i], 0.0f);
        EXPECT_NEAR(out.right[i], (leftRef[i] + rightRef[i]) / 2.0f, 1e-6f);
    }
}

TEST(StudioMod, StereoPhaseZeroModulatesBothSidesAlike)
{
    Stereo in = noise(9600, 0.4f);
    // Equal inputs, so every difference between the outputs comes from the two sides being
    // modulated at different phases.
    in.right = in.left;
    for (const int type : {0, 1, 2})
    {
        auto s = onlySection(StudioSection::mod);
        value(s, StudioRow::modRate) = 3.0f;
        value(s, StudioRow::modDepth) = 100.0f;
        s.modType = type;
        value(s, StudioRow::modWidth) = 0.0f;
        const auto same = runFresh(s, in);
        EXPECT_EQ(maxDifference(same.left, same.right), 0.0f) << type;
        value(s, StudioRow::modWidth) = 100.0f;
        const auto apart = runFresh(s, in);
        EXPECT_GT(maxDifference(apart.left, apart.right), 0.05f) << type;
    }
}

// The bias offset removes the static DC that the asymmetry adds: a quiet sine comes out without DC.
TEST(StudioDrive, AsymmetryAddsNoStaticOffset)
{
    for (const int type : {0, 1, 2})
        for (const float bias : {0.0f, 50.0f, 100.0f})
        {
            auto s = onlySection(StudioSection::drive);
            value(s, StudioRow::driveBias) = bias;
            value(s, StudioRow::cabinet) = 0.0f;
            value(s, StudioRow::driveLevel) = 0.0f;
            s.driveType = type;
            // At 1 kHz a period is 48 samples, so the 4800 samples averaged below hold 100 whole
            // periods and the sine itself adds nothing to the mean.
            const auto out = runFresh(s, sine(9600, 0.01f, 1000.0));
            double mean = 0.0;
            for (size_t i = 4800; i < 9600; ++i)
                mean += out.left[i];
            mean /= 4800.0;
            // Left alone the bias would add tanh(0.35) = 0.34 at full asymmetry; what remains is the
            // small dynamic offset of an asymmetric curve.
            EXPECT_LT(std::abs(mean), 2e-3) << type << " " << bias;
            // A sine of height 0.01 has an RMS of about 0.0071, so this bound makes sure the
            // signal really came through and the small mean is not that of silence.
            EXPECT_GT(rms(out.left, 4800, 9600), 0.005) << type << " " << bias;
        }
    // The curves meet where the character passes from one to the next.
    for (const float x : {-3.0f, -0.4f, 0.2f, 1.7f})
    {
        // A character just above 0 must still be the plain tanh curve, and the step across 1.0 on
        // the next line must not jump, or turning the control would click.
        EXPECT_NEAR(driveShaper(x, 1e-6f), std::tanh(x), 1e-5f);
        EXPECT_NEAR(driveShaper(x, 1.0f), driveShaper(x, 1.0f + 1e-6f), 1e-5f);
    }
}

// Gains of the Tone section against the same section set flat (0 dB shelves, cuts at 20 Hz and 19.2 kHz).
TEST(StudioTone, ShelvesAndCutsActWhereTheyShould)
{
    struct Case
    {
        const char* name;
        StudioRow row;
        float v;
        double hz;
        double expectedDb;
        double toleranceDb;
    };
    const Case cases[] = {
        {"bass +12 dB at 40 Hz", StudioRow::body, 12.0f, 40.0, 12.0, 1.5},
        {"bass +12 dB leaves 5 kHz", StudioRow::body, 12.0f, 5000.0, 0.0, 0.5},
        {"air +12 dB at 18 kHz", StudioRow::air, 12.0f, 18000.0, 9.85, 0.5},
        {"air +12 dB leaves 100 Hz", StudioRow::air, 12.0f, 100.0, 0.0, 0.5},
        {"high cut at 0 is 1200 Hz", StudioRow::tone, 0.0f, 1200.0, -3.0, 0.6},
        {"low cut 500 Hz", StudioRow::lowCut, 500.0f, 500.0, -3.0, 0.6},
    };
    auto flat = onlySection(StudioSection::tone);
    value(flat, StudioRow::tone) = 100.0f;
    value(flat, StudioRow::lowCut) = 20.0f;
    for (const auto& c : cases)
    {
        // Copies the flat settings and changes one row, so the ratio of the two renders is the
        // gain of that row alone and whatever else the path does cancels out.
        auto s = flat;
        value(s, c.row) = c.v;
        const auto in = sine(24000, 0.1f, c.hz);
        const auto out = runFresh(s, in);
        const auto reference = runFresh(flat, in);
        // Uses the second half of the half-second render, when the filters have settled after the
        // start of the sine.
        const double db = 20.0 * std::log10(rms(out.left, 12000, 24000) / rms(reference.left, 12000, 24000));
        EXPECT_NEAR(db, c.expectedDb, c.toleranceDb) << c.name;
    }
}

TEST(StudioDynamics, CompressorReducesLoudSignalsAndTheLimiterHoldsTheCeiling)
{
    const auto loud = sine(24000, 0.5f, 220.0); // about -6 dBFS
    auto comp = onlySection(StudioSection::comp);
    // Makeup gain would hide part of the reduction that is measured here.
    value(comp, StudioRow::compMakeup) = 0.0f;
    const auto compressed = runFresh(comp, loud);
    const auto reference = runFresh(neutralSettings(), loud);
    // The sine peaks about 18 dB above the threshold; at 6:1 about 3 dB of that remain, a
    // reduction near 15 dB. The bounds of -6 and -18 dB leave room for how the level is detected.
    const double reduction =
        20.0 * std::log10(rms(compressed.left, 12000, 24000) / rms(reference.left, 12000, 24000));
    EXPECT_LT(reduction, -6.0); // -24 dB threshold at 6:1
    EXPECT_GT(reduction, -18.0);

    auto limited = neutralSettings();
    setSwitch(limited, StudioSection::output, true);
    // 6 dB roughly doubles the 0.9 sine to 1.8, far above the ceiling, so the limiter has to work.
    // The first 4800 samples, 0.1 s, are left out of the peak search while it settles.
    value(limited, StudioRow::output) = 6.0f;
    const auto out = runFresh(limited, sine(24000, 0.9f, 220.0));
    float peak = 0.0f;
    for (size_t i = 4800; i < out.size(); ++i)
        peak = std::max(peak, std::abs(out.left[i]));
    // -0.7 dB is a height of about 0.923; with the 2 % allowance the peak may reach about 0.941.
    EXPECT_LT(peak, std::pow(10.0f, -0.7f / 20.0f) * 1.02f);
    EXPECT_GT(peak, 0.5f);
}

// The phaser's coefficient from a polynomial tangent and the fast exponential, and the reads the
// morph leaves out skipped: every sample of full renders within -100 dBFS of the library's functions,
// through the glide from chorus to phaser and in steady phaser mode with feedback.
TEST(StudioMod, FastPhaserStaysWithinMinus100DbOfTheLibraryFunctions)
{
    auto s = StudioEffectSettings{};
    value(s, StudioRow::chorus) = 100.0f;
    value(s, StudioRow::modDepth) = 100.0f;
    value(s, StudioRow::modRate) = 3.0f;
    value(s, StudioRow::modFeedback) = -70.0f;
    value(s, StudioRow::modWidth) = 100.0f;
    const auto in = noise(48000, 0.5f);
    for (int centre : {0, 50, 100})
    {
        value(s, StudioRow::modCentre) = static_cast<float>(centre);
        Stereo outputs[2];
        // Pass 0 uses the fast arithmetic and pass 1 the library functions. Both go through the
        // same steps on the same noise, so they differ in arithmetic only.
        for (int reference = 0; reference < 2; ++reference)
        {
            StudioEffects fx;
            fx.prepare(48000.0, 512, s);
            fx.setReferenceArithmetic(reference == 1);
            auto phaser = s;
            phaser.modType = 2; // glides from chorus through flanger
            // Applied after prepare, so the type changes on a running engine and the render
            // includes the glide. Preparing with the phaser settings would start in steady phaser
            // mode and leave the glide untested.
            fx.applySettings(phaser);
            outputs[reference] = run(fx, in, 512);
        }
        EXPECT_LT(maxDifference(outputs[0].left, outputs[1].left), 1.0e-5f) << centre;
        EXPECT_LT(maxDifference(outputs[0].right, outputs[1].right), 1.0e-5f) << centre;
        EXPECT_GT(maxDifference(outputs[0].left, in.left), 0.05f) << centre; // the phaser is heard
    }
}
