#include "PedalAmpSignals.h"
#include "StudioFixture.h"
#include "support/SampleHash.h"

#include "effects/StudioDelay.h"
#include "effects/StudioLanes.h"
#include "effects/StudioMod.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace rasmet;
using namespace rasmet::test;

namespace
{
constexpr double rate = 48000.0;

// One section alone, in chunks of `chunk` samples, taking `later` from the chunk that starts the
// second half. A chunk of one sample gives every read its own write order, as a sample-by-sample
// section would.
Stereo renderSection(StudioSection section, const StudioEffectSettings& first,
                     const StudioEffectSettings& later, const Stereo& in, int chunk)
{
    StudioLanes lanes;
    lanes.prepare(rate, chunk, first.values);
    RampSmoother on;
    on.setRampLength(0.02, rate);
    on.setCurrentAndTarget(1.0f);
    StudioMod mod;
    StudioDelay echo;
    mod.prepare(rate, first.modType);
    echo.prepare(rate, studioDelaySeconds(first));
    Stereo out = in;
    const size_t half = in.size() / 2;
    for (size_t start = 0; start < in.size(); start += static_cast<size_t>(chunk))
    {
        const auto& s = start < half ? first : later;
        lanes.setTargets(s.values);
        mod.setCharacter(s.modType);
        echo.setDelaySeconds(studioDelaySeconds(s));
        const int n = static_cast<int>(std::min(in.size() - start, static_cast<size_t>(chunk)));
        lanes.fill(n);
        if (section == StudioSection::mod)
            mod.process(out.left.data() + start, out.right.data() + start, n, lanes, on);
        else
            echo.process(out.left.data() + start, out.right.data() + start, n, lanes, on);
    }
    return out;
}

std::uint64_t hashOf(const Stereo& x)
{
    return test::stereoHash(x.left, x.right);
}

void expectSameBits(const Stereo& a, const Stereo& b, const char* what, int chunk)
{
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_EQ(a.left[i], b.left[i]) << what << " chunk " << chunk << " sample " << i;
        ASSERT_EQ(a.right[i], b.right[i]) << what << " chunk " << chunk << " sample " << i;
    }
}
} // namespace

// The passes that read a whole block before writing it give the bits of reading and writing sample by
// sample: a chorus whose delay sweeps from 5 samples to 400 (across the block, so both forms take
// turns) and then glides, a flanger that does the same and glides into the chorus, a phaser that
// glides into the flanger, and an echo with tape colour whose time then glides; in the wide and the
// baseline builds alike. The hashes hold what these sections gave when they ran sample by sample.
TEST(StudioBlockPasses, GiveTheSampleBySampleBits)
{
    const auto in = noise(2 * 13440, 0.4f, 5); // halves of whole chunks of 7, 64 and 480

    StudioEffectSettings chorus;
    value(chorus, StudioRow::chorus) = 100.0f;
    value(chorus, StudioRow::modCentre) = 0.0f;
    value(chorus, StudioRow::modDepth) = 100.0f;
    value(chorus, StudioRow::modRate) = 3.0f;
    value(chorus, StudioRow::modFeedback) = -70.0f;
    value(chorus, StudioRow::modWidth) = 100.0f;
    auto chorusLater = chorus;
    value(chorusLater, StudioRow::modCentre) = 60.0f;
    value(chorusLater, StudioRow::modRate) = 0.7f;
    value(chorusLater, StudioRow::modWidth) = 30.0f;

    auto flanger = chorus;
    flanger.modType = 1;
    value(flanger, StudioRow::modCentre) = 40.0f;
    auto flangerLater = flanger;
    flangerLater.modType = 0; // glides into the chorus

    auto phaser = chorus;
    phaser.modType = 2;
    value(phaser, StudioRow::modCentre) = 50.0f;
    auto phaserLater = phaser;
    phaserLater.modType = 1; // glides into the flanger

    StudioEffectSettings echo;
    value(echo, StudioRow::delay) = 100.0f;
    value(echo, StudioRow::delayTime) = 40.0f;
    value(echo, StudioRow::feedback) = 70.0f;
    value(echo, StudioRow::crossfeed) = 40.0f;
    value(echo, StudioRow::delayColour) = 60.0f;
    auto echoLater = echo;
    value(echoLater, StudioRow::delayTime) = 90.0f;
    value(echoLater, StudioRow::delayColour) = 0.0f;

    struct Case
    {
        const char* name;
        StudioSection section;
        StudioEffectSettings first, later;
        std::uint64_t expectedHash; // x86-64, glibc's libm
    };
    const Case cases[] = {{"chorus", StudioSection::mod, chorus, chorusLater, 17778413926340155931ull},
                          {"flanger", StudioSection::mod, flanger, flangerLater, 5009866713504354074ull},
                          {"phaser", StudioSection::mod, phaser, phaserLater, 13954372559578019407ull},
                          {"echo", StudioSection::delay, echo, echoLater, 11453485197632961814ull}};
    for (const auto& c : cases)
    {
        const auto bySample = renderSection(c.section, c.first, c.later, in, 1);
        EXPECT_GT(maxDifference(bySample.left, in.left), 0.1f) << c.name << " is heard";
        EXPECT_EQ(hashOf(bySample), c.expectedHash) << c.name;
        for (const bool wide : {true, false})
        {
            const test::WideVectorsAllowed build(wide);
            for (const int chunk : {1, 7, 64, 480})
                expectSameBits(renderSection(c.section, c.first, c.later, in, chunk), bySample, c.name,
                               chunk);
        }
    }
}
