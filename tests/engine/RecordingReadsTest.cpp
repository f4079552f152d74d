#include "engine/RecordingReads.h"
#include "support/TinySampleSet.h"
#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>

#include <random>

using namespace rasmet;

TEST(RecordingReads, MatchTheRecordingsOwnInterpolationBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (const int channels : {1, 2})
        for (const int bits : {16, 24})
        {
            std::vector<float> frames(static_cast<size_t>(300 * channels));
            for (auto& x : frames)
                x = sample(random);
            auto recording = test::makeRecording(frames, channels, 44100, bits);
            recording->fadeFrames = channels == 2 ? 50 : 0;
            for (int channel = 0; channel < 3; ++channel)
            {
                const recordingReads::Reader reader(*recording, channel);
                for (double position = -3.0; position < 304.0; position += 0.37)
                    ASSERT_EQ(reader.at(position), recording->interpolatedAt(channel, position))
                        << channels << " channels, " << bits << " bits, channel " << channel << " at "
                        << position;
            }
        }
}

// Runs read as single reads do, at any rate, near the edges and in the end fade, on the baseline
// and the wide build alike; a run leaves its windows fit for the single reads that follow it (an
// event every frame after a long stretch).
TEST(RecordingReads, RunsMatchSingleReadsBitForBitAndLeaveTheirWindowsValid)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    struct Case
    {
        double start;
        double step;
        int count;
    };
    // Slow and fast, whole and fractional steps, chunk and block sizes, starts at and near the
    // edges, and steps so fast that a chunk's frames overflow the decoded block.
    const Case cases[] = {{1.0, 1.0, 256},  {0.5, 0.919, 256},    {3.3, 0.5, 100},   {2.0, 1.0594, 64},
                          {10.7, 2.7, 65},  {5.1, 7.3, 120},      {1.2, 31.9, 40},   {900.4, 0.83, 256},
                          {1500.0, 1.0, 9}, {1700.25, 1.13, 256}, {1750.0, 0.25, 8}, {-1.5, 1.0, 12},
                          {20.0, 0.0, 30},  {40.5, 1.0, 7}};
    for (const bool wide : {false, true})
        for (const int channels : {1, 2})
            for (const int bits : {16, 24})
            {
                const test::WideVectorsAllowed build(wide);
                std::vector<float> frames(static_cast<size_t>(2000 * channels));
                for (auto& x : frames)
                    x = sample(random);
                auto recording = test::makeRecording(frames, channels, 44100, bits);
                recording->fadeFrames = 300;
                const recordingReads::Reader left(*recording, 0);
                const recordingReads::Reader right(*recording, 1);
                for (const auto& c : cases)
                {
                    std::vector<double> positions(static_cast<size_t>(c.count) + 8);
                    for (size_t f = 0; f < positions.size(); ++f)
                        positions[f] = c.start + c.step * static_cast<double>(f);
                    std::vector<float> outLeft(positions.size()), outRight(positions.size());
                    ReadWindow windowLeft, windowRight;
                    if (channels == 2)
                        left.runStereo(positions.data(), c.count, outLeft.data(), outRight.data(), windowLeft,
                                       windowRight);
                    else
                    {
                        left.run(positions.data(), c.count, outLeft.data(), windowLeft);
                        right.run(positions.data(), c.count, outRight.data(), windowRight);
                    }
                    // Then frame by frame with the same windows.
                    for (size_t f = static_cast<size_t>(c.count); f < positions.size(); ++f)
                    {
                        const int i = static_cast<int>(positions[f]);
                        const auto t = static_cast<float>(positions[f] - i);
                        outLeft[f] = left.at(positions[f], i, t, windowLeft);
                        outRight[f] = right.at(positions[f], i, t, windowRight);
                    }
                    for (size_t f = 0; f < positions.size(); ++f)
                    {
                        ASSERT_EQ(outLeft[f], recording->interpolatedAt(0, positions[f]))
                            << (wide ? "wide, " : "") << channels << " channels, " << bits
                            << " bits, run from " << c.start << " by " << c.step << ", frame " << f;
                        ASSERT_EQ(outRight[f], recording->interpolatedAt(1, positions[f]))
                            << (wide ? "wide, " : "") << channels << " channels, " << bits
                            << " bits, run from " << c.start << " by " << c.step << ", frame " << f;
                    }
                }
            }
}

// Runs whose direct reads end at the last frame they may touch, at every alignment of the decoding's
// steps to the end of the data, which is the end of its allocation: the sanitizer suite catches a
// wide load that reaches past it.
TEST(RecordingReads, RunsEndingAtTheLastDirectFrameReadNothingPastTheData)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    constexpr int frameCount = 600; // an even count of 24-bit samples: no pad byte after the data
    std::vector<float> frames(static_cast<size_t>(frameCount));
    for (auto& x : frames)
        x = sample(random);
    for (const int bits : {16, 24})
    {
        const auto recording = test::makeRecording(frames, 1, 44100, bits);
        const auto* bytes = static_cast<const std::uint8_t*>(recording->data.getData());
        ASSERT_EQ(bytes + recording->dataOffset + frameCount * (bits / 8), bytes + recording->data.getSize());
        const recordingReads::Reader reader(*recording, 0);
        for (const bool wide : {false, true})
        {
            const test::WideVectorsAllowed build(wide);
            for (int count = 60; count < 200; count += 7) // chunks of every length up to three
                for (int start = 0; start < 8; ++start)
                {
                    std::vector<double> positions(static_cast<size_t>(count));
                    for (size_t f = 0; f < positions.size(); ++f)
                        positions[f] = frameCount - count + 2 - start + static_cast<double>(f);
                    std::vector<float> out(positions.size());
                    ReadWindow window;
                    reader.run(positions.data(), count, out.data(), window);
                    for (size_t f = 0; f < positions.size(); ++f)
                        ASSERT_EQ(out[f], recording->interpolatedAt(0, positions[f]))
                            << (wide ? "wide, " : "") << bits << " bits, " << count << " frames ending "
                            << start << " past the last direct frame, frame " << f;
                }
        }
    }
}
