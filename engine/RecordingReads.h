#pragma once

#include "engine/ReadWindow.h"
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

// Raw sample values; the scale is a power of two, so applying it after the interpolation gives
// the same result bit for bit.
forcedinline float raw16(const std::uint8_t* p) noexcept
{
    return float(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
}

// One 32-bit little-endian load whose top byte belongs to the next sample: the caller keeps a
// frame of margin before the end of the data.
forcedinline float raw24(const std::uint8_t* p) noexcept
{
    std::uint32_t word;
    std::memcpy(&word, p, sizeof(word));
    return float(std::int32_t(word << 8) >> 8);
}

forcedinline void prefetchAhead(const std::uint8_t* p) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p + 256);
#else
    _mm_prefetch(reinterpret_cast<const char*>(p + 256), _MM_HINT_T0);
#endif
}

forcedinline float catmullRom(float y0, float y1, float y2, float y3, float t) noexcept
{
    return y1 + 0.5f * t *
                    ((y2 - y0) +
                     t * ((2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3) + t * (3.0f * (y1 - y2) + y3 - y0)));
}

// One channel of one recording, with what every read needs worked out once per run of frames.
class Reader
{
public:
    Reader(const Recording& r, int channel) noexcept
        : recording(&r), readChannel(channel), fadeFrames(r.fadeFrames), frames(r.frameCount),
          lastDirect(r.frameCount - 4), wide(r.bytesPerSample == 3),
          scale(r.bytesPerSample == 3 ? 1.0f / 8388608.0f : 1.0f / 32768.0f)
    {
        const int clamped = channel < r.channelCount - 1 ? (channel < 0 ? 0 : channel) : r.channelCount - 1;
        const auto bytes = std::size_t(r.bytesPerSample);
        stride = bytes * std::size_t(r.channelCount);
        // Points one frame early: tap y0 of frame i is at base + stride * i.
        base =
            static_cast<const std::uint8_t*>(r.data.getData()) + r.dataOffset + bytes * std::size_t(clamped);
    }

    forcedinline float at(double position) const noexcept
    {
        const int i = int(position);
        return at(position, i, float(position - double(i)));
    }

    // The taps of the last direct read. Reads that move on by one frame, as most do, decode one new
    // sample instead of four; the taps, and so the value, are the same.
    using Window = ReadWindow;

    // The same with the frame index and fraction of the position already worked out, for several
    // recordings read at one position.
    forcedinline float at(double position, int i, float t) const noexcept
    {
        Window window;
        return at(position, i, t, window);
    }

    forcedinline float at(double position, int i, float t, Window& w) const noexcept
    {
        // Direct taps need frame i - 1 and a frame of margin after i + 2 for the wide loads.
        if (!(position >= 1.0) || i > lastDirect)
        {
            w.index = -2;
            return atEdge(*recording, readChannel, position);
        }
        if (i != w.index)
        {
            const auto* p = base + stride * std::size_t(i - 1);
            prefetchAhead(p);
            if (i == w.index + 1)
            {
                w.y0 = w.y1;
                w.y1 = w.y2;
                w.y2 = w.y3;
                w.y3 = raw(p + 3 * stride);
            }
            else
            {
                w.y0 = raw(p);
                w.y1 = raw(p + stride);
                w.y2 = raw(p + 2 * stride);
                w.y3 = raw(p + 3 * stride);
            }
            w.index = i;
        }
        float value = catmullRom(w.y0, w.y1, w.y2, w.y3, t) * scale;
        // Before the last fadeFrames frames the fade is 1: skip its division.
        const double remaining = double(frames) - position;
        if (fadeFrames > 0 && remaining < double(fadeFrames))
        {
            const auto fade = remaining / double(fadeFrames);
            value *= float(fade < 0.0 ? 0.0 : (fade > 1.0 ? 1.0 : fade));
        }
        return value;
    }

    // Reads a run of increasing positions into out, with the same value at() gives for each. Away
    // from the edges the taps are gathered first and interpolated in a separate loop, which the
    // compiler vectorises; the fade is applied only where the run reaches into it.
    void run(const double* positions, int count, float* out, Window& w) const noexcept
    {
        if (count <= 0)
            return;
        // Short runs (an event every frame) are not worth gathering.
        if (count < shortRun || !(positions[0] >= 1.0) || int(positions[count - 1]) > lastDirect)
        {
            for (int f = 0; f < count; ++f)
            {
                const int i = int(positions[f]);
                out[f] = at(positions[f], i, float(positions[f] - double(i)), w);
            }
            return;
        }
        Taps taps;
        for (int done = 0; done < count; done += runChunk)
        {
            const int n = count - done < runChunk ? count - done : runChunk;
            if (wide)
                gatherTaps<true>(positions + done, n, w, taps);
            else
                gatherTaps<false>(positions + done, n, w, taps);
            float* o = out + done;
            for (int f = 0; f < n; ++f)
                o[f] = catmullRom(taps.y0[f], taps.y1[f], taps.y2[f], taps.y3[f], taps.t[f]) * scale;
        }
        if (fadeFrames > 0 && double(frames) - positions[count - 1] < double(fadeFrames))
            for (int f = 0; f < count; ++f)
            {
                const double remaining = double(frames) - positions[f];
                if (remaining < double(fadeFrames))
                {
                    const auto fade = remaining / double(fadeFrames);
                    out[f] *= float(fade < 0.0 ? 0.0 : (fade > 1.0 ? 1.0 : fade));
                }
            }
    }

private:
    static constexpr int runChunk = 64;
    static constexpr int shortRun = 8;

    struct Taps
    {
        float y0[runChunk], y1[runChunk], y2[runChunk], y3[runChunk], t[runChunk];
    };

    forcedinline float raw(const std::uint8_t* p) const noexcept { return wide ? raw24(p) : raw16(p); }

    template <bool wideSamples>
    forcedinline float rawOf(const std::uint8_t* p) const noexcept
    {
        return wideSamples ? raw24(p) : raw16(p);
    }

    // The taps of n direct reads, sliding the window as at() does.
    template <bool wideSamples>
    void gatherTaps(const double* positions, int n, Window& w, Taps& taps) const noexcept
    {
        for (int f = 0; f < n; ++f)
        {
            const double position = positions[f];
            const int i = int(position);
            taps.t[f] = float(position - double(i));
            if (i != w.index)
            {
                const auto* p = base + stride * std::size_t(i - 1);
                prefetchAhead(p);
                if (i == w.index + 1)
                {
                    w.y0 = w.y1;
                    w.y1 = w.y2;
                    w.y2 = w.y3;
                    w.y3 = rawOf<wideSamples>(p + 3 * stride);
                }
                else
                {
                    w.y0 = rawOf<wideSamples>(p);
                    w.y1 = rawOf<wideSamples>(p + stride);
                    w.y2 = rawOf<wideSamples>(p + 2 * stride);
                    w.y3 = rawOf<wideSamples>(p + 3 * stride);
                }
                w.index = i;
            }
            taps.y0[f] = w.y0;
            taps.y1[f] = w.y1;
            taps.y2[f] = w.y2;
            taps.y3[f] = w.y3;
        }
    }

    const Recording* recording;
    const std::uint8_t* base = nullptr;
    std::size_t stride = 0;
    int readChannel;
    int fadeFrames;
    int frames;
    int lastDirect;
    bool wide;
    float scale;
};

// A single read, for tests and rare callers.
inline float interpolated(const Recording& r, int channel, double position) noexcept
{
    return Reader(r, channel).at(position);
}
} // namespace recordingReads

} // namespace rasmet
