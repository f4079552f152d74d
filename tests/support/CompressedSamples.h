/*
 * Turns float samples into FLAC or Ogg Vorbis bytes in a MemoryBlock, without touching the disk.
 * The output arrives in pieces, through a write callback for FLAC and page by page for Ogg, and
 * the encoder state is freed before the block is returned. CORVEL_HAVE_FLAC and
 * CORVEL_HAVE_VORBISFILE decide what is compiled in, so a caller has to allow for an empty result.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

#if CORVEL_HAVE_FLAC
#include <FLAC/stream_encoder.h>
#endif
#if CORVEL_HAVE_VORBISFILE
#include <vorbis/vorbisenc.h>
#endif

namespace rasmet::test
{

// Encodes generated mono samples as a FLAC (16-bit) or an Ogg Vorbis file image, through the same
// libraries the importer decodes with; an empty block where the build has no such library.
inline juce::MemoryBlock encodeFlac(const std::vector<float>& samples, int rate)
{
    juce::MemoryBlock out;
#if CORVEL_HAVE_FLAC
    auto* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 1);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, unsigned(rate));
    // No seek callback is given, so the stream header cannot be amended at the end; the sample
    // count has to be set here to appear in it.
    FLAC__stream_encoder_set_total_samples_estimate(encoder, samples.size());
    auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                    void* data)
    {
        static_cast<juce::MemoryBlock*>(data)->append(buffer, bytes);
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    if (FLAC__stream_encoder_init_stream(encoder, write, nullptr, nullptr, nullptr, &out) ==
        FLAC__STREAM_ENCODER_INIT_STATUS_OK)
    {
        std::vector<FLAC__int32> ints;
        // The limit keeps samples beyond -1 to 1 within 16 bits. The cast drops the fraction, so
        // 0.5 becomes 16383.
        for (const auto x : samples)
            ints.push_back(FLAC__int32(juce::jlimit(-32767.0f, 32767.0f, x * 32767.0f)));
        FLAC__stream_encoder_process_interleaved(encoder, ints.data(), unsigned(ints.size()));
        // Writes out the last, partly filled block, so it must come before the delete.
        FLAC__stream_encoder_finish(encoder);
    }
    FLAC__stream_encoder_delete(encoder);
#else
    juce::ignoreUnused(samples, rate);
#endif
    return out;
}

inline juce::MemoryBlock encodeVorbis(const std::vector<float>& samples, int rate)
{
    juce::MemoryBlock out;
#if CORVEL_HAVE_VORBISFILE
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.6f) == 0)
    {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1);
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &commentHeader);
        ogg_stream_packetin(&stream, &codeHeader);
        ogg_page page;
        // A page points into the stream's own memory, so it is copied before the next call on the
        // stream.
        auto append = [&]
        { out.append(page.header, size_t(page.header_len)), out.append(page.body, size_t(page.body_len)); };
        // Flushing ends the page after the three headers, because Vorbis in Ogg requires audio to
        // start on a fresh page.
        while (ogg_stream_flush(&stream, &page) != 0)
            append();
        // Moves whatever is ready from blocks to packets to pages. pageout holds back a page that
        // is not yet full enough; the flush at the end collects it.
        auto drain = [&]
        {
            ogg_packet packet;
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
                {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page) != 0)
                        append();
                }
            }
        };
        for (size_t at = 0; at < samples.size(); at += 1024)
        {
            // The last piece may be shorter: 2500 samples go in as 1024, 1024 and 452.
            const auto n = std::min<size_t>(1024, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, int(n));
            drain();
        }
        // Zero samples mark the end of the input, which lets the encoder release its last blocks.
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        while (ogg_stream_flush(&stream, &page) != 0)
            append();
        ogg_stream_clear(&stream);
        // Cleared from the dependent part down: the block uses dsp and dsp uses info, so info goes
        // last.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
    }
    vorbis_info_clear(&info);
#else
    juce::ignoreUnused(samples, rate);
#endif
    return out;
}

} // namespace rasmet::test
