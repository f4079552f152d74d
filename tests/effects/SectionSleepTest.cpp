#include "StudioFixture.h"
#include "effects/GuitarAmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

using namespace rasmet;
using namespace rasmet::test;

namespace
{
constexpr StudioSection sleepers[] = {StudioSection::tone,  StudioSection::comp,   StudioSection::mod,
                                      StudioSection::delay, StudioSection::reverb, StudioSection::output};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Long memories, so that whatever a section keeps shows: many repeats, a long reverb, a slow release.
StudioEffectSettings longMemories(StudioEffectSettings s)
{
    value(s, StudioRow::delayTime) = 41.0f;
    value(s, StudioRow::feedback) = 80.0f;
    value(s, StudioRow::reverbDecay) = 8.0f;
    value(s, StudioRow::compRelease) = 1000.0f;
    value(s, StudioRow::modFeedback) = 60.0f;
    return s;
}

// Noise for the first `burst` samples, then a 300 Hz sine.
Stereo burstThenSine(size_t n, size_t burst, float burstLevel)
{
    auto x = sine(n, 0.3f, 300.0);
    const auto loud = noise(burst, burstLevel, 5);
    for (size_t i = 0; i < burst; ++i)
    {
        x.left[i] = loud.left[i];
        x.right[i] = loud.right[i];
    }
    return x;
}
} // namespace

// A switched-off section multiplies its wet signal by exactly 0 once its 20 ms crossfade has ended:
// skipping its work gives the same samples as running it, during the crossfade and after it.
TEST(SectionSleep, SwitchedOffSectionsSkipTheirWorkWithoutChangingASample)
{
    struct Case
    {
        const char* name;
        StudioEffectSettings from;
        StudioEffectSettings to;
    };
    std::vector<Case> cases;
    for (const auto section : sleepers)
    {
        auto off = longMemories(everythingOn());
        setSwitch(off, section, false);
        cases.push_back({effectSectionName(static_cast<int>(section)), longMemories(everythingOn()), off});
    }
    auto allOff = longMemories(everythingOn());
    allOff.switches.fill(false);
    cases.push_back({"all at once", longMemories(everythingOn()), allOff});
    cases.push_back({"off from the start", allOff, allOff});
    StudioEffectSettings defaults;
    defaults.switches.fill(false);
    cases.push_back({"default rows, all off", defaults, defaults});

    const auto in = noise(12000, 0.5f);
    for (const auto& c : cases)
        for (const int block : {64, 509})
        {
            Stereo outputs[2];
            for (const bool sleep : {true, false})
            {
                StudioEffects fx;
                fx.prepare(48000.0, block, c.from);
                fx.setSleepEnabled(sleep);
                outputs[sleep ? 0 : 1] = run(fx, in, block, {{1000, c.to}});
                if (sleep)
                {
                    for (const auto section : sleepers)
                        EXPECT_EQ(fx.isAsleep(section), !c.to.switches[sectionIndex(section)])
                            << c.name << ", " << effectSectionName(static_cast<int>(section));
                }
            }
            EXPECT_TRUE(sameBits(outputs[0].left, outputs[1].left)) << c.name << " at " << block;
            EXPECT_TRUE(sameBits(outputs[0].right, outputs[1].right)) << c.name << " at " << block;
        }
}

// A section switched on again holds nothing of what it held before it slept: no old echoes, reverb or
// envelope come back. Its lines (Mod, Delay) have kept only the input since, which is the same for both
// inputs here. Running through the switch-off instead, the old tails are still there.
TEST(SectionSleep, ASectionSwitchedOnAgainHoldsNothingFromBeforeItSlept)
{
    constexpr size_t offAt = 2000, onAt = 40000, length = 46000;
    // The same sine from the burst's end: with or without the burst, the chain's own DC blocker has
    // forgotten the difference long before the section wakes.
    const auto withBurst = burstThenSine(length, 3000, 0.9f);
    const auto withoutBurst = burstThenSine(length, 3000, 0.0f);
    for (const auto section : sleepers)
    {
        auto on = longMemories(onlySection(section));
        if (section == StudioSection::output)
            value(on, StudioRow::ceiling) = -12.0f;
        auto off = on;
        setSwitch(off, section, false);
        const auto name = effectSectionName(static_cast<int>(section));

        std::vector<float> afterWake[2][2]; // [sleep][burst]
        for (const bool sleep : {true, false})
            for (const bool burst : {true, false})
            {
                StudioEffects fx;
                fx.prepare(48000.0, 256, on);
                fx.setSleepEnabled(sleep);
                const auto out = run(fx, burst ? withBurst : withoutBurst, 256, {{offAt, off}, {onAt, on}});
                afterWake[sleep ? 0 : 1][burst ? 0 : 1].assign(out.left.begin() + onAt, out.left.end());
            }
        EXPECT_LT(maxDifference(afterWake[0][0], afterWake[0][1]), 1e-6f) << name;
        if (section == StudioSection::delay || section == StudioSection::reverb)
        {
            EXPECT_GT(maxDifference(afterWake[1][0], afterWake[1][1]), 1e-3f) << name;
        }
    }
}

// Switched on again mid-note, a section fades in without a step, at full Dry / Wet: the Mod and Delay
// lines give their first reads the input's own history (empty lines would start the echo of the
// ringing note with a jump), cleared filters and envelopes settle under the ramp, and the reverb
// builds up from the switch.
TEST(SectionSleep, ASectionSwitchedOnAgainFadesInWithoutAStep)
{
    constexpr size_t offAt = 4000, onAt = 20000, length = 30000;
    const auto in = sine(length, 0.5f, 300.0);
    // The sine's own largest step from one sample to the next, 0.5 x 2 pi x 300 / 48000.
    const float ownStep = 0.0197f;
    for (const auto section : sleepers)
    {
        auto on = onlySection(section);
        value(on, StudioRow::delayTime) = 41.0f;
        auto off = on;
        setSwitch(off, section, false);
        StudioEffects fx;
        fx.prepare(48000.0, 128, on);
        const auto out = run(fx, in, 128, {{offAt, off}, {onAt, on}});
        EXPECT_GT(std::abs(out.left[onAt + 4800]), 0.0f);
        float largest = 0.0f;
        for (size_t i = onAt; i < length; ++i)
            largest = std::max(largest, std::abs(out.left[i] - out.left[i - 1]));
        EXPECT_LT(largest, 1.3f * ownStep) << effectSectionName(static_cast<int>(section));
    }
}

namespace
{
AmpSettings ampType(int type)
{
    AmpSettings s;
    s.type = type;
    s.gain = 18.0f;
    return s;
}

// The amplifier over `in` in blocks of 256; before the block that holds each change's sample, its
// settings are applied.
juce::AudioBuffer<float> renderAmp(GuitarAmp& amp, juce::AudioBuffer<float> in,
                                   const std::vector<std::pair<int, AmpSettings>>& changes)
{
    constexpr int block = 256;
    for (int start = 0; start < in.getNumSamples(); start += block)
    {
        for (const auto& [at, settings] : changes)
            if (start <= at && at < start + block)
                amp.applySettings(settings);
        amp.process(in, start, std::min(block, in.getNumSamples() - start));
    }
    return in;
}

bool sameBits(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp(a.getReadPointer(ch, from), b.getReadPointer(ch, from),
                        static_cast<size_t>(a.getNumSamples() - from) * sizeof(float)) != 0)
            return false;
    return true;
}

juce::AudioBuffer<float> asBuffer(const Stereo& x)
{
    juce::AudioBuffer<float> buffer(2, static_cast<int>(x.size()));
    std::copy(x.left.begin(), x.left.end(), buffer.getWritePointer(0));
    std::copy(x.right.begin(), x.right.end(), buffer.getWritePointer(1));
    return buffer;
}
} // namespace

// "Direct / DI" fully dry blends the amplifier in by exactly 0: passing the dry path alone gives the
// same samples as running the amplifier, through the 25 ms blend into Direct and after it.
TEST(SectionSleep, DirectSkipsTheAmplifierWithoutChangingASample)
{
    const auto in = asBuffer(noise(12000, 0.6f));
    for (const int from : {0, 1, 2, 3})
    {
        juce::AudioBuffer<float> outputs[2];
        for (const bool bypass : {true, false})
        {
            GuitarAmp amp;
            amp.prepare(48000.0, 256, ampType(from));
            amp.setBypassEnabled(bypass);
            outputs[bypass ? 0 : 1] = renderAmp(amp, in, {{2000, ampType(0)}});
            if (bypass)
            {
                EXPECT_TRUE(amp.isBypassed()) << "from type " << from;
            }
        }
        EXPECT_TRUE(sameBits(outputs[0], outputs[1])) << "from type " << from;
    }
}

// Leaving "Direct / DI", the amplifier starts from cleared filters and a reset oversampler, whatever
// it played before, under a blend that rises from 0 over 25 ms.
TEST(SectionSleep, LeavingDirectStartsFromAClearedAmplifier)
{
    constexpr int offAt = 2000, onAt = 20000;
    const auto withBurst = asBuffer(burstThenSine(26000, 3000, 0.9f));
    const auto withoutBurst = asBuffer(burstThenSine(26000, 3000, 0.0f));
    juce::AudioBuffer<float> outputs[2];
    for (const bool burst : {true, false})
    {
        GuitarAmp amp;
        amp.prepare(48000.0, 256, ampType(2));
        outputs[burst ? 0 : 1] =
            renderAmp(amp, burst ? withBurst : withoutBurst, {{offAt, ampType(0)}, {onAt, ampType(2)}});
        EXPECT_FALSE(amp.isBypassed());
    }
    EXPECT_TRUE(sameBits(outputs[0], outputs[1], onAt - onAt % 256));
}
