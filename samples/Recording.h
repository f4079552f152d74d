#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace rasmet
{

// One WAV file held whole in memory as its file bytes, decoded sample by sample on demand.
// Loaded and adjusted on the loader thread, never changed once its set is published; the two
// reads below are the only calls the audio thread makes, and they neither allocate nor lock.
struct Recording
{
    // Larger files are refused before reading: nothing a guitar sample needs comes close.
    static constexpr juce::int64 maxFileBytes = juce::int64(512) * 1024 * 1024;
    static constexpr int minimumFrames = 4;

    juce::MemoryBlock data;
    std::uint64_t dataOffset = 0;
    int frameCount = 0;
    int channelCount = 0;
    int sampleRate = 48000;
    int startOffset = 0;
    int rootNote = -1;
    int bytesPerSample = 3;
    int fadeFrames = 0;
    float gain = 1.0f;
    float peak = 0.0f;
    double tuningRatio = 1.0;

    // Reads, parses and analyses one WAV file (a regular file only); false leaves the recording
    // silent (no frames), also when `shouldStop` ends a long read.
    bool loadFromFile(const juce::File& file, const std::function<bool()>& shouldStop = {});

    // The same parse and analysis over bytes already in memory (the recording keeps them).
    bool loadFromData(juce::MemoryBlock bytes);

    float sampleAt(int channel, int frame) const noexcept
    {
        if (frame < 0 || frame >= frameCount)
            return 0.0f;
        const auto* p =
            frameBytes(frame) + std::uint64_t(bytesPerSample) * std::uint64_t(clampedChannel(channel));
        return bytesPerSample == 2 ? decode16(p) : decode24(p);
    }

    // Catmull-Rom between the frames around a fractional position, with the linear end fade.
    float interpolatedAt(int channel, double position) const noexcept
    {
        // Four frames out every tap reads silence; this also keeps the cast below defined.
        if (!(position > -2.0 && position < double(frameCount) + 2.0))
            return 0.0f;
        const auto i = int(position);
        const auto t = float(position - double(i));
        float y0, y1, y2, y3;
        if (i >= 1 && i + 2 < frameCount)
        {
            // All four taps inside the file: one address, then a fixed stride per frame.
            const auto stride = std::size_t(channelCount * bytesPerSample);
            const auto* p =
                frameBytes(i - 1) + std::size_t(bytesPerSample) * std::size_t(clampedChannel(channel));
            if (bytesPerSample == 2)
            {
                y0 = decode16(p);
                y1 = decode16(p + stride);
                y2 = decode16(p + 2 * stride);
                y3 = decode16(p + 3 * stride);
            }
            else
            {
                y0 = decode24(p);
                y1 = decode24(p + stride);
                y2 = decode24(p + 2 * stride);
                y3 = decode24(p + 3 * stride);
            }
        }
        else
        {
            y0 = sampleAt(channel, i - 1);
            y1 = sampleAt(channel, i);
            y2 = sampleAt(channel, i + 1);
            y3 = sampleAt(channel, i + 2);
        }
        float value = y1 + 0.5f * t *
                               ((y2 - y0) + t * ((2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3) +
                                                 t * (3.0f * (y1 - y2) + y3 - y0)));
        if (fadeFrames > 0 && position > double(frameCount - fadeFrames))
        {
            const auto fade = (double(frameCount) - position) / double(fadeFrames);
            value *= float(fade < 0.0 ? 0.0 : (fade > 1.0 ? 1.0 : fade));
        }
        return value;
    }

private:
    int clampedChannel(int channel) const noexcept
    {
        return channel < channelCount - 1 ? (channel < 0 ? 0 : channel) : channelCount - 1;
    }

    const std::uint8_t* frameBytes(int frame) const noexcept
    {
        return static_cast<const std::uint8_t*>(data.getData()) + dataOffset +
               std::uint64_t(bytesPerSample) * std::uint64_t(frame) * std::uint64_t(channelCount);
    }

    static float decode16(const std::uint8_t* p) noexcept
    {
        return float(std::int16_t(std::uint16_t(p[0] | (p[1] << 8)))) * (1.0f / 32768.0f);
    }

    // The 24-bit value goes to the top of a 32-bit word so the sign comes along.
    static float decode24(const std::uint8_t* p) noexcept
    {
        const auto word = std::uint32_t(p[0] << 8) | std::uint32_t(p[1] << 16) | (std::uint32_t(p[2]) << 24);
        return float(std::int32_t(word) >> 8) * (1.0f / 8388608.0f);
    }
};

// A pickup recording and, for the archtop, its microphone twin; either may be null.
struct RecordingPair
{
    const Recording* pickup = nullptr;
    const Recording* microphone = nullptr;
};

} // namespace rasmet
