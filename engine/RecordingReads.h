#pragma once

#include "dsp/Simd.h"
#include "engine/ReadWindow.h"
#include "samples/Recording.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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

forcedinline float catmullRom(float y0, float y1, float y2, float y3, float t) noexcept
{
    return y1 + 0.5f * t *
                    ((y2 - y0) +
                     t * ((2.0f * y0 - 5.0f * y1 + 4.0f * y2 - y3) + t * (3.0f * (y1 - y2) + y3 - y0)));
}

// Interpolates n frames from decoded samples: the taps of frame f are d[offset[f]] to d[offset[f] + 3].
// Four frames at a time, each frame's taps are one load and a transpose makes them lanes; the
// arithmetic is catmullRom's, operation for operation, so every value is the same.
forcedinline void interpolateRun(const float* d, const int* offset, const float* t, int n, float scale,
                                 float* out) noexcept
{
    int f = 0;
#if CORVEL_SSE2
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 three = _mm_set1_ps(3.0f);
    const __m128 four = _mm_set1_ps(4.0f);
    const __m128 five = _mm_set1_ps(5.0f);
    const __m128 scaled = _mm_set1_ps(scale);
    for (; f + 4 <= n; f += 4)
    {
        __m128 y0 = _mm_loadu_ps(d + offset[f]);
        __m128 y1 = _mm_loadu_ps(d + offset[f + 1]);
        __m128 y2 = _mm_loadu_ps(d + offset[f + 2]);
        __m128 y3 = _mm_loadu_ps(d + offset[f + 3]);
        _MM_TRANSPOSE4_PS(y0, y1, y2, y3);
        const __m128 x = _mm_loadu_ps(t + f);
        const __m128 cubic = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(three, _mm_sub_ps(y1, y2)), y3), y0);
        const __m128 square = _mm_sub_ps(
            _mm_add_ps(_mm_sub_ps(_mm_mul_ps(two, y0), _mm_mul_ps(five, y1)), _mm_mul_ps(four, y2)), y3);
        const __m128 linear =
            _mm_add_ps(_mm_sub_ps(y2, y0), _mm_mul_ps(x, _mm_add_ps(square, _mm_mul_ps(x, cubic))));
        const __m128 value = _mm_add_ps(y1, _mm_mul_ps(_mm_mul_ps(half, x), linear));
        _mm_storeu_ps(out + f, _mm_mul_ps(value, scaled));
    }
#endif
    for (; f < n; ++f)
    {
        const float* y = d + offset[f];
        out[f] = catmullRom(y[0], y[1], y[2], y[3], t[f]) * scale;
    }
}

forcedinline void interpolateRun(BaselineBuild, const float* d, const int* offset, const float* t, int n,
                                 float scale, float* out) noexcept
{
    interpolateRun(d, offset, t, n, scale, out);
}

// Decodes span consecutive samples of a mono 24-bit recording, as raw24 does.
forcedinline void decodeMono24(BaselineBuild, const std::uint8_t* frame, int span, float* out,
                               const std::uint8_t*) noexcept
{
    for (int j = 0; j < span; ++j)
        out[j] = raw24(frame + 3 * j);
}

#if CORVEL_HAS_WIDE_BUILD
// The same on 256-bit vectors, for processors with AVX2; the same values.
void interpolateRun(WideBuild, const float* d, const int* offset, const float* t, int n, float scale,
                    float* out) noexcept;

// Eight samples at a time; no load reaches end.
void decodeMono24(WideBuild, const std::uint8_t* frame, int span, float* out,
                  const std::uint8_t* end) noexcept;
#endif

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
        bytes = std::size_t(r.bytesPerSample);
        stride = bytes * std::size_t(r.channelCount);
        // Frame k of the channel starts at base + stride * k.
        base =
            static_cast<const std::uint8_t*>(r.data.getData()) + r.dataOffset + bytes * std::size_t(clamped);
        dataEnd = static_cast<const std::uint8_t*>(r.data.getData()) + r.data.getSize();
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
    // from the edges the frames the run spans are decoded once into a contiguous block, and each
    // frame's taps are read from there, so the interpolation has no branches and vectorises. Frames
    // at the edges (a release noise starts at frame 0) take the checked single reads.
    void run(const double* positions, int count, float* out, Window& w) const noexcept
    {
        const auto [first, last] = directSpan(positions, count);
        perFrame(positions, first, out, w);
        if (first < last)
        {
            float* outs[] = {out + first};
            Window* windows[] = {&w};
            if (wide)
                runDirect<true, 1>(positions + first, last - first, outs, windows);
            else
                runDirect<false, 1>(positions + first, last - first, outs, windows);
            applyFade(positions + first, last - first, out + first);
        }
        perFrame(positions + last, count - last, out + last, w);
    }

    // Both channels of a stereo recording at the same positions, each exactly as run() reads it:
    // one pass over the interleaved frames decodes the two. The reader must be of channel 0.
    void runStereo(const double* positions, int count, float* left, float* right, Window& wl,
                   Window& wr) const noexcept
    {
        const auto [first, last] = directSpan(positions, count);
        const Reader second(*recording, 1);
        perFrame(positions, first, left, wl);
        second.perFrame(positions, first, right, wr);
        if (first < last)
        {
            const int n = last - first;
            float* outs[] = {left + first, right + first};
            Window* windows[] = {&wl, &wr};
            if (wide)
                runDirect<true, 2>(positions + first, n, outs, windows);
            else
                runDirect<false, 2>(positions + first, n, outs, windows);
            applyFade(positions + first, n, left + first);
            applyFade(positions + first, n, right + first);
        }
        perFrame(positions + last, count - last, left + last, wl);
        second.perFrame(positions + last, count - last, right + last, wr);
    }

private:
    static constexpr int runChunk = 64;
    // Room for the frames of a chunk read at up to four times the recording's rate; faster runs
    // take shorter chunks.
    static constexpr int spanCapacity = 4 * runChunk;
    static constexpr int shortRun = 8;

    forcedinline float raw(const std::uint8_t* p) const noexcept { return wide ? raw24(p) : raw16(p); }

    template <bool wideSamples>
    static forcedinline float rawOf(const std::uint8_t* p) noexcept
    {
        return wideSamples ? raw24(p) : raw16(p);
    }

    struct Span
    {
        int first, last;
    };

    // The frames [first, last) of a run whose taps all lie inside the recording, or an empty span
    // at the end when they are too few to be worth a block (an event every frame).
    Span directSpan(const double* positions, int count) const noexcept
    {
        int first = 0;
        while (first < count && !(positions[first] >= 1.0))
            ++first;
        int last = count;
        while (last > first && int(positions[last - 1]) > lastDirect)
            --last;
        if (last - first < shortRun)
            return {count, count};
        return {first, last};
    }

    void perFrame(const double* positions, int count, float* out, Window& w) const noexcept
    {
        for (int f = 0; f < count; ++f)
        {
            const int i = int(positions[f]);
            out[f] = at(positions[f], i, float(positions[f] - double(i)), w);
        }
    }

    // The end fade, only where the run reaches into it.
    void applyFade(const double* positions, int count, float* out) const noexcept
    {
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

    // Direct reads of `channels` adjacent channels, starting with this reader's. The windows end
    // holding the taps of the last frame, as if every frame had been read with at().
    template <bool wideSamples, int channels>
    void runDirect(const double* positions, int count, float* const* outs,
                   Window* const* windows) const noexcept
    {
        runWidest([&](auto build) CORVEL_ALWAYS_INLINE_LAMBDA
                  { runDirectIn<wideSamples, channels>(build, positions, count, outs, windows); });
    }

    // The same in one build: the kernels it calls are the build's own.
    template <bool wideSamples, int channels, class Build>
    CORVEL_ALWAYS_INLINE void runDirectIn(Build build, const double* positions, int count, float* const* outs,
                                          Window* const* windows) const noexcept
    {
        float decoded[std::size_t(channels)][std::size_t(spanCapacity)];
        const bool mono24 = wideSamples && channels == 1 && stride == 3;
        int offset[runChunk];
        float fraction[runChunk];
        int first = 0;
        int last = 0;
        for (int done = 0; done < count;)
        {
            const double* p = positions + done;
            int n = count - done < runChunk ? count - done : runChunk;
            // Frame `first` holds tap y0 of the chunk's first read.
            first = int(p[0]) - 1;
            while (int(p[n - 1]) + 3 - first > spanCapacity)
                n = (n + 1) / 2;
            const int span = int(p[n - 1]) + 3 - first;
            const auto* frame = base + stride * std::size_t(first);
            if (mono24)
                decodeMono24(build, frame, span, decoded[0], dataEnd);
            else
                for (int j = 0; j < span; ++j)
                    for (int c = 0; c < channels; ++c)
                        decoded[c][j] =
                            rawOf<wideSamples>(frame + stride * std::size_t(j) + bytes * std::size_t(c));
            for (int f = 0; f < n; ++f)
            {
                const int i = int(p[f]);
                offset[f] = i - 1 - first;
                fraction[f] = float(p[f] - double(i));
            }
            for (int c = 0; c < channels; ++c)
                interpolateRun(build, decoded[c], offset, fraction, n, scale, outs[c] + done);
            last = offset[n - 1];
            done += n;
        }
        for (int c = 0; c < channels; ++c)
        {
            Window& w = *windows[c];
            const float* y = decoded[c] + last;
            w.index = first + last + 1;
            w.y0 = y[0];
            w.y1 = y[1];
            w.y2 = y[2];
            w.y3 = y[3];
        }
    }

    const Recording* recording;
    const std::uint8_t* base = nullptr;
    const std::uint8_t* dataEnd = nullptr; // wide loads stay before it
    std::size_t stride = 0;
    std::size_t bytes = 0;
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
