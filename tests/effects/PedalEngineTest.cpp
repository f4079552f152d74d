#include "effects/DistortionPedal.h"
#include "effects/PedalAmpSignals.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
constexpr double rate = 48000.0;

PedalSettings pedalOn(int model, float drive = 60.0f, float tone = 50.0f, float mix = 100.0f,
                      float level = -6.0f)
{
    PedalSettings p;
    p.enabled = true;
    p.model = model;
    p.drive = drive;
    p.tone = tone;
    p.level = level;
    p.mix = mix;
    return p;
}

// Processes `input` in blocks of `block` samples with `changes` applied before given blocks.
template <typename Changes>
juce::AudioBuffer<float> run(DistortionPedal& pedal, juce::AudioBuffer<float> input, int block,
                             Changes changes)
{
    for (int start = 0, index = 0; start < input.getNumSamples(); start += block, ++index)
    {
        changes(pedal, index);
        pedal.process(input, start, std::min(block, input.getNumSamples() - start));
    }
    return input;
}

juce::AudioBuffer<float> run(DistortionPedal& pedal, juce::AudioBuffer<float> input, int block)
{
    return run(pedal, std::move(input), block, [](DistortionPedal&, int) {});
}
} // namespace

TEST(DistortionPedal, ZerosInGiveExactlyZeroOutInEveryModel)
{
    for (int model = 0; model < 4; ++model)
        for (float drive : {0.0f, 100.0f})
        {
            SCOPED_TRACE(testing::Message() << "model " << model << " drive " << drive);
            DistortionPedal pedal;
            pedal.prepare(rate, 256, pedalOn(model, drive, 100.0f));
            juce::AudioBuffer<float> silence(2, 2000);
            silence.clear();
            const auto out = run(pedal, silence, 256);
            EXPECT_EQ(out.getMagnitude(0, 0, 2000), 0.0f);
            EXPECT_EQ(out.getMagnitude(1, 0, 2000), 0.0f);
        }
}

// The dry path has the oversampler's latency, so a blend or a bypass never shifts the signal in time.
TEST(DistortionPedal, MixZeroAndBypassGiveTheInputDelayedByTheLatency)
{
    struct Case
    {
        bool enabled;
        float mix;
    };
    for (const auto& c : {Case{true, 0.0f}, Case{false, 0.0f}, Case{false, 100.0f}})
    {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " mix " << c.mix);
        DistortionPedal pedal;
        auto settings = pedalOn(3, 100.0f, 50.0f, c.mix);
        settings.enabled = c.enabled;
        pedal.prepare(rate, 128, settings);
        const int latency = pedal.latencySamples();
        ASSERT_GT(latency, 0);

        // With a silence in the middle: a bypassed pedal passes it without touching its dry path
        // once that has emptied, and the sound after it still comes out delayed.
        auto input = test::stereoNoise(1000, 0.5f);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::clear(input.getWritePointer(ch, 300), 400);
        EXPECT_TRUE(test::isDelayedCopy(run(pedal, input, 100), input, latency));
    }
}

TEST(DistortionPedal, LatencyFollowsTheOversamplerOnlyAndSplitCallsMatchOneCall)
{
    DistortionPedal small, large, other;
    small.prepare(rate, 32, pedalOn(1));
    large.prepare(rate, 4096, pedalOn(1));
    auto off = pedalOn(2);
    off.enabled = false;
    other.prepare(rate, 32, off);
    EXPECT_EQ(small.latencySamples(), large.latencySamples());
    EXPECT_EQ(small.latencySamples(), other.latencySamples());

    // A block far longer than the prepared size, in uneven calls with a negative count at the end,
    // against one call on an engine prepared for the whole block; with a model crossfade and drive
    // and tone ramps running, so that law refreshes fall at different places in each engine's chunks.
    small.applySettings(pedalOn(2, 95.0f, 10.0f));
    large.applySettings(pedalOn(2, 95.0f, 10.0f));
    auto input = test::stereoSine(3000, 330.0, rate, 0.4f);
    auto whole = input;
    large.process(whole, 0, 3000);
    small.process(input, 0, 77);
    small.process(input, 77, 1000);
    small.process(input, 1077, -1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ(input.getSample(ch, i), whole.getSample(ch, i)) << "channel " << ch << " sample " << i;
}

// Model changes crossfade over 20 ms and switching ramps, even when a change interrupts a fade.
TEST(DistortionPedal, ModelAndSwitchChangesNeverClick)
{
    constexpr int block = 48; // 1 ms
    const auto input = test::stereoSine(9600, 110.0, rate, 0.5f);
    // Far louder than the dry signal, so that a switch without a ramp would jump.
    const auto loud = [](int model) { return pedalOn(model, 60.0f, 50.0f, 100.0f, 12.0f); };

    struct Case
    {
        const char* name;
        int firstModel;
        bool startsOn;
        std::vector<std::pair<int, PedalSettings>> changes; // block index, settings
    };
    auto off = loud(0);
    off.enabled = false;
    const Case cases[] = {
        {"models back and forth within 20 ms",
         0,
         true,
         {{50, loud(3)}, {55, loud(0)}, {60, loud(2)}, {63, loud(1)}, {70, loud(3)}}},
        {"switched off and on again mid-ramp", 0, true, {{52, off}, {62, loud(0)}, {102, off}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DistortionPedal pedal;
        auto first = loud(c.firstModel);
        first.enabled = c.startsOn;
        pedal.prepare(rate, block, first);
        const auto out = run(pedal, input, block,
                             [&](DistortionPedal& p, int index)
                             {
                                 for (const auto& [at, settings] : c.changes)
                                     if (at == index)
                                         p.applySettings(settings);
                             });

        // The steadiest reference: each involved model alone, and the dry signal.
        float steady = test::largestStep(input, 0, 0, 9600);
        for (int model = 0; model < 4; ++model)
        {
            DistortionPedal alone;
            alone.prepare(rate, block, loud(model));
            steady = std::max(steady, test::largestStep(run(alone, input, block), 0, 2400, 9600));
        }
        EXPECT_LT(test::largestStep(out, 0, 2400, 9600), 1.1f * steady);
    }
}

TEST(DistortionPedal, AModelFadingInStartsFromAClearedCircuit)
{
    constexpr int block = 48; // 1 ms
    const auto input = test::stereoSine(9600, 110.0, rate, 0.5f);
    // Model 0 plays, model 1 takes over, then model 0 comes back after its fade-out ended.
    DistortionPedal returning;
    returning.prepare(rate, block, pedalOn(0));
    auto back = run(returning, input, block,
                    [](DistortionPedal& p, int index)
                    {
                        if (index == 40)
                            p.applySettings(pedalOn(1));
                        if (index == 120)
                            p.applySettings(pedalOn(0));
                    });
    // The same input with model 1 from the start, and model 0 first heard at the same block.
    DistortionPedal fresh;
    fresh.prepare(rate, block, pedalOn(1));
    auto first = run(fresh, input, block,
                     [](DistortionPedal& p, int index)
                     {
                         if (index == 120)
                             p.applySettings(pedalOn(0));
                     });

    // Model 1 has played the same sine for 80 ms in both, so its state has converged; a model 0
    // that kept its filters from block 40 would sound different from one starting cleared.
    float largest = 0.0f;
    for (int i = 120 * block; i < 9600; ++i)
        largest = std::max(largest, std::abs(back.getSample(0, i) - first.getSample(0, i)));
    EXPECT_LT(largest, 1e-3f);
}
