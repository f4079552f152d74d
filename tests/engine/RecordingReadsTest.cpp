#include "engine/RecordingReads.h"
#include "support/TinySampleSet.h"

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
