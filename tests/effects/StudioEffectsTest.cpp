#include "StudioFixture.h"

#include "dsp/Oversampler.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::test;

TEST(StudioEffects, ReportsTheOversamplerLatencyAtEveryRate)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        StudioEffects fx;
        fx.prepare(rate, 256, StudioEffectSettings{});
        auto oversampler = makeOversampler();
        EXPECT_EQ(fx.latencySamples(), prepareOversampler(*oversampler, 256)) << rate;
        EXPECT_GT(fx.latencySamples(), 0);
    }
}

// Every section off, or every section on with all their mixes at 0, or FX Dry / Wet at 0: the output
// is the input DC-blocked, delayed by the latency and clipped.
TEST(StudioEffects, NeutralSettingsGiveTheDcBlockedDelayedClippedInput)
{
    auto mixesAtZero = StudioEffectSettings{};
    for (auto row : {StudioRow::toneMix, StudioRow::compress, StudioRow::driveMix, StudioRow::chorus,
                     StudioRow::delay, StudioRow::reverb})
        value(mixesAtZero, row) = 0.0f;
    setSwitch(mixesAtZero, StudioSection::output, false);

    auto fxDryOnly = everythingOn();
    value(fxDryOnly, StudioRow::fxMix) = 0.0f;
    setSwitch(fxDryOnly, StudioSection::output, false);

    struct Case
    {
        const char* name;
        StudioEffectSettings settings;
        double rate;
    };
    const Case cases[] = {{"all off 48k", neutralSettings(), 48000.0},
                          {"all off 44.1k", neutralSettings(), 44100.0},
                          {"all off 96k", neutralSettings(), 96000.0},
                          {"mixes at zero", mixesAtZero, 48000.0},
                          {"fx mix zero", fxDryOnly, 48000.0}};

    auto in = noise(4000, 1.6f); // well above full scale, to show the clip
    for (size_t i = 0; i < in.size(); ++i)
        in.left[i] += 0.3f; // a DC offset for the blocker
    for (const auto& c : cases)
    {
        StudioEffects fx;
        fx.prepare(c.rate, 512, c.settings);
        const auto out = run(fx, in, 512);
        const int d = fx.latencySamples();
        EXPECT_LT(maxDifference(out.left, dcBlockedDelayedClipped(in.left, d, c.rate)), 2e-6f) << c.name;
        EXPECT_LT(maxDifference(out.right, dcBlockedDelayedClipped(in.right, d, c.rate)), 2e-6f) << c.name;
    }
}

TEST(StudioEffects, HostBlocksLongerThanThePreparedSizeMatchOneLongChunk)
{
    const auto in = noise(3000, 0.5f);
    const auto whole = runFresh(everythingOn(), in, 4096);

    StudioEffects small;
    small.prepare(48000.0, 64, everythingOn());
    const auto chunked = run(small, in, 1000); // each host block is cut into chunks of 64
    EXPECT_LT(maxDifference(whole.left, chunked.left), 1e-6f);
    EXPECT_LT(maxDifference(whole.right, chunked.right), 1e-6f);

    // Spans given with start offsets and a negative count behave the same.
    StudioEffects spans;
    spans.prepare(48000.0, 4096, everythingOn());
    juce::AudioBuffer<float> buffer(2, 3000);
    for (int i = 0; i < 3000; ++i)
    {
        buffer.setSample(0, i, in.left[static_cast<size_t>(i)]);
        buffer.setSample(1, i, in.right[static_cast<size_t>(i)]);
    }
    spans.process(buffer, 0, 700);
    spans.process(buffer, 700, 1);
    spans.process(buffer, 701, -1);
    for (int i = 0; i < 3000; i += 97)
        EXPECT_NEAR(buffer.getSample(0, i), whole.left[static_cast<size_t>(i)], 1e-6f) << i;
}

// Silence after a reset takes the shortcut, yet the signal that follows meets delay lines, the
// modulator's phase and every ramp exactly where full processing would have left them.
TEST(StudioEffects, SilenceAfterResetLeavesStateAsIfProcessed)
{
    auto changed = everythingOn();
    value(changed, StudioRow::modRate) = 5.0f;
    value(changed, StudioRow::output) = -6.0f;
    value(changed, StudioRow::room) = 90.0f;
    changed.driveType = 2;
    changed.modType = 0;
    setSwitch(changed, StudioSection::tone, false);

    Stereo signal = noise(6000, 0.4f);
    Stereo in(1500 + signal.size());
    std::copy(signal.left.begin(), signal.left.end(), in.left.begin() + 1500);
    std::copy(signal.right.begin(), signal.right.end(), in.right.begin() + 1500);

    Stereo outputs[2];
    for (int shortcut = 0; shortcut < 2; ++shortcut)
    {
        StudioEffects fx;
        fx.prepare(48000.0, 256, everythingOn());
        fx.setSilentShortcutEnabled(shortcut == 1);
        fx.applySettings(changed); // ramps run during the silence
        outputs[shortcut] = run(fx, in, 300);
    }
    // A skip adds k steps at once where ticks add one at a time: float rounding only (one tick too many
    // or too few on the gain ramp alone would be several times larger).
    EXPECT_LT(maxDifference(outputs[0].left, outputs[1].left), 2e-5f);
    EXPECT_LT(maxDifference(outputs[0].right, outputs[1].right), 2e-5f);
}

TEST(StudioEffects, ResetCutsDelayAndReverbTailsAtItsSample)
{
    auto s = everythingOn();
    value(s, StudioRow::delayTime) = 5.0f;
    value(s, StudioRow::feedback) = 80.0f;
    StudioEffects fx;
    fx.prepare(48000.0, 512, s);

    juce::AudioBuffer<float> buffer(2, 2048);
    buffer.clear();
    for (int i = 0; i < 60; ++i)
        buffer.setSample(0, i, 0.8f * std::sin(0.3f * i));
    fx.process(buffer, 0, 100);
    fx.process(buffer, 0, 100);
    float before = 0.0f;
    for (int i = 0; i < 100; ++i)
        before = std::max(before, std::abs(buffer.getSample(0, i)));
    EXPECT_GT(before, 0.01f);

    fx.reset();
    EXPECT_TRUE(fx.isFresh());
    fx.process(buffer, 100, -1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 100; i < 2048; ++i)
            ASSERT_EQ(buffer.getSample(ch, i), 0.0f) << i;
}

// A section switched on crossfades over 20 ms: with only that section on, the output is the blend of the
// section-off and section-on outputs by a linear ramp (delayed by the latency where the section sits
// before the oversampler).
TEST(StudioEffects, SectionSwitchesCrossfadeOverTwentyMilliseconds)
{
    const StudioSection sections[] = {StudioSection::tone, StudioSection::comp,  StudioSection::drive,
                                      StudioSection::mod,  StudioSection::delay, StudioSection::reverb};
    const auto in = noise(4000, 0.5f);
    constexpr int switchAt = 1024;
    constexpr int rampSteps = 960;

    for (const auto section : sections)
    {
        auto on = onlySection(section);
        value(on, StudioRow::delayTime) = 41.0f;
        auto off = on;
        setSwitch(off, section, false);

        const auto offOut = runFresh(off, in, 512);
        const auto onOut = runFresh(on, in, 512);

        StudioEffects fx;
        fx.prepare(48000.0, 512, off);
        // The crossfade law against a section that ran all along: here it must not sleep while off
        // (waking from sleep is held by the SectionSleep tests).
        fx.setSleepEnabled(false);
        Stereo head(switchAt), tail(in.size() - switchAt);
        std::copy(in.left.begin(), in.left.begin() + switchAt, head.left.begin());
        std::copy(in.right.begin(), in.right.begin() + switchAt, head.right.begin());
        std::copy(in.left.begin() + switchAt, in.left.end(), tail.left.begin());
        std::copy(in.right.begin() + switchAt, in.right.end(), tail.right.begin());
        auto switched = run(fx, head, 512);
        fx.applySettings(on);
        const auto after = run(fx, tail, 512);
        switched.left.insert(switched.left.end(), after.left.begin(), after.left.end());

        const bool beforeOversampler = section == StudioSection::tone || section == StudioSection::comp;
        const int shift = beforeOversampler ? fx.latencySamples() : 0;
        float worst = 0.0f;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const int k = static_cast<int>(i) - switchAt - shift;
            const float ramp = std::clamp(static_cast<float>(k + 1) / rampSteps, 0.0f, 1.0f);
            const float expected = offOut.left[i] + (onOut.left[i] - offOut.left[i]) * ramp;
            worst = std::max(worst, std::abs(switched.left[i] - expected));
        }
        // The Drive sleeps while silent in the mix and wakes with a cleared oversampler and filters, so
        // its first milliseconds differ slightly from a shaper that ran all along (under a mix near 0).
        const float tolerance = section == StudioSection::drive ? 3e-3f : 2e-5f;
        EXPECT_LT(worst, tolerance) << effectSectionName(static_cast<int>(section));
    }
}

// A section at 0 % mix keeps running (delay lines written, compressor envelope following), so raising
// its mix joins a section that ran at 100 % all along once the 40 ms glide is over. The Drive sleeps at
// 0 % and wakes cleared; it must have caught up by then too.
TEST(StudioEffects, RaisingAMixFromZeroJoinsTheRunningSection)
{
    struct Case
    {
        StudioSection section;
        StudioRow mix;
    };
    const Case cases[] = {
        {StudioSection::tone, StudioRow::toneMix},   {StudioSection::comp, StudioRow::compress},
        {StudioSection::drive, StudioRow::driveMix}, {StudioSection::mod, StudioRow::chorus},
        {StudioSection::delay, StudioRow::delay},    {StudioSection::reverb, StudioRow::reverb}};
    const auto in = noise(12000, 0.4f);
    constexpr size_t raiseAt = 4096;
    for (const auto& c : cases)
    {
        auto full = onlySection(c.section);
        value(full, StudioRow::delayTime) = 200.0f; // echoes of the input before the raise come after it
        value(full, StudioRow::feedback) = 60.0f;
        auto silent = full;
        value(silent, c.mix) = 0.0f;

        const auto reference = runFresh(full, in);
        StudioEffects fx;
        fx.prepare(48000.0, 512, silent);
        Stereo head(raiseAt), tail(in.size() - raiseAt);
        std::copy(in.left.begin(), in.left.begin() + raiseAt, head.left.begin());
        std::copy(in.right.begin(), in.right.begin() + raiseAt, head.right.begin());
        std::copy(in.left.begin() + raiseAt, in.left.end(), tail.left.begin());
        std::copy(in.right.begin() + raiseAt, in.right.end(), tail.right.begin());
        run(fx, head, 512);
        fx.applySettings(full);
        const auto raised = run(fx, tail, 512);

        float worst = 0.0f;
        for (size_t i = 1920 + 64; i < tail.size(); ++i)
            worst = std::max(worst, std::abs(raised.left[i] - reference.left[raiseAt + i]));
        EXPECT_LT(worst, 1e-5f) << effectSectionName(static_cast<int>(c.section));
    }
}

// A row change glides over 40 ms: here the output gain, in dB, read back from a steady input.
TEST(StudioEffects, RowChangesGlideOverFortyMilliseconds)
{
    auto s = neutralSettings();
    StudioEffects fx, twin;
    fx.prepare(48000.0, 512, s);
    twin.prepare(48000.0, 512, s);
    value(s, StudioRow::output) = -12.0f;
    fx.applySettings(s);

    const auto in = sine(4000, 0.5f, 440.0);
    const auto glided = run(fx, in, 512);
    const auto reference = run(twin, in, 512);
    for (const int i : {0, 1, 479, 959, 1439, 1918, 1919, 1920, 3000})
    {
        const float db = -12.0f * std::min(1.0f, static_cast<float>(i + 1) / 1920.0f);
        EXPECT_NEAR(glided.left[static_cast<size_t>(i)],
                    reference.left[static_cast<size_t>(i)] * std::pow(10.0f, db / 20.0f), 2e-6f)
            << i;
    }
}

TEST(StudioEffects, SettingsChangeDetectionIgnoresTheTempoInFreeTime)
{
    StudioEffects fx;
    StudioEffectSettings s;
    fx.prepare(48000.0, 64, s);
    s.tempo = 140.0;
    fx.applySettings(s);
    EXPECT_EQ(fx.settings().tempo, 100.0) << "free time: a tempo change is no change";
    s.delaySync = 4;
    fx.applySettings(s);
    s.tempo = 90.0;
    fx.applySettings(s);
    EXPECT_EQ(fx.settings().tempo, 90.0);
}

TEST(StudioEffects, LeavesUnpreparedMonoAndEmptyCallsUntouched)
{
    juce::AudioBuffer<float> stereo(2, 64), mono(1, 64);
    stereo.clear();
    mono.clear();
    stereo.setSample(0, 3, 0.5f);
    mono.setSample(0, 3, 0.5f);

    StudioEffects unprepared;
    unprepared.process(stereo, 0, -1);
    EXPECT_EQ(stereo.getSample(0, 3), 0.5f);

    StudioEffects fx;
    fx.prepare(48000.0, 64, StudioEffectSettings{});
    fx.process(mono, 0, -1);
    EXPECT_EQ(mono.getSample(0, 3), 0.5f);
    fx.process(stereo, 10, 0);
    fx.process(stereo, 64, 5);
    EXPECT_EQ(stereo.getSample(0, 3), 0.5f);
    EXPECT_TRUE(fx.isFresh());
}

TEST(StudioEffects, ExtremeSettingsStayFiniteAndBelowFullScale)
{
    StudioEffectSettings s = everythingOn();
    value(s, StudioRow::feedback) = 85.0f;
    value(s, StudioRow::modFeedback) = -90.0f;
    value(s, StudioRow::driveGain) = 36.0f;
    value(s, StudioRow::reverbDecay) = 12.0f;
    value(s, StudioRow::room) = 100.0f;
    value(s, StudioRow::damping) = 0.0f;
    value(s, StudioRow::output) = 6.0f;
    value(s, StudioRow::width) = 200.0f;
    value(s, StudioRow::body) = 12.0f;
    value(s, StudioRow::air) = 12.0f;
    s.reverbType = 1;
    const auto out = runFresh(s, noise(48000, 4.0f), 512);
    for (size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        ASSERT_LE(std::abs(out.left[i]), 0.999999f);
        ASSERT_LE(std::abs(out.right[i]), 0.999999f);
    }
}

TEST(StudioEffects, TailShareFollowsReverbAndEchoes)
{
    StudioEffects fx;
    auto s = neutralSettings();
    fx.prepare(48000.0, 64, s);
    EXPECT_EQ(fx.tailSeconds(), 0.0);

    setSwitch(s, StudioSection::reverb, true);
    setSwitch(s, StudioSection::delay, true);
    value(s, StudioRow::reverb) = 10.0f;
    value(s, StudioRow::delay) = 10.0f;
    value(s, StudioRow::feedback) = 50.0f;
    s.delaySync = 3;
    s.tempo = 120.0;
    fx.applySettings(s);
    // 12 ms + 1.5 x 1.8 s, then 0.375 s x ceil(ln 1e-4 / ln 0.5) = 14 repeats.
    EXPECT_NEAR(fx.tailSeconds(), 0.012 + 2.7 + 0.375 * 14, 1e-6);
}
