/*
 * Assembles WAV file images in memory for tests: fmt and pcm make chunk bodies, chunk appends a
 * body with its id and size, and build puts the RIFF header in front. Nothing checks the order,
 * sizes or format values, so a caller can lay out files that a reader must refuse. Numbers are
 * written low byte first.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rasmet::test
{

// Builds RIFF files chunk by chunk, so tests can lay out what real writers never would.
class RiffBuilder
{
public:
    RiffBuilder& chunk(const char* id, const std::vector<std::uint8_t>& body, bool pad = true)
    {
        bytes.insert(bytes.end(), id, id + 4);
        // The size leaves out the pad byte. With pad off, an odd body moves the chunks after it by
        // one byte from where a reader expects them.
        put32(bytes, std::uint32_t(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (pad && (body.size() & 1) != 0)
            bytes.push_back(0);
        return *this;
    }

    juce::MemoryBlock build() const
    {
        std::vector<std::uint8_t> file{'R', 'I', 'F', 'F'};
        // Counts the WAVE tag and the chunks, but not RIFF and this size field: 48 bytes of chunks
        // give 52 in a 60-byte file.
        put32(file, std::uint32_t(bytes.size() + 4));
        file.insert(file.end(), {'W', 'A', 'V', 'E'});
        file.insert(file.end(), bytes.begin(), bytes.end());
        return juce::MemoryBlock(file.data(), file.size());
    }

    static void put16(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        v.push_back(std::uint8_t(x));
        v.push_back(std::uint8_t(x >> 8));
    }

    static void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        put16(v, x);
        put16(v, x >> 16);
    }

    // A "fmt " body; extensible adds the 24 extra bytes with the given sub-format tag.
    static std::vector<std::uint8_t> fmt(int tag, int channels, int rate, int bits, int subFormat = 1)
    {
        std::vector<std::uint8_t> v;
        put16(v, std::uint32_t(tag));
        put16(v, std::uint32_t(channels));
        put32(v, std::uint32_t(rate));
        put32(v, std::uint32_t(rate * channels * bits / 8));
        put16(v, std::uint32_t(channels * bits / 8));
        put16(v, std::uint32_t(bits));
        if (tag == 0xFFFE)
        {
            // Counts the bytes that follow it: 2 + 4 + 2 + 14 = 22. The whole body grows from 16
            // to 40 bytes.
            put16(v, 22);
            put16(v, std::uint32_t(bits));
            put32(v, channels == 1 ? 4u : 3u);
            put16(v, std::uint32_t(subFormat));
            const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                               0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            v.insert(v.end(), guidTail, guidTail + 14);
        }
        return v;
    }

    // Little-endian PCM of integer sample values (interleaved), 2 or 3 bytes each.
    static std::vector<std::uint8_t> pcm(const std::vector<int>& values, int bytesPerSample)
    {
        std::vector<std::uint8_t> v;
        // The unsigned conversion keeps the two's complement bytes of negatives: -1 in 3 bytes is
        // FF FF FF. Higher bytes are cut off, so 1000 in 1 byte is E8.
        for (auto x : values)
            for (int b = 0; b < bytesPerSample; ++b)
                v.push_back(std::uint8_t(std::uint32_t(x) >> (8 * b)));
        return v;
    }

private:
    std::vector<std::uint8_t> bytes;
};

} // namespace rasmet::test
