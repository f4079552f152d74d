/*
 * Turns the bytes of a WAV, FLAC or Ogg Vorbis file into float channels, or into a phrase saying
 * why the file is refused. A file is read whole into memory under a size limit, told apart by its
 * leading tag and passed to a decoder, which asks the caller's callback how many frames to produce
 * once the sample rate is known. The result then goes through shared checks of channels, rate,
 * length and finite values. An empty string means success throughout, and the phrases start with a
 * verb so that callers can put the sample's name in front.
 */
#include "SampleDecoding.h"

#include "CodecDecoders.h"

#include "common/RegularFileRead.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace rasmet::import
{
namespace
{

bool startsWith(const juce::MemoryBlock& bytes, const char* tag, size_t at = 0)
{
    const auto length = std::strlen(tag);
    // The size test comes first, so a file shorter than the tag is not compared past its end.
    return bytes.getSize() >= at + length && std::memcmp(bytes.begin() + at, tag, length) == 0;
}

juce::String checkFormat(const DecodedSample& sample, int channels, const SampleLimits& limits)
{
    if (channels < 1 || channels > limits.maxChannels)
        return "has " + juce::String(channels) + " channels (1 or 2 are read)";
    // Written as a negated range so that a NaN rate, which fails both comparisons, is refused too.
    if (!(sample.sampleRate >= limits.lowestRate && sample.sampleRate <= limits.highestRate))
        return "has a sample rate of " + juce::String(sample.sampleRate) + " Hz";
    if (sample.fileFrames < limits.minimumFrames)
        return "is shorter than " + juce::String(limits.minimumFrames) + " frames";
    return {};
}

juce::String decodeWav(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                       const SampleLimits& limits)
{
    juce::WavAudioFormat format;
    // The stream reads `bytes` in place without a copy, so `bytes` must outlive the reader.
    std::unique_ptr<juce::AudioFormatReader> reader(
        format.createReaderFor(new juce::MemoryInputStream(bytes, false), true));
    if (reader == nullptr)
        return "is not a WAV file the framework can read";
    out.sampleRate = reader->sampleRate;
    out.fileFrames = reader->lengthInSamples;
    const int channels = int(reader->numChannels);
    // Checked before the buffer is allocated, since the channel count and length come from the
    // file's header.
    if (auto problem = checkFormat(out, channels, limits); problem.isNotEmpty())
        return problem;
    const auto& meta = reader->metadataValues;
    if (meta.containsKey("MidiUnityNote"))
    {
        // A note outside 0..127 counts as none given.
        const int note = meta.getValue("MidiUnityNote", "-1").getIntValue();
        out.rootNote = note >= 0 && note <= 127 ? note : -1;
    }
    if (meta.getValue("NumSampleLoops", "0").getIntValue() > 0)
    {
        out.loopStart = meta.getValue("Loop0Start", "-1").getLargeIntValue();
        out.loopEnd = meta.getValue("Loop0End", "-1").getLargeIntValue();
    }
    // No callback or a negative count takes the whole file, and a larger count is clamped: 5000
    // wanted of 1000 frames gives 1000. A count of 0 skips the read and leaves the header's values
    // with empty channels.
    const auto count = wanted ? wanted(out.sampleRate) : -1;
    const auto frames = int(count < 0 ? out.fileFrames : juce::jlimit(juce::int64(0), out.fileFrames, count));
    juce::AudioBuffer<float> buffer(channels, juce::jmax(1, frames));
    if (frames > 0 && !reader->read(&buffer, 0, frames, 0, true, channels > 1))
        return "cannot be read to its end";
    out.channels.assign(size_t(channels), {});
    for (int c = 0; c < channels; ++c)
        out.channels[size_t(c)].assign(buffer.getReadPointer(c), buffer.getReadPointer(c) + frames);
    return {};
}

} // namespace

juce::String decodeSampleData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                              const SampleLimits& limits)
{
    out = {};
    juce::String problem;
    // A RIFF file names its content at byte 8, after the tag and a four-byte size.
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WAVE", 8))
        problem = decodeWav(bytes, wanted, out, limits);
    else if (startsWith(bytes, "fLaC"))
        problem = canDecodeFlac() ? decodeFlacData(bytes, wanted, out, limits)
                                  : "is FLAC, which this build does not read";
    else if (startsWith(bytes, "OggS"))
        problem = canDecodeVorbis() ? decodeVorbisData(bytes, wanted, out, limits)
                                    : "is Ogg Vorbis, which this build does not read";
    else
        problem = "is not a WAV, FLAC or Ogg Vorbis file";
    // Run for every format on the channels really produced, so the decoders share one set of
    // limits.
    if (problem.isEmpty())
        problem = checkFormat(out, int(out.channels.size()), limits);
    if (problem.isEmpty())
        for (const auto& channel : out.channels)
            for (const auto x : channel)
                if (!std::isfinite(x))
                    return "holds samples that are not numbers";
    if (problem.isNotEmpty())
        out = {};
    return problem;
}

juce::String decodeSample(const juce::File& file, const FramesWanted& wanted, DecodedSample& out,
                          const SampleLimits& limits)
{
    juce::MemoryBlock bytes;
    switch (readRegularFile(file, limits.maxFileBytes, bytes))
    {
    case FileReadOutcome::read:
        return decodeSampleData(bytes, wanted, out, limits);
    case FileReadOutcome::tooLarge:
        return "is larger than " + juce::String(limits.maxFileBytes / (1024 * 1024)) + " MB";
    case FileReadOutcome::missing:
        return "is missing or not a regular file";
    case FileReadOutcome::unreadable:
    case FileReadOutcome::incomplete:
    case FileReadOutcome::stopped:
        break;
    }
    return "cannot be read";
}

} // namespace rasmet::import
