#pragma once

#include "dsp/FractionalDelayLine.h"
#include "dsp/Simd.h"

#include <algorithm>
#include <array>

namespace rasmet
{

// The stereo dry path of an oversampled engine: returns its input of `latencySamples` samples earlier,
// so that every dry / wet blend and bypass has the same latency as the processed path.
class LatencyAlignedDelay
{
public:
    // How a latency below one sample is treated: passed through undelayed (the studio chain), or read
    // one sample back, the shortest delay the line can give (the pedal and the amplifier).
    enum class BelowOneSample
    {
        passThrough,
        delayOneSample
    };

    static constexpr int channelCount = 2;

    void prepare(int latencySamples, BelowOneSample mode = BelowOneSample::passThrough)
    {
        latency = std::max(0, latencySamples);
        readDelay = mode == BelowOneSample::passThrough ? latency : std::max(1, latency);
        for (auto& line : lines)
            line.setLength(std::max(FractionalDelayLine::minimumLength, latency + 8));
    }

    int latencySamples() const noexcept { return latency; }

    // Reads the aligned sample, then writes the input.
    float process(int channel, float input) noexcept
    {
        auto& line = lines[static_cast<size_t>(channel)];
        const float aligned = readDelay >= 1 ? line.read(static_cast<float>(readDelay)) : input;
        line.write(input);
        return aligned;
    }

    // process over a run of n samples: aligned[i] is what process(channel, input[i]) would return.
    void process(int channel, const float* input, float* aligned, int n) noexcept
    {
        auto& line = lines[static_cast<size_t>(channel)];
        if (line.length() == 0)
            std::fill_n(aligned, n, 0.0f);
        else if (readDelay < 1)
            std::copy_n(input, n, aligned);
        else
        {
            // The whole delay makes the line's interpolation weight exactly zero; it stays in the sum so
            // that signed zeros come out as the interpolated read gives them.
            constexpr float fraction = 0.0f;
            const int d = readDelay;
            const int head = std::min(n, d + 1);
            for (int i = 0; i < head; ++i)
            {
                const float older = i > d ? input[i - d - 1] : line.sampleAgo(d + 1 - i);
                const float newer = i >= d ? input[i - d] : line.sampleAgo(d - i);
                aligned[i] = newer + (older - newer) * fraction;
            }
            for (int i = head; i < n; ++i)
                aligned[i] = input[i - d] + (input[i - d - 1] - input[i - d]) * fraction;
        }
        line.writeBlock(input, n);
    }

    // process over a run in place: samples[i] becomes what process(channel, samples[i]) would return.
    // A bypassed engine's whole output, without a pass through a row and back.
    void processInPlace(int channel, float* samples, int n) noexcept
    {
        auto& line = lines[static_cast<size_t>(channel)];
        if (line.length() == 0)
        {
            std::fill_n(samples, n, 0.0f);
            return;
        }
        if (readDelay < 1)
        {
            line.writeBlock(samples, n);
            return;
        }
        if (n <= 0)
            return;
        const int d = readDelay;
        const int head = std::min(n, d + 1);
        if (d >= maxInPlaceHead)
        {
            // Longer latencies than any oversampler here gives: through the run-by-run path.
            for (int start = 0; start < n; start += maxInPlaceHead)
            {
                const int m = std::min(maxInPlaceHead, n - start);
                float aligned[maxInPlaceHead];
                process(channel, samples + start, aligned, m);
                std::copy_n(aligned, m, samples + start);
            }
            return;
        }
        // The same sums as process: the head from the line's history (and, at its last sample, the
        // run's first input), the rest from the run itself, written from the end backwards so that
        // every input is read before its place is overwritten; the head last, from a copy.
        constexpr float fraction = 0.0f;
        // The d + 1 writes before the run, oldest first, then the run's first input.
        float before[maxInPlaceHead + 1];
        line.copyNewest(d + 1, before);
        before[d + 1] = samples[0];
        line.writeBlock(samples, n);
        int i = n - 1;
#if CORVEL_SSE2
        // Four at a time from the end: every read lies below the four places written.
        const __m128 weight = _mm_set1_ps(fraction);
        for (; i - 3 >= head; i -= 4)
        {
            const __m128 newer = _mm_loadu_ps(samples + i - 3 - d);
            const __m128 older = _mm_loadu_ps(samples + i - 4 - d);
            _mm_storeu_ps(samples + i - 3, _mm_add_ps(newer, _mm_mul_ps(_mm_sub_ps(older, newer), weight)));
        }
#endif
        for (; i >= head; --i)
            samples[i] = samples[i - d] + (samples[i - d - 1] - samples[i - d]) * fraction;
        for (i = 0; i < head; ++i)
            samples[i] = before[i + 1] + (before[i] - before[i + 1]) * fraction;
    }

    void reset() noexcept
    {
        for (auto& line : lines)
            line.clear();
    }

    bool isSilent() const noexcept
    {
        return lines[0].isSilent() && lines[1].isSilent();
    }

    void advance(int samples) noexcept
    {
        for (auto& line : lines)
            line.advance(samples);
    }

private:
    static constexpr int maxInPlaceHead = 64;

    std::array<FractionalDelayLine, channelCount> lines;
    int latency = 0;
    int readDelay = 0;
};

} // namespace rasmet
