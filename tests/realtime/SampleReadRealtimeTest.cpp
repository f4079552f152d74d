/*
 * Reads library slots and one recording inside a ScopedRealtimeCheck, with files, library and
 * decoded WAV set up before the scope opens and the sum checked after it closes, so that only the
 * reads themselves run under the check.
 */
#include "RealtimeCheck.h"

#include "samples/SampleLibrary.h"
#include "tools/support/WavWriter.h"

#include <gtest/gtest.h>

using namespace rasmet;

// The reads the voice engine makes on the audio thread: published slots and recording samples.
TEST(SampleReadRealtime, SlotsAndRecordingReadsNeitherAllocateNorLock)
{
    const auto scratch = juce::File::createTempFile("corvel-rt");
    scratch.createDirectory();
    SampleLibrary library({scratch.getChildFile("module.so"), {}, scratch.getChildFile("samples.path")});

    std::vector<float> tone(2000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(std::sin(double(i) * 0.05));
    Recording recording;
    ASSERT_TRUE(recording.loadFromData(encodeWav(tone.data(), 1000, 2, 44100, 24)));
    recording.fadeFrames = 441;

    float sum = 0.0f;
    {
        rasmet::test::ScopedRealtimeCheck realtime;
        for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
            sum += library.getSampleSet(slot) == nullptr ? 0.0f : 1.0f;
        // Runs from before frame 0 to past the 1000 recorded frames, so reads outside the
        // recording are covered too.
        for (double position = -3.0; position < 1003.0; position += 0.37)
            sum += recording.interpolatedAt(1, position) + recording.sampleAt(0, int(position));
    }
    EXPECT_TRUE(std::isfinite(sum));
    scratch.deleteRecursively();
}
