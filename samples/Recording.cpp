/*
 * Checks the chunks of a WAV file held in memory and sets up a Recording to decode straight from
 * those bytes. loadFromFile reads the file and passes its bytes to loadFromData, which lets
 * parseWav fill a WavLayout before it takes over any of it. The frame count is zeroed first, so a
 * failed load reads as silence. Peak, start offset and gain come last, because they decode through
 * the fields just set.
 */
#include "samples/Recording.h"

#include "common/RegularFileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rasmet
{
namespace
{

std::uint32_t read16(const std::uint8_t* p) noexcept
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}

std::uint32_t read32(const std::uint8_t* p) noexcept
{
    return read16(p) | (read16(p + 2) << 16);
}

bool hasId(const std::uint8_t* p, const char* id) noexcept
{
    return std::memcmp(p, id, 4) == 0;
}

// The format fields follow the latest "fmt " chunk; the plain ones are the copy taken when a
// "data" chunk is met.
struct WavLayout
{
    bool formatAccepted = false;
    bool dataFound = false;
    int formatChannels = 0;
    int formatRate = 0;
    int formatBytesPerSample = 0;
    int channels = 0;
    int rate = 0;
    int bytesPerSample = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t frames = 0;
};

// Walks the RIFF chunks; every read stays inside the chunk that holds it.
bool parseWav(const std::uint8_t* bytes, std::uint64_t size, WavLayout& out) noexcept
{
    if (size < 44 || !hasId(bytes, "RIFF") || !hasId(bytes + 8, "WAVE"))
        return false;

    std::uint64_t position = 12;
    while (position + 8 <= size)
    {
        const auto* chunk = bytes + position;
        const std::uint64_t chunkSize = read32(chunk + 4);
        // The loop condition keeps this subtraction from going below zero, and no sum with
        // chunkSize is needed.
        if (chunkSize > size - position - 8)
            return false;

        if (hasId(chunk, "fmt ") && chunkSize >= 16)
        {
            const auto tag = read16(chunk + 8);
            const auto channels = int(read16(chunk + 10));
            const auto rate = read32(chunk + 12);
            const auto bits = int(read16(chunk + 22));
            // In the extensible format the real tag opens the sub-format field, 24 bytes into the
            // chunk body.
            const bool pcm = tag == 1 || (tag == 0xFFFE && chunkSize >= 40 && read16(chunk + 32) == 1);
            out.formatAccepted = pcm && (bits == 16 || bits == 24) && (channels == 1 || channels == 2) &&
                                 rate > 0 && rate <= 0x7FFFFFFF;
            out.formatChannels = channels;
            out.formatRate = int(rate & 0x7FFFFFFF);
            out.formatBytesPerSample = bits / 8;
        }
        else if (hasId(chunk, "data"))
        {
            if (!out.formatAccepted)
                return false;
            // The frames are counted in the format that precedes them, so a later "fmt " can
            // never make the reads overrun this chunk.
            out.dataFound = true;
            out.channels = out.formatChannels;
            out.rate = out.formatRate;
            out.bytesPerSample = out.formatBytesPerSample;
            out.dataOffset = position + 8;
            // A trailing partial frame is dropped: 10 bytes of 24-bit stereo give 10 / 6 = 1
            // frame.
            out.frames = chunkSize / std::uint64_t(out.channels * out.bytesPerSample);
        }
        // RIFF pads odd chunks to an even length, so a size of 5 moves on by 14 bytes.
        position += 8 + chunkSize + (chunkSize & 1);
    }
    return out.formatAccepted && out.dataFound && out.frames >= std::uint64_t(Recording::minimumFrames);
}

} // namespace

bool Recording::loadFromFile(const juce::File& file, const std::function<bool()>& shouldStop)
{
    frameCount = 0;
    juce::MemoryBlock bytes;
    if (readRegularFile(file, maxFileBytes, bytes, shouldStop) != FileReadOutcome::read ||
        bytes.getSize() < 44)
        return false;
    return loadFromData(std::move(bytes));
}

bool Recording::loadFromData(juce::MemoryBlock bytes)
{
    frameCount = 0;
    WavLayout layout;
    if (juce::int64(bytes.getSize()) > maxFileBytes ||
        !parseWav(static_cast<const std::uint8_t*>(bytes.getData()), bytes.getSize(), layout))
    {
        data.reset();
        return false;
    }

    data = std::move(bytes);
    dataOffset = layout.dataOffset;
    channelCount = layout.channels;
    sampleRate = layout.rate;
    bytesPerSample = layout.bytesPerSample;
    // Fits an int, since the file size limit is below 2^31 bytes.
    frameCount = int(layout.frames);

    peak = 0.0f;
    // Only every fourth frame is sampled, so the peak is an estimate.
    for (int frame = 0; frame < frameCount; frame += 4)
        for (int channel = 0; channel < channelCount; ++channel)
            peak = std::max(peak, std::abs(sampleAt(channel, frame)));

    startOffset = 0;
    // Doubled because two channels are summed below; mono adds its one channel twice. A peak of
    // 0.5 gives 0.004.
    const float threshold = 2.0f * std::max(peak * 0.004f, 0.00008f);
    const int searchEnd = int(std::min<juce::int64>(2 * juce::int64(sampleRate), frameCount - 1));
    for (int i = 0; i < searchEnd; ++i)
    {
        if (std::abs(sampleAt(0, i)) + std::abs(sampleAt(channelCount - 1, i)) > threshold)
        {
            // Steps back 2 ms (96 frames at 48 kHz) to keep the attack; with no crossing the
            // offset stays 0.
            startOffset = std::max(0, i - sampleRate / 500);
            break;
        }
    }

    // Aims the peak at 0.48: a peak of 0.24 gives 2.0, and peaks of 0.04 or less get the full 12.
    gain = juce::jlimit(0.5f, 12.0f, 0.48f / std::max(peak, 0.01f));
    return true;
}

} // namespace rasmet
