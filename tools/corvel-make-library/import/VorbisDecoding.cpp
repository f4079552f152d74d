/*
 * Decodes an Ogg Vorbis recording held in memory into one float vector per channel, using
 * libvorbisfile. The library pulls its bytes through three callbacks that share a MemorySource and
 * its read position. decodeVorbisData opens the stream, checks the channel count, then appends
 * blocks until it has the wanted frames or the stream ends. A fault comes back as the rest of a
 * sentence ("is damaged ..."), an empty string means success. Builds without the library get the
 * same two functions, which only say that Vorbis is not read.
 */
#include "CodecDecoders.h"

#if CORVEL_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>

#include <limits>
#endif

namespace rasmet::import
{

#if CORVEL_HAVE_VORBISFILE
namespace
{

// Refers to the caller's block without copying it. position must stay within 0..size, because
// readBytes subtracts it from an unsigned size.
struct MemorySource
{
    const juce::MemoryBlock& bytes;
    size_t position = 0;
};

size_t readBytes(void* to, size_t size, size_t count, void* data)
{
    auto& source = *static_cast<MemorySource*>(data);
    if (size == 0)
        return 0;
    // Only whole items count, as with fread: 10 bytes left, size 4 and count 5 give 2 items, 8
    // bytes.
    const auto items = std::min(count, (source.bytes.getSize() - source.position) / size);
    std::memcpy(to, source.bytes.begin() + source.position, items * size);
    source.position += items * size;
    return items;
}

int seekBytes(void* data, ogg_int64_t offset, int whence)
{
    auto& source = *static_cast<MemorySource*>(data);
    const auto size = ogg_int64_t(source.bytes.getSize());
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(source.position)
                                                  : size;
    const auto target = base + offset;
    if (target < 0 || target > size)
        return -1;
    source.position = size_t(target);
    return 0;
}

long tellBytes(void* data)
{
    return long(static_cast<MemorySource*>(data)->position);
}

} // namespace

bool canDecodeVorbis()
{
    return true;
}

juce::String decodeVorbisData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                              const SampleLimits& limits)
{
    MemorySource source{bytes};
    // There is no close function, because the bytes stay the caller's.
    const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
        return "is not an Ogg Vorbis stream";
    juce::String problem;
    const auto* info = ov_info(&file, -1);
    const int channels = info != nullptr ? info->channels : 0;
    if (channels < 1 || channels > limits.maxChannels)
        problem = "has " + juce::String(channels) + " channels (1 or 2 are read)";
    else
    {
        out.sampleRate = double(info->rate);
        out.fileFrames = juce::int64(ov_pcm_total(&file, -1));
        out.channels.assign(size_t(channels), {});
        // The sample rate is known here, so wanted can turn seconds into frames. A negative count,
        // or no function, means the whole stream.
        const auto count = wanted ? wanted(out.sampleRate) : -1;
        auto left = count < 0 ? std::numeric_limits<juce::int64>::max() : count;
        while (problem.isEmpty() && left > 0)
        {
            float** pcm = nullptr;
            int stream = 0;
            const auto got = ov_read_float(&file, &pcm, int(std::min<juce::int64>(left, 4096)), &stream);
            if (got == 0)
                break;
            // A chained stream may change format between links; with fewer channels, pcm[c] below
            // would read past the library's array.
            const auto* now = ov_info(&file, stream);
            if (got < 0 || now == nullptr || now->channels != channels)
            {
                problem = "is damaged or changes its channels";
                break;
            }
            for (int c = 0; c < channels; ++c)
                out.channels[size_t(c)].insert(out.channels[size_t(c)].end(), pcm[c], pcm[c] + got);
            left -= got;
        }
        if (out.fileFrames < 0)
            out.fileFrames = juce::int64(out.channels.front().size());
    }
    ov_clear(&file);
    return problem;
}
#else
bool canDecodeVorbis()
{
    return false;
}

juce::String decodeVorbisData(const juce::MemoryBlock&, const FramesWanted&, DecodedSample&,
                              const SampleLimits&)
{
    return "is Ogg Vorbis, which this build does not read";
}
#endif

} // namespace rasmet::import
