/*
 * Decodes a FLAC stream held in memory into one float vector per channel, through libFLAC's
 * callbacks. The decoder pulls bytes with readBytes, delivers the stream information to
 * readMetadata and then each block to writeFrame, while one FlacClient carries the read position,
 * the limits and the first error between them. The stream information has to come before the
 * audio, since it sizes the channel vectors and gives the rate from which the number of wanted
 * frames is worked out. A build without FLAC gets the same two functions, which report that the
 * format is not read.
 */
#include "CodecDecoders.h"

#if CORVEL_HAVE_FLAC
#include <FLAC/stream_decoder.h>
#endif

namespace rasmet::import
{

#if CORVEL_HAVE_FLAC
namespace
{

// Lives for a single decode and holds references to the caller's objects. It is filled by position
// in decodeFlacData, so the order of the fields matters.
struct FlacClient
{
    const juce::MemoryBlock& bytes;
    size_t position = 0;
    const FramesWanted& wanted;
    // After the question is asked, -1 means no limit was given and the whole stream is decoded;
    // zero or more is the number of frames to keep.
    juce::int64 count = -2, seen = 0; // -2: not asked yet
    DecodedSample& out;
    int channels = 0;
    int bits = 0;
    juce::String error;
};

FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* size,
                                        void* data)
{
    auto& client = *static_cast<FlacClient*>(data);
    const auto left = client.bytes.getSize() - client.position;
    if (left == 0)
    {
        *size = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }
    // The decoder's buffer size is an upper bound, so the last read may be shorter. The next call
    // then finds nothing left and reports the end.
    const auto n = std::min(*size, left);
    std::memcpy(buffer, client.bytes.begin() + client.position, n);
    client.position += n;
    *size = n;
    return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus writeFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* data)
{
    auto& client = *static_cast<FlacClient*>(data);
    const int channels = int(frame->header.channels);
    const int bits = int(frame->header.bits_per_sample);
    if (client.channels == 0)
        client.channels = channels;
    // The size test also refuses audio that arrives without usable stream information, because the
    // channel vectors are then still missing and the loop below would index past them.
    if (channels != client.channels || bits < 4 || bits > 32 || client.out.channels.size() < size_t(channels))
    {
        client.error = "changes its channels or sample width";
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // Asked once, at the first block, because the answer may depend on the sample rate and that is
    // known only after the metadata.
    if (client.count == -2)
        client.count = client.wanted ? client.wanted(client.out.sampleRate) : -1;
    // Full scale is 2 to the power bits - 1: at 16 bits the divisor is 32768, so a sample of 16384
    // becomes 0.5.
    const double scale = 1.0 / double(juce::int64(1) << (bits - 1));
    for (unsigned i = 0; i < frame->header.blocksize; ++i, ++client.seen)
    {
        // Tested per frame, so a limit of 1000 stops inside a block of 4096. The abort leaves the
        // error text empty and therefore counts as success, and damage later in the stream goes
        // unnoticed.
        if (client.count >= 0 && client.seen >= client.count)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT; // enough: the rest is not needed
        for (int c = 0; c < channels; ++c)
            client.out.channels[size_t(c)].push_back(float(double(buffer[c][i]) * scale));
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void readMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* data)
{
    auto& client = *static_cast<FlacClient*>(data);
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const auto& info = metadata->data.stream_info;
    client.out.sampleRate = double(info.sample_rate);
    // FLAC states 0 when the length is unknown; decodeFlacData then uses the number of frames
    // seen.
    client.out.fileFrames = juce::int64(info.total_samples);
    if (info.channels >= 1 && int(info.channels) <= 8)
        client.out.channels.assign(info.channels, {});
}

void noteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* data)
{
    auto& client = *static_cast<FlacClient*>(data);
    // The decoder may carry on and report more errors, so the first one is kept as the likeliest
    // cause.
    if (client.error.isEmpty())
        client.error = "is damaged (" + juce::String(FLAC__StreamDecoderErrorStatusString[status]) + ")";
}

} // namespace

bool canDecodeFlac()
{
    return true;
}

juce::String decodeFlacData(const juce::MemoryBlock& bytes, const FramesWanted& wanted, DecodedSample& out,
                            const SampleLimits& limits)
{
    juce::ignoreUnused(limits);
    FlacClient client{bytes, 0, wanted, -2, 0, out, 0, 0, {}};
    auto* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr)
        return "cannot be decoded (out of memory)";
    // The four null callbacks are seek, tell, length and end-of-file, which a straight read from
    // start to end does not need.
    const auto init = FLAC__stream_decoder_init_stream(decoder, readBytes, nullptr, nullptr, nullptr, nullptr,
                                                       writeFrame, readMetadata, noteError, &client);
    if (init == FLAC__STREAM_DECODER_INIT_STATUS_OK)
        FLAC__stream_decoder_process_until_end_of_stream(decoder);
    // Finish and delete run before any result is examined, so the early returns below cannot leak
    // the decoder.
    FLAC__stream_decoder_finish(decoder);
    FLAC__stream_decoder_delete(decoder);
    if (init != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return "cannot be decoded";
    if (client.error.isNotEmpty())
        return client.error;
    if (out.channels.empty() || out.sampleRate <= 0.0)
        return "is a FLAC stream without stream information";
    // A stream that does not state its length is as long as what it held.
    out.fileFrames = std::max(out.fileFrames, client.seen);
    return {};
}
#else
bool canDecodeFlac()
{
    return false;
}

juce::String decodeFlacData(const juce::MemoryBlock&, const FramesWanted&, DecodedSample&,
                            const SampleLimits&)
{
    return "is FLAC, which this build does not read";
}
#endif

} // namespace rasmet::import
