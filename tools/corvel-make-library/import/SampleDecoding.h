#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace rasmet::import
{

// A recording decoded into floats, one vector per channel, with what its file says about itself.
struct DecodedSample
{
    std::vector<std::vector<float>> channels;
    double sampleRate = 0.0;
    juce::int64 fileFrames = 0; // the whole file's length, of which `channels` may hold a part
    int rootNote = -1;          // the note the file says it was recorded at, -1 when it says nothing
    juce::int64 loopStart = -1, loopEnd = -1;

    int frames() const { return channels.empty() ? 0 : int(channels.front().size()); }
};

// Limits every sample file must pass: outside bytes, read as the recordings loader reads them.
struct SampleLimits
{
    juce::int64 maxFileBytes = juce::int64(512) * 1024 * 1024;
    int maxChannels = 2;
    double lowestRate = 8000.0, highestRate = 384000.0;
    int minimumFrames = 4;
};

// How many frames from the start of a file to decode, given its sample rate (fewer where the file
// ends); a negative count decodes the whole file.
using FramesWanted = std::function<juce::int64(double sampleRate)>;

// Decodes the first frames of a WAV, FLAC or Ogg Vorbis file, told apart by their first bytes.
// Empty on success, else why the file cannot be used. Any thread.
juce::String decodeSample(const juce::File& file, const FramesWanted& wanted, DecodedSample& out,
                          const SampleLimits& limits = {});

// The same over the file's bytes.
juce::String decodeSampleData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                              const SampleLimits& limits = {});

// Which of the compressed formats this build reads.
bool canDecodeFlac();
bool canDecodeVorbis();

} // namespace rasmet::import
