/*
 * Encodes interleaved float samples as a complete integer PCM WAV file in memory, a 44-byte header
 * followed by the samples.
 */
#include "tools/support/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace rasmet
{
namespace
{

// Stores the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::uint8_t* p, std::uint32_t v) noexcept
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* p, std::uint32_t v) noexcept
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

} // namespace

juce::MemoryBlock encodeWav(const float* interleaved, int frameCount, int channelCount, int sampleRate,
                            int bitsPerSample)
{
    jassert(bitsPerSample == 16 || bitsPerSample == 24);
    const auto bytesPerSample = std::uint32_t(bitsPerSample / 8);
    const auto samples = std::uint32_t(frameCount) * std::uint32_t(channelCount);
    const auto dataBytes = samples * bytesPerSample;
    // Chunks are padded to an even length: three mono frames at 24 bits make 9 data bytes and one
    // pad byte. The RIFF size counts the pad (46), the data size does not (9).
    const auto pad = dataBytes & 1;

    // The block starts zeroed, which also sets the pad byte.
    juce::MemoryBlock block(44 + dataBytes + pad, true);
    auto* p = static_cast<std::uint8_t*>(block.getData());
    std::memcpy(p, "RIFF", 4);
    put32(p + 4, 36 + dataBytes + pad);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    put32(p + 16, 16);
    put16(p + 20, 1);
    put16(p + 22, std::uint32_t(channelCount));
    put32(p + 24, std::uint32_t(sampleRate));
    put32(p + 28, std::uint32_t(sampleRate) * std::uint32_t(channelCount) * bytesPerSample);
    put16(p + 32, std::uint32_t(channelCount) * bytesPerSample);
    put16(p + 34, std::uint32_t(bitsPerSample));
    std::memcpy(p + 36, "data", 4);
    put32(p + 40, dataBytes);

    const double scale = bitsPerSample == 16 ? 32768.0 : 8388608.0;
    auto* out = p + 44;
    for (std::uint32_t i = 0; i < samples; ++i)
    {
        // The positive side has one step less: at 16 bits, 1.0 scales to 32768 and is limited to
        // 32767, while -1.0 gives -32768 exactly.
        const auto v = juce::jlimit(-scale, scale - 1.0, std::round(double(interleaved[i]) * scale));
        const auto word = std::uint32_t(std::int32_t(v));
        out[0] = std::uint8_t(word);
        out[1] = std::uint8_t(word >> 8);
        if (bytesPerSample == 3)
            out[2] = std::uint8_t(word >> 16);
        out += bytesPerSample;
    }
    return block;
}

} // namespace rasmet
