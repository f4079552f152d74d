#include "effects/GuitarAmp.h"
#include "effects/StudioEffects.h"
#include "realtime/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

// Settings changes of every kind, resets mid-stream, silence after a reset and host blocks longer than
// the prepared size: none of it may allocate, lock or block.
TEST(StudioRealtime, SettingsProcessAndResetStayRealtimeSafe)
{
    StudioEffects fx;
    StudioEffectSettings s;
    fx.prepare(48000.0, 256, s);

    juce::AudioBuffer<float> buffer(2, 1024);
    for (int block = 0; block < 24; ++block)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x =
                block % 6 == 5 ? 0.0f : 0.5f * std::sin(0.01f * static_cast<float>(i + block * 1024));
            buffer.setSample(0, i, x);
            buffer.setSample(1, i, -x);
        }
        s.values[rowIndex(StudioRow::driveMix)] = static_cast<float>(block % 3) * 40.0f;
        s.values[rowIndex(StudioRow::room)] = static_cast<float>(block * 4);
        s.values[rowIndex(StudioRow::compThreshold)] = -static_cast<float>(block);
        s.values[rowIndex(StudioRow::ceiling)] = -static_cast<float>(block % 5);
        s.switches[static_cast<size_t>(block % 7)] = block % 2 == 0;
        s.driveType = block % 3;
        s.modType = (block + 1) % 3;
        s.reverbType = (block + 2) % 3;
        s.delaySync = block % 7;
        s.tempo = 60.0 + block * 5.0;
        {
            ScopedRealtimeCheck realtime;
            fx.applySettings(s);
            fx.process(buffer, 0, 300);
            if (block % 4 == 3)
                fx.reset();
            fx.process(buffer, 300, -1);
            if (block % 6 == 4)
                fx.reset(); // the next block is silent: the shortcut runs
        }
    }
    EXPECT_TRUE(std::isfinite(buffer.getSample(0, 100)));
}

// Sound, then silence until the tails have decayed and the amplifier and the studio chain take
// their silent shortcut again: the checks of their state and the re-arming stay realtime-safe.
TEST(StudioRealtime, ReturningToTheSilentShortcutAfterPlayingStaysRealtimeSafe)
{
    StudioEffectSettings s;
    s.values[rowIndex(StudioRow::reverbDecay)] = 0.3f;
    s.values[rowIndex(StudioRow::feedback)] = 10.0f;
    s.values[rowIndex(StudioRow::delayTime)] = 100.0f;
    s.values[rowIndex(StudioRow::compRelease)] = 20.0f;
    s.values[rowIndex(StudioRow::limitRelease)] = 20.0f;
    StudioEffects fx;
    GuitarAmp amp;
    fx.prepare(48000.0, 512, s);
    amp.prepare(48000.0, 512, AmpSettings{});

    juce::ScopedNoDenormals noDenormals;
    juce::AudioBuffer<float> buffer(2, 512);
    for (int block = 0; block < 10 * 48000 / 512 && !(fx.isFresh() && amp.isFresh() && block > 20); ++block)
    {
        buffer.clear();
        if (block < 20)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                buffer.setSample(0, i, 0.5f * std::sin(0.01f * static_cast<float>(i + block * 512)));
                buffer.setSample(1, i, 0.3f * std::sin(0.013f * static_cast<float>(i + block * 512)));
            }
        ScopedRealtimeCheck realtime;
        amp.process(buffer, 0, -1);
        fx.process(buffer, 0, -1);
    }
    EXPECT_TRUE(fx.isFresh());
    EXPECT_TRUE(amp.isFresh());
}

// Sections and the amplifier switched off until they sleep (their crossfades ended), asleep through
// sound and through silence long enough for the silent shortcut, then switched on again mid-sound:
// falling asleep, sleeping and waking stay realtime-safe.
TEST(StudioRealtime, SleepingAndWakingSectionsStayRealtimeSafe)
{
    StudioEffectSettings on;
    on.values[rowIndex(StudioRow::delay)] = 40.0f;
    on.values[rowIndex(StudioRow::chorus)] = 50.0f;
    on.values[rowIndex(StudioRow::driveMix)] = 50.0f;
    auto off = on;
    off.switches.fill(false);
    AmpSettings lead;
    lead.type = 3;
    AmpSettings direct;
    direct.type = 0;

    StudioEffects fx;
    GuitarAmp amp;
    fx.prepare(48000.0, 256, on);
    amp.prepare(48000.0, 256, lead);

    juce::ScopedNoDenormals noDenormals;
    juce::AudioBuffer<float> buffer(2, 512);
    bool slept = false, shortcutWhileAsleep = false;
    // About 9 s of silence while asleep: long enough for the DC blocker's tail to reach zero and
    // then fill the 4.1 s echo lines, which the shortcut waits for.
    for (int block = 0; block < 1000; ++block)
    {
        const bool sound = block < 100 || block >= 880;
        buffer.clear();
        if (sound)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                buffer.setSample(0, i, 0.5f * std::sin(0.01f * static_cast<float>(i + block * 512)));
                buffer.setSample(1, i, 0.3f * std::sin(0.013f * static_cast<float>(i + block * 512)));
            }
        const bool switchedOn = block < 10 || block >= 900;
        {
            ScopedRealtimeCheck realtime;
            fx.applySettings(switchedOn ? on : off);
            amp.applySettings(switchedOn ? lead : direct);
            amp.process(buffer, 0, 200);
            amp.process(buffer, 200, -1);
            fx.process(buffer, 0, 100);
            fx.process(buffer, 100, -1);
        }
        slept = slept || (fx.isAsleep(StudioSection::delay) && amp.isBypassed());
        shortcutWhileAsleep = shortcutWhileAsleep || (fx.isAsleep(StudioSection::reverb) && fx.isFresh());
    }
    EXPECT_TRUE(slept);
    EXPECT_TRUE(shortcutWhileAsleep);
    EXPECT_FALSE(fx.isAsleep(StudioSection::delay));
    EXPECT_FALSE(amp.isBypassed());
    EXPECT_TRUE(std::isfinite(buffer.getSample(0, 100)));
}
