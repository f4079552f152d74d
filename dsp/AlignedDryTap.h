#pragma once

#include "dsp/InterleavedLines.h"

#include <algorithm>

namespace rasmet
{

// The studio chain's latency-aligned stereo dry path: returns its input of `latencySamples` samples
// earlier, below one sample the input itself. The same samples as LatencyAlignedDelay, with both
// channels in one store and the read position split once. Sized in prepare only.
class AlignedDryTap
{
public:
    void prepare(int latencySamples)
    {
        latency = std::max(0, latencySamples);
        lines.setLength(latency + 8);
        tap = lines.tap(static_cast<float>(latency));
    }

    // For every sample of a run, reads the aligned sample, then writes the input.
    void process(const float* left, const float* right, float* alignedLeft, float* alignedRight,
                 int n) noexcept
    {
        if (latency < 1)
        {
            std::copy_n(left, n, alignedLeft);
            std::copy_n(right, n, alignedRight);
        }
        else
        {
            alignRun(0, left, alignedLeft, n);
            alignRun(1, right, alignedRight, n);
        }
        // Only the newest writes can still be read or tested for silence.
        const int kept = std::min(n, lines.capacity());
        lines.advance(n - kept);
        for (int i = n - kept; i < n; ++i)
        {
            float* frame = lines.nextFrame();
            frame[0] = left[i];
            frame[1] = right[i];
            lines.step();
        }
    }

    void reset() noexcept { lines.clear(); }
    bool isSilent() const noexcept { return lines.isSilent(); }
    void advance(int samples) noexcept { lines.advance(samples); }

private:
    // The whole delay makes the interpolation weight exactly zero; it stays in the sum so that signed
    // zeros come out as the interpolated read gives them. Reads before the run's writes.
    void alignRun(int line, const float* input, float* aligned, int n) const noexcept
    {
        const float fraction = tap.fraction;
        const int d = tap.whole;
        const int head = std::min(n, d + 1);
        for (int i = 0; i < head; ++i)
        {
            const float older = i > d ? input[i - d - 1] : lines.sampleAgo(line, d + 1 - i);
            const float newer = i >= d ? input[i - d] : lines.sampleAgo(line, d - i);
            aligned[i] = newer + (older - newer) * fraction;
        }
        for (int i = head; i < n; ++i)
            aligned[i] = input[i - d] + (input[i - d - 1] - input[i - d]) * fraction;
    }

    InterleavedLines<2> lines;
    InterleavedLines<2>::Tap tap;
    int latency = 0;
};

} // namespace rasmet
