#include "import/SfzSource.h"

#include "ImportFixtures.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::import;

namespace
{

struct Rendered
{
    Audio audio;
    juce::String error;
};

Rendered renderFrom(const juce::File& sfz, int note, double pitch, double seconds)
{
    Rendered out;
    auto source = SfzSource::open(sfz, out.error);
    if (source == nullptr)
        return out;
    const auto picks = source->nearest(note, 100, false, 1);
    if (picks.empty())
        return out;
    out.error = source->prepare({{picks[0], pitch}}, seconds, 1);
    if (out.error.isNotEmpty())
        return out;
    auto renderer = source->makeRenderer(out.error);
    renderer->render(picks[0], pitch, 44100.0, seconds, out.audio, out.error);
    return out;
}

} // namespace

// A region plays as a sampler plays it: tuned by its tune and transpose, from its offset to its
// end, looped where it loops, and a recording shorter than asked stays shorter.
TEST(SfzSource, PlaysRegionsAsASamplerDoes)
{
    test::TemporaryFolder folder;
    const int rate = 44100;
    test::writeWav(folder.child("flat.wav"), test::pluckedTone(59.5, rate, 0.5, 0.5), rate);
    test::writeWav(folder.child("low.wav"), test::pluckedTone(48.0, rate, 0.5, 0.5), rate);
    // 0.1 s of a steady tone whose loop is a whole number of periods (A4: 440 Hz, 100 periods).
    std::vector<float> steady(size_t(rate / 10));
    for (size_t i = 0; i < steady.size(); ++i)
        steady[i] = float(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 440.0 * double(i) / rate));
    test::writeWav(folder.child("steady.wav"), steady, rate);
    const auto sfz = folder.child("i.sfz");
    sfz.replaceWithText(
        "<region> sample=flat.wav key=60 tune=50\n"
        "<region> sample=low.wav key=62 transpose=12 offset=4410 end=13229\n"
        "<region> sample=steady.wav key=69 loop_mode=loop_continuous loop_start=0 loop_end=4409\n"
        "<region> sample=steady.wav key=81 pitch_keycenter=69 loop_mode=no_loop\n");

    const auto tuned = renderFrom(sfz, 60, 60.0, 0.4);
    ASSERT_EQ(tuned.error, "");
    EXPECT_NEAR(
        test::centsBetween(test::estimateHz(tuned.audio.channels[0], 1, rate, 0.05, 0.1), test::midiHz(60.0)),
        0.0, 3.0);

    // Key 62 plays its recording of 48 an octave up, as 60, from 0.1 s in to 0.3 s: read twice as
    // fast, that is 0.1 s.
    const auto moved = renderFrom(sfz, 62, 62.0, 1.0);
    ASSERT_EQ(moved.error, "");
    EXPECT_NEAR(test::centsBetween(test::estimateHz(moved.audio.channels[0], 1, rate, 0.01, 0.05),
                                   test::midiHz(60.0)),
                0.0, 3.0);
    EXPECT_NEAR(moved.audio.frames(), 8820 / 2, 60);

    const auto looped = renderFrom(sfz, 69, 69.0, 0.5);
    ASSERT_EQ(looped.error, "");
    EXPECT_EQ(looped.audio.frames(), int(0.5 * rate));
    EXPECT_NEAR(test::centsBetween(test::estimateHz(looped.audio.channels[0], 1, rate, 0.3, 0.1), 440.0), 0.0,
                3.0);

    const auto once = renderFrom(sfz, 81, 81.0, 0.5);
    ASSERT_EQ(once.error, "");
    EXPECT_NEAR(once.audio.frames(), rate / 10 / 2, 60); // kept whole: an octave up, half as long
}
