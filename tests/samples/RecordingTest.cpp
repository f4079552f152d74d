/*
 * Feeds hand-built and encoded WAV images to Recording and checks which are accepted, how samples
 * decode, and what loading derives from them: peak, gain and startOffset. RiffBuilder supplies odd
 * layouts and exact integer samples, encodeWav longer float signals. Tests that read derived
 * fields load under ASSERT_TRUE, since those values mean nothing after a refusal. Expected numbers
 * follow from the sample values, so a changed fixture needs them worked out again.
 */
#include "samples/Recording.h"
#include "samples/WavFixtures.h"
#include "tools/support/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace rasmet;
using rasmet::test::RiffBuilder;

namespace
{

std::vector<int> frames(int count, int value = 1000)
{
    return std::vector<int>(size_t(count), value);
}

struct ParseCase
{
    const char* name;
    juce::MemoryBlock file;
    bool accepted;
};

} // namespace

TEST(Recording, ParsesOnlyTheSupportedLayouts)
{
    using B = RiffBuilder;
    const auto pcm16 = B::pcm(frames(8), 2);
    const auto pcm24 = B::pcm(frames(8), 3);
    // Refused rows stand beside accepted ones that differ little. 3 frames against 4 marks the
    // minimum length. The 3-byte LIST chunk passes with its pad byte but not without: skipping the
    // pad then lands one byte into the "fmt " id. A fmt chunk must come before data, yet one after
    // the data still counts, as its 8 bits refuse the file.
    const ParseCase cases[] = {
        {"pcm16 mono", B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", pcm16).build(), true},
        {"data before fmt",
         B().chunk("data", pcm16).chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", pcm16).build(), false},
        {"extensible pcm 24-bit",
         B().chunk("fmt ", B::fmt(0xFFFE, 1, 44100, 24)).chunk("data", pcm24).build(), true},
        {"extensible float", B().chunk("fmt ", B::fmt(0xFFFE, 1, 44100, 24, 3)).chunk("data", pcm24).build(),
         false},
        {"8-bit", B().chunk("fmt ", B::fmt(1, 1, 44100, 8)).chunk("data", B::pcm(frames(8), 1)).build(),
         false},
        {"32-bit", B().chunk("fmt ", B::fmt(1, 1, 44100, 32)).chunk("data", B::pcm(frames(8), 4)).build(),
         false},
        {"three channels", B().chunk("fmt ", B::fmt(1, 3, 44100, 16)).chunk("data", pcm16).build(), false},
        {"zero rate", B().chunk("fmt ", B::fmt(1, 1, 0, 16)).chunk("data", pcm16).build(), false},
        {"later fmt refuses",
         B().chunk("fmt ", B::fmt(1, 1, 44100, 16))
             .chunk("data", pcm16)
             .chunk("fmt ", B::fmt(1, 1, 44100, 8))
             .build(),
         false},
        {"3 frames", B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", B::pcm(frames(3), 2)).build(),
         false},
        {"4 frames", B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", B::pcm(frames(4), 2)).build(),
         true},
        {"odd chunk padded",
         B().chunk("LIST", {1, 2, 3}).chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", pcm16).build(),
         true},
        {"odd chunk unpadded",
         B().chunk("LIST", {1, 2, 3}, false)
             .chunk("fmt ", B::fmt(1, 1, 44100, 16))
             .chunk("data", pcm16)
             .build(),
         false},
        {"no data", B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("LIST", pcm16).build(), false},
    };
    for (const auto& c : cases)
    {
        // A fresh object for each row, so a frameCount above zero can only come from this row's
        // file.
        Recording r;
        EXPECT_EQ(r.loadFromData(c.file), c.accepted) << c.name;
        EXPECT_EQ(r.frameCount > 0, c.accepted) << c.name;
    }

    Recording r;
    auto truncated = B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", pcm16).build();
    // The data chunk still declares 16 bytes, but 15 are left.
    truncated.setSize(truncated.getSize() - 1);
    EXPECT_FALSE(r.loadFromData(truncated)) << "a chunk larger than the bytes left";
    auto notWave = B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", pcm16).build();
    static_cast<char*>(notWave.getData())[8] = 'X';
    EXPECT_FALSE(r.loadFromData(notWave));
    EXPECT_FALSE(r.loadFromData(juce::MemoryBlock(43, true)));
    EXPECT_EQ(r.sampleAt(0, 0), 0.0f) << "a failed recording reads silence";
}

TEST(Recording, DecodesLittleEndianSamplesWithChannelClamp)
{
    using B = RiffBuilder;
    Recording r;
    // Eight values make four stereo frames: frame 0 is (8388607, -8388608), frame 1 is (4194304,
    // -1). The third byte carries the sign and the divisor is 2^23, so 4194304 reads as 0.5.
    ASSERT_TRUE(r.loadFromData(B().chunk("fmt ", B::fmt(1, 2, 48000, 24))
                                   .chunk("data", B::pcm({8388607, -8388608, 4194304, -1, 0, 0, 0, 0}, 3))
                                   .build()));
    EXPECT_EQ(r.channelCount, 2);
    EXPECT_EQ(r.bytesPerSample, 3);
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_EQ(r.frameCount, 4);
    EXPECT_EQ(r.dataOffset, 44u);
    EXPECT_FLOAT_EQ(r.sampleAt(0, 0), 8388607.0f / 8388608.0f);
    EXPECT_FLOAT_EQ(r.sampleAt(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(r.sampleAt(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(r.sampleAt(1, 1), -1.0f / 8388608.0f);
    EXPECT_FLOAT_EQ(r.sampleAt(5, 1), r.sampleAt(1, 1));
    // Frames outside 0 to frameCount - 1 read as silence; -1 and 4 are the nearest ones on either
    // side.
    EXPECT_EQ(r.sampleAt(0, -1), 0.0f);
    EXPECT_EQ(r.sampleAt(0, 4), 0.0f);

    Recording mono16;
    ASSERT_TRUE(mono16.loadFromData(B().chunk("fmt ", B::fmt(1, 1, 44100, 16))
                                        .chunk("data", B::pcm({-32768, 16384, 1, 0, 0}, 2))
                                        .build()));
    EXPECT_EQ(mono16.frameCount, 5);
    EXPECT_FLOAT_EQ(mono16.sampleAt(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(mono16.sampleAt(1, 1), 0.5f) << "channel 1 of a mono file is channel 0";
}

TEST(Recording, PeakLooksAtEveryFourthFrameAndSetsTheNormalisingGain)
{
    using B = RiffBuilder;
    // Frames 0, 4, 8 and 12 are looked at. The 30000 in frame 1 would give a peak of 0.92 if it
    // were seen; frame 8 gives 7864 / 32768 = 0.24, its sign dropped.
    std::vector<int> values(16, 0);
    values[1] = 30000; // between the analysed frames
    values[8] = -7864; // 0.24
    Recording r;
    ASSERT_TRUE(
        r.loadFromData(B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", B::pcm(values, 2)).build()));
    EXPECT_NEAR(r.peak, 0.24f, 1e-4f);
    // Peak 0.24 times gain 2 is 0.48. By the same product the quiet file below (3 / 32768) would
    // need a gain of about 5243 and the loud one about 0.48, so 12 and 0.5 are the limits.
    EXPECT_NEAR(r.gain, 2.0f, 1e-3f);

    Recording quiet;
    ASSERT_TRUE(quiet.loadFromData(
        B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", B::pcm(frames(8, 3), 2)).build()));
    EXPECT_FLOAT_EQ(quiet.gain, 12.0f);
    Recording loud;
    ASSERT_TRUE(loud.loadFromData(
        B().chunk("fmt ", B::fmt(1, 1, 44100, 16)).chunk("data", B::pcm(frames(8, 32767), 2)).build()));
    EXPECT_FLOAT_EQ(loud.gain, 0.5f);
}

TEST(Recording, OnsetLeadsTheFirstLoudFrameByTwoMilliseconds)
{
    struct Case
    {
        // rightOnly also picks the layout: -1 is mono, 0 is stereo with the loud sample on the
        // left, 1 is stereo with it on the right.
        int rate, frameCount, loudFrame, rightOnly, expected;
    };
    // Two milliseconds are 88 frames at 44100 Hz and 96 at 48000 Hz. Frame 50 is nearer the start
    // than that, so its offset stops at 0. At 1000 Hz frame 2000 lies just outside the searched
    // stretch; if found, it would give 1998.
    const Case cases[] = {
        {44100, 2000, 1000, 0, 1000 - 88},
        {44100, 2000, 50, 0, 0},
        {48000, 2000, 500, 1, 500 - 96}, // the last channel counts too
        {1000, 2100, 2000, -1, 0},       // silent for the first two seconds
    };
    for (const auto& c : cases)
    {
        const int channels = c.rightOnly >= 0 ? 2 : 1;
        std::vector<float> samples(size_t(c.frameCount * channels), 0.0f);
        samples[size_t(c.loudFrame * channels + (channels - 1) * std::max(c.rightOnly, 0))] = 0.5f;
        Recording r;
        ASSERT_TRUE(r.loadFromData(encodeWav(samples.data(), c.frameCount, channels, c.rate, 16)));
        EXPECT_EQ(r.startOffset, c.expected) << c.rate << " " << c.loudFrame;
    }
}

TEST(Recording, InterpolatesCatmullRomAndFadesAtTheEnd)
{
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i) / 2000.0f;
    Recording r;
    // 24 bits keep the rounding of stored samples below the 1e-6 tolerance; one 16-bit step is
    // about 3e-5.
    ASSERT_TRUE(r.loadFromData(encodeWav(ramp.data(), 1000, 1, 44100, 24)));
    EXPECT_NEAR(r.interpolatedAt(0, 500.0), 0.25f, 1e-6f);
    EXPECT_NEAR(r.interpolatedAt(0, 500.25), 500.25f / 2000.0f, 1e-6f) << "exact on a straight line";

    std::vector<float> bump{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    Recording b;
    ASSERT_TRUE(b.loadFromData(encodeWav(bump.data(), 6, 1, 44100, 24)));
    // Halfway between frames the four neighbours weigh -1, 9, 9 and -1 sixteenths, so a lone 1
    // next to the position gives 9 / 16, where linear interpolation would give 0.5.
    EXPECT_NEAR(b.interpolatedAt(0, 1.5), 0.5625f, 1e-6f); // 0.5 * (1 + 0.5 * (1 + 0.5 * -3)) + ...
    EXPECT_NEAR(b.interpolatedAt(0, 2.5), 0.5625f, 1e-6f);

    // Read before fadeFrames is set, as the reference for the ratio. Half a frame remains before
    // the end at 1000, so the fade factor is 0.5 / 441 = 0.0011.
    const float unfaded = r.interpolatedAt(0, 999.5);
    r.fadeFrames = 441;
    EXPECT_NEAR(r.interpolatedAt(0, 999.5) / unfaded, 0.0011, 0.0001);
    EXPECT_NEAR(r.interpolatedAt(0, 500.0), 0.25f, 1e-6f) << "no fade before the last 441 frames";
    EXPECT_EQ(r.interpolatedAt(0, 1000.5), 0.0f);
    // 1e12 does not fit a 32-bit int and NaN makes ordered comparisons false, so a position has to
    // be checked before it becomes a frame index.
    EXPECT_EQ(r.interpolatedAt(0, 1e12), 0.0f);
    EXPECT_EQ(r.interpolatedAt(0, std::nan("")), 0.0f);
}

TEST(Recording, LoadFromFileRefusesMissingAndOversizedFiles)
{
    const auto folder = juce::File::createTempFile("recording");
    ASSERT_TRUE(folder.createDirectory());
    std::vector<float> tone(64, 0.25f);
    const auto good = folder.getChildFile("good.wav");
    ASSERT_TRUE(good.replaceWithData(encodeWav(tone.data(), 64, 1, 44100, 16).getData(), 44 + 128));

    Recording r;
    EXPECT_TRUE(r.loadFromFile(good));
    EXPECT_EQ(r.data.getSize(), good.getSize()) << "the file bytes are the only storage";
    EXPECT_FALSE(r.loadFromFile(folder.getChildFile("missing.wav")));

    const auto huge = folder.getChildFile("huge.wav");
    ASSERT_TRUE(huge.replaceWithData(encodeWav(tone.data(), 64, 1, 44100, 16).getData(), 44 + 128));
    // Grows the file to the smallest size over the limit. Its start is still the good recording,
    // so the size is what has to refuse it.
    std::filesystem::resize_file(huge.getFullPathName().toStdString(),
                                 std::uintmax_t(Recording::maxFileBytes) + 1);
    EXPECT_FALSE(r.loadFromFile(huge));
    folder.deleteRecursively();
}
