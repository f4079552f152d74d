#include "effects/GuitarAmp.h"
#include "effects/StudioEffects.h"
#include "effects/StudioFixture.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// A burst of sound, silence long enough for every tail to decay to exact zero, then sound again.
Stereo burstSilenceBurst(int silentSamples)
{
    const Stereo burst = noise(9600, 0.5f);
    Stereo in(2 * burst.size() + static_cast<size_t>(silentSamples));
    std::copy(burst.left.begin(), burst.left.end(), in.left.begin());
    std::copy(burst.right.begin(), burst.right.end(), in.right.begin());
    std::copy(burst.left.begin(), burst.left.end(), in.left.end() - static_cast<long>(burst.size()));
    std::copy(burst.right.begin(), burst.right.end(), in.right.end() - static_cast<long>(burst.size()));
    return in;
}

// Runs an engine over the input block by block; counts the blocks that began with its shortcut armed.
template <typename Engine>
Stereo runCounting(Engine& engine, const Stereo& in, int& freshBlocks)
{
    Stereo out = in;
    juce::AudioBuffer<float> buffer(2, block);
    juce::ScopedNoDenormals noDenormals; // as in the processor's callback
    freshBlocks = 0;
    for (size_t start = 0; start < in.size(); start += block)
    {
        const int n = static_cast<int>(std::min<size_t>(block, in.size() - start));
        std::copy_n(in.left.begin() + static_cast<long>(start), n, buffer.getWritePointer(0));
        std::copy_n(in.right.begin() + static_cast<long>(start), n, buffer.getWritePointer(1));
        freshBlocks += start > 0 && engine.isFresh() ? 1 : 0;
        engine.process(buffer, 0, n);
        std::copy_n(buffer.getReadPointer(0), n, out.left.begin() + static_cast<long>(start));
        std::copy_n(buffer.getReadPointer(1), n, out.right.begin() + static_cast<long>(start));
    }
    return out;
}

// With and without the shortcut: the same samples, bit for bit, and the shortcut did take over.
template <typename Engine, typename Settings>
void expectShortcutChangesNothing(const Settings& settings, int silentSamples, const char* what)
{
    const Stereo in = burstSilenceBurst(silentSamples);
    Stereo outputs[2];
    int fresh[2] = {0, 0};
    for (int shortcut = 0; shortcut < 2; ++shortcut)
    {
        Engine engine;
        engine.prepare(rate, block, settings);
        engine.setSilentShortcutEnabled(shortcut == 1);
        outputs[shortcut] = runCounting(engine, in, fresh[shortcut]);
    }
    EXPECT_EQ(fresh[0], 0) << what;
    // The shortcut holds for the rest of the silence once the tails are gone.
    EXPECT_GT(fresh[1], silentSamples / block / 8) << what;
    EXPECT_TRUE(outputs[0].left == outputs[1].left && outputs[0].right == outputs[1].right) << what;
    EXPECT_GT(maxDifference(outputs[1].left, std::vector<float>(in.size(), 0.0f)), 0.01f) << what;
}
} // namespace

TEST(SilentAfterPlaying, StudioChainTakesItsShortcutOnceTailsDecayAndSoundsTheSame)
{
    StudioEffectSettings quick; // the default sound with a short reverb and releases
    value(quick, StudioRow::reverbDecay) = 0.3f;
    value(quick, StudioRow::compRelease) = 20.0f;
    value(quick, StudioRow::limitRelease) = 20.0f;
    value(quick, StudioRow::feedback) = 10.0f;
    value(quick, StudioRow::delayTime) = 100.0f;
    auto everything = everythingOn();
    value(everything, StudioRow::reverbDecay) = 0.3f;
    value(everything, StudioRow::feedback) = 20.0f;
    value(everything, StudioRow::compRelease) = 20.0f;
    value(everything, StudioRow::limitRelease) = 20.0f;
    expectShortcutChangesNothing<StudioEffects>(quick, 10 * 48000, "default sound");
    expectShortcutChangesNothing<StudioEffects>(everything, 10 * 48000, "every section on");
}

TEST(SilentAfterPlaying, AmplifierTakesItsShortcutOnceTailsDecayAndSoundsTheSame)
{
    for (int type : {0, 1, 3})
    {
        AmpSettings s;
        s.type = type;
        expectShortcutChangesNothing<GuitarAmp>(s, 3 * 48000, "amplifier type");
    }
}
