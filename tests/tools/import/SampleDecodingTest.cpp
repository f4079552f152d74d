/*
 * Feeds encoded samples to the decoder from memory and compares what comes back with the generated
 * tone, or with the refusal expected. Success is an empty message; a refusal is a message and a
 * sample without frames. The caller's limit is a function from sample rate to frames, so a length
 * in seconds can be asked for before the rate is known.
 */
#include "import/SampleDecoding.h"

#include "ImportFixtures.h"
#include "support/CompressedSamples.h"

#include <gtest/gtest.h>

using namespace rasmet;
using namespace rasmet::import;

// WAV, FLAC and Ogg Vorbis samples decode to the recording they hold, only as far as asked.
TEST(SampleDecoding, ReadsWavFlacAndVorbisAsFarAsAsked)
{
    const auto tone = test::pluckedTone(57.0, 48000.0, 0.5, 0.5);
    const auto wav = encodeWav(tone.data(), int(tone.size()), 1, 48000, 24);
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool available;
        double tolerance; // largest difference from the generated samples
    };
    // A build without a codec's library cannot encode either: the file's signature stands for it.
    const auto orSignature = [](juce::MemoryBlock bytes, const char* signature)
    {
        // The four signature bytes are enough for the decoder to recognise the format and answer
        // that this build does not read it.
        if (bytes.isEmpty())
            bytes.append(signature, 4);
        return bytes;
    };
    // Tolerances follow the formats: a 24-bit step is about 1.2e-7, well under 1e-6, while Vorbis
    // is lossy and needs far more room.
    const Case cases[] = {
        {"WAV", wav, true, 1e-6},
        {"FLAC", orSignature(test::encodeFlac(tone, 48000), "fLaC"), canDecodeFlac(), 1e-4},
        {"Ogg Vorbis", orSignature(test::encodeVorbis(tone, 48000), "OggS"), canDecodeVorbis(), 0.05}};
    for (const auto& c : cases)
    {
        DecodedSample sample;
        // At 48000 Hz this asks for 14400 of the tone's 24000 frames. fileFrames must still report
        // the full length although decoding stops early.
        const auto error = decodeSampleData(
            c.bytes, [](double rate) { return juce::int64(0.3 * rate); }, sample);
        if (!c.available)
        {
            EXPECT_TRUE(error.contains("this build does not read")) << c.name << ": " << error;
            continue;
        }
        ASSERT_EQ(error, "") << c.name;
        EXPECT_EQ(sample.sampleRate, 48000.0) << c.name;
        ASSERT_EQ(sample.channels.size(), 1u) << c.name;
        EXPECT_EQ(sample.frames(), 14400) << c.name;
        EXPECT_NEAR(double(sample.fileFrames), 24000.0, 1.0) << c.name;
        double largest = 0.0;
        for (int i = 0; i < sample.frames(); ++i)
            largest = std::max(largest, std::abs(double(sample.channels[0][size_t(i)] - tone[size_t(i)])));
        EXPECT_LT(largest, c.tolerance) << c.name;
        EXPECT_NEAR(test::centsBetween(test::estimateHz(sample.channels[0], 1, 48000.0, 0.05, 0.1),
                                       test::midiHz(57.0)),
                    0.0, 3.0)
            << c.name;
    }
}

TEST(SampleDecoding, RefusesWhatTheRecordingsLoaderRefuses)
{
    // Three frames is one short of the minimum of four; the 64 values make 16 frames of four
    // channels.
    const std::vector<float> three(3, 0.5f), quad(64, 0.1f);
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* expected;
    } cases[] = {{"three frames", encodeWav(three.data(), 3, 1, 44100, 16), "shorter than 4 frames"},
                 {"four channels", encodeWav(quad.data(), 16, 4, 44100, 16), "has 4 channels"},
                 {"text", juce::MemoryBlock("not a sample at all", 19), "not a WAV, FLAC or Ogg Vorbis file"},
                 {"truncated FLAC", juce::MemoryBlock("fLaC\0\0\0\x22", 8), ""}};
    for (const auto& c : cases)
    {
        DecodedSample sample;
        const auto error = decodeSampleData(c.bytes, {}, sample);
        EXPECT_NE(error, "") << c.name;
        EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error;
        // A refused sample must hold no frames, so a caller cannot pick up part of one.
        EXPECT_EQ(sample.frames(), 0) << c.name;
    }
}
