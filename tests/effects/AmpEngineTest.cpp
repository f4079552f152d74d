#include "effects/AmpShapers.h"
#include "effects/GuitarAmp.h"
#include "effects/PedalAmpSignals.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
constexpr double rate = 48000.0;
constexpr double oversampledRate = 4.0 * rate;

AmpSettings amp(int type, float gain = 12.0f, float cabinet = 0.0f)
{
    AmpSettings s;
    s.type = type;
    s.gain = gain;
    s.bass = s.mid = s.treble = 0.0f;
    s.cabinet = cabinet;
    s.level = 0.0f;
    return s;
}

juce::AudioBuffer<float> run(GuitarAmp& engine, juce::AudioBuffer<float> input, int block)
{
    for (int start = 0; start < input.getNumSamples(); start += block)
        engine.process(input, start, std::min(block, input.getNumSamples() - start));
    return input;
}

// Gain of the whole amplifier for a small sine, where the clean shaper is linear.
double smallSignalGain(const AmpSettings& settings, double frequency)
{
    GuitarAmp engine;
    engine.prepare(rate, 512, settings);
    const int settle = 12000;
    const int length = 24000; // whole periods for every frequency below that is a multiple of 2 Hz
    constexpr float amplitude = 1.0e-4f;
    const auto out = run(engine, test::stereoSine(settle + length, frequency, rate, amplitude), 512);
    return test::toneAmplitude(out, 0, settle, length, frequency, rate) / amplitude;
}
} // namespace

TEST(GuitarAmp, DirectGivesTheInputDelayedByTheLatencyForAnySetting)
{
    AmpSettings wild = amp(0, 42.0f, 100.0f);
    wild.bass = 12.0f;
    wild.mid = -12.0f;
    wild.treble = 12.0f;
    wild.level = 6.0f;
    AmpSettings quiet = amp(0, 0.0f, 0.0f);
    quiet.level = -24.0f;
    for (const auto& settings : {wild, quiet, amp(0)})
    {
        GuitarAmp engine;
        engine.prepare(rate, 64, settings);
        const int latency = engine.latencySamples();
        ASSERT_GT(latency, 0);
        const auto input = test::stereoNoise(800, 0.9f);
        EXPECT_TRUE(test::isDelayedCopy(run(engine, input, 100), input, latency)) << "gain " << settings.gain;
    }
}

// Against the linear model of the DC blocker, the stack and the cabinet: the low band below 240 Hz,
// the middle band to 2200 Hz, the treble above, and the cabinet's 85 Hz high-pass and 4200 Hz
// low-pass, blended.
TEST(GuitarAmp, ToneStackAndCabinetFollowTheirBands)
{
    struct Case
    {
        float bass, mid, treble, cabinet;
        double frequency;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 60},     {0, 0, 0, 0, 1000},    {0, 0, 0, 0, 9000},     {12, 0, 0, 0, 60},
        {0, -12, 0, 0, 1000}, {0, 0, 12, 0, 8000},   {-12, 12, -12, 0, 700}, {0, 0, 0, 100, 40},
        {0, 0, 0, 100, 1000}, {0, 0, 0, 100, 12000}, {0, 0, 0, 50, 12000},   {6, -6, 3, 75, 300},
    };
    const double flatReference = smallSignalGain(amp(1), 1000.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bass " << c.bass << " mid " << c.mid << " treble " << c.treble
                                        << " cabinet " << c.cabinet << " at " << c.frequency << " Hz");
        const auto gain = [](float db) { return std::pow(10.0, db / 20.0); };
        const auto low = test::onePoleLowPassResponse(240.0, c.frequency, oversampledRate);
        const auto lowMid = test::onePoleLowPassResponse(2200.0, c.frequency, oversampledRate);
        const auto stack =
            gain(c.bass) * low + gain(c.mid) * (lowMid - low) + gain(c.treble) * (1.0 - lowMid);
        const auto band = (1.0 - test::onePoleLowPassResponse(85.0, c.frequency, oversampledRate)) *
                          test::onePoleLowPassResponse(4200.0, c.frequency, oversampledRate);
        const double cab = c.cabinet / 100.0;
        const auto z = std::polar(1.0, -test::twoPi * c.frequency / oversampledRate);
        const auto dcBlocker = (1.0 - z) / (1.0 - 0.99965 * z);
        const auto dcAtReference = std::polar(1.0, -test::twoPi * 1000.0 / oversampledRate);
        const double expected = std::abs(dcBlocker * stack * (cab * band + (1.0 - cab))) /
                                std::abs((1.0 - dcAtReference) / (1.0 - 0.99965 * dcAtReference));

        auto settings = amp(1);
        settings.bass = c.bass;
        settings.mid = c.mid;
        settings.treble = c.treble;
        settings.cabinet = c.cabinet;
        const double measured = smallSignalGain(settings, c.frequency) / flatReference;
        EXPECT_NEAR(test::decibels(measured), test::decibels(expected), 0.15);
    }
}

// Only the cabinet's filters depend on the type, so with the cabinet off a ramp from Clean to Lead
// can be compared sample by sample with steady types fed the same signal.
TEST(GuitarAmp, TypeRampFromCleanToLeadPassesThroughPureCrunch)
{
    const auto input = test::stereoSine(2400, 220.0, rate, 0.3f);
    const auto steady = [&](int type)
    {
        GuitarAmp engine;
        engine.prepare(rate, 64, amp(type, 18.0f));
        return run(engine, input, 64);
    };
    const auto clean = steady(1), crunch = steady(2), lead = steady(3);

    GuitarAmp engine;
    engine.prepare(rate, 64, amp(1, 18.0f));
    auto ramped = input;
    engine.process(ramped, 0, 600);
    engine.applySettings(amp(3, 18.0f));
    engine.process(ramped, 600, -1);

    const auto distance =
        [](const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += std::pow(a.getSample(0, i) - b.getSample(0, i), 2.0);
        return std::sqrt(sum / (to - from));
    };
    // 25 ms from 1 to 3: the type passes 2 after 600 host samples.
    const int middle = 600 + 600;
    EXPECT_LT(distance(ramped, clean, 0, 600), 1.0e-6);
    EXPECT_LT(distance(ramped, crunch, middle - 8, middle + 8),
              0.05 * distance(clean, crunch, middle - 8, middle + 8));
    EXPECT_LT(distance(ramped, crunch, middle - 8, middle + 8),
              0.05 * distance(lead, crunch, middle - 8, middle + 8));
    EXPECT_LT(distance(ramped, lead, 1900, 2400), 1.0e-4);
}

TEST(GuitarAmp, SilenceAfterResetSkipsWorkButKeepsTime)
{
    // A change ramping through the silence, from Direct towards Clean: the dry path and the
    // smoothers must come out of the silence where processing would have left them.
    const auto settle = [](GuitarAmp& engine)
    {
        engine.prepare(rate, 4096, amp(0));
        engine.applySettings(amp(1, 24.0f, 100.0f));
    };
    juce::AudioBuffer<float> input(2, 4000);
    input.clear();
    const auto tone = test::stereoSine(3000, 440.0, rate, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        input.copyFrom(ch, 1000, tone, ch, 0, 3000);

    GuitarAmp skipping, processing;
    settle(skipping);
    settle(processing);
    auto skipped = input;
    skipping.process(skipped, 0, 500);  // silent: the shortcut
    skipping.process(skipped, 500, -1); // the silence's second half and the tone
    auto processed = input;
    processing.process(processed, 0, 4000); // one chunk with sound in it: no shortcut

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4000; ++i)
            ASSERT_NEAR(skipped.getSample(ch, i), processed.getSample(ch, i), 1.0e-4)
                << "channel " << ch << " sample " << i;
    EXPECT_EQ(skipped.getMagnitude(0, 0, 500), 0.0f);
}

// While neither crunch nor lead is needed the pre-shaper is not worked out; when one is needed again
// it catches up from the tone stack's kept outputs. Short and long stays at Clean between driven
// types, at the ends of ramps and at blocks of several sizes: every sample within -100 dBFS of the
// pre-shaper worked out on every sample.
TEST(GuitarAmp, PreShaperWorkedOutOnlyWhenNeededMatchesItOnEverySample)
{
    struct Stay
    {
        int cleanSamples; // host samples at a steady Clean before the next driven type
        int block;
    };
    const Stay stays[] = {{40, 40}, {40, 17}, {64, 64}, {3000, 512}, {3000, 33}};
    for (const auto& stay : stays)
    {
        const auto input = test::stereoNoise(24000, 0.6f, 3);
        juce::AudioBuffer<float> outputs[2];
        for (int reference = 0; reference < 2; ++reference)
        {
            GuitarAmp engine;
            engine.prepare(rate, stay.block, amp(1, 18.0f, 60.0f));
            engine.setReferenceArithmetic(reference == 1);
            // Clean (settled), lead, back to Clean for the stay once its 25 ms ramp ends, then crunch,
            // Clean again, then lead.
            const int ramp = 1300;
            const int switches[] = {2000,
                                    2000 + ramp,
                                    2000 + 2 * ramp,
                                    2000 + 2 * ramp + stay.cleanSamples,
                                    2000 + 3 * ramp + stay.cleanSamples,
                                    2000 + 4 * ramp + 2 * stay.cleanSamples};
            const int types[] = {3, 1, 1, 2, 1, 3};
            auto out = input;
            int next = 0;
            for (int start = 0; start < out.getNumSamples(); start += stay.block)
            {
                while (next < 6 && switches[next] <= start)
                    engine.applySettings(amp(types[next++], 18.0f, 60.0f));
                engine.process(out, start, std::min(stay.block, out.getNumSamples() - start));
            }
            outputs[reference] = out;
        }
        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                worst = std::max(worst, std::abs(outputs[0].getSample(ch, i) - outputs[1].getSample(ch, i)));
        EXPECT_LT(worst, 1.0e-5f) << "stay " << stay.cleanSamples << " block " << stay.block;
        EXPECT_GT(outputs[0].getMagnitude(0, 0, input.getNumSamples()), 0.1f);
    }
}

// The shapers' biases are written as bits: they stay the tanh of the shapers' own offsets, so that
// silence in is exactly silence out.
TEST(GuitarAmp, ShaperBiasesAreTheTanhOfTheirOffsets)
{
    EXPECT_EQ(ampShapers::preShaperBias, fastTanh(0.12f));
    EXPECT_EQ(ampShapers::leadBias, fastTanh(0.08f));
    EXPECT_EQ(ampShapers::preShaper(0.0f), 0.0f);
    EXPECT_EQ(ampShapers::lead(0.0f), 0.0f);
}
