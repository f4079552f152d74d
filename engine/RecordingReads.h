#pragma once

#include "samples/Recording.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if !(defined(__GNUC__) || defined(__clang__))
#include <xmmintrin.h>
#endif

namespace rasmet
{

// The voice engine's read of a recording: the same Catmull-Rom value and end fade as
// Recording::interpolatedAt, but away from the edges the four taps are decoded straight from the
// file bytes without per-sample bounds checks. This is the innermost loop of the instrument.
namespace recordingReads
{
// Reads near the first and last frames, where taps fall outside the recording.
float atEdge(const Recording& r, int channel, double position) noexcept;

forcedinline float decode16(const std::uint8_t* p) noexcept
{
    return float(std::int16_t(std::uint16_t(p[0] | (p[1] << 8)))) * (1.0f / 32768.0f);
}

// One 32-bit little-endian load whose top byte belongs to the next sample: the caller keeps a
// frame of margin before the end of the data.
forcedinline float decode24(const std::uint8_t* p) noexcept
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof(word));
    return float(std::int32_t(word << 8) >> 8) * (1.0f / 8388608.0f);
}

forcedinline void prefetchAhead(const std::uint8_t* p) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p + 256);
#else
    _mm_prefetch(reinterpret_cast<const char*>(p + 256), _MM_HINT_T0);
#endif
}

forcedinline float interpolated(const Recording& r, int channel, double position) noexcept
{
    const int i = int(position);
    if (!(position >= 1.0) || i + 3 >= r.frameCount)
        return atEdge(r, channel, position);

    const int clamped = channel < r.channelCount - 1 ? (channel < 0 ? 0 : channel) : r.channelCount - 1;
    const auto bytes = std::size_t(r.bytesPerSample);
    const std::size_t stride = bytes * std::size_t(r.channelCount);
    const auto* p = static_cast<const std::uint8_t*>(r.data.getData()) + r.dataOffset +
                    stride * std::size_t(i - 1) + bytes * std::size_t(clamped);
    prefetchAhead(p);
    float y0, y1, y2, y3;
    if (bytes == 3)
    {
        y0 = decode24(p);
        y1 = decode24(p + stride);
        y2 = decode24(p + 2 * stride);
        y3 = decode24(p + 3 * stride);
    }
    else
    {
        y0 = decode16(p);
        y1 = decode16(p + stride);
        y2 = decode16(p + 2 * stride);
        y3 = decode16(p + 3 * stride);
    }
    const auto t = float(position - double(i));
    float value =
        y1 +
        0.5f * t *
            ((y2 - y0) + t * ((2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3) + t * (3.0f * (y1 - y2) + y3 - y0)));
    if (r.fadeFrames > 0)
    {
        const auto fade = (double(r.frameCount) - position) / double(r.fadeFrames);
        value *= float(fade < 0.0 ? 0.0 : (fade > 1.0 ? 1.0 : fade));
    }
    return value;
}
} // namespace recordingReads

} // namespace rasmet
