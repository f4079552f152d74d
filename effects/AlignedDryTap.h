#pragma once

#include "effects/InterleavedLines.h"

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

    // Reads the aligned samples of a run, then writes the run in, sample by sample.
    void process(const float* left, const float* right, float* alignedLeft, float* alignedRight,
                 int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            const float l = left[i], r = right[i];
            alignedLeft[i] = latency >= 1 ? lines.read(0, tap) : l;
            alignedRight[i] = latency >= 1 ? lines.read(1, tap) : r;
            float* frame = lines.nextFrame();
            frame[0] = l;
            frame[1] = r;
            lines.step();
        }
    }

    void reset() noexcept { lines.clear(); }
    bool isSilent() const noexcept { return lines.isSilent(); }
    void advance(int samples) noexcept { lines.advance(samples); }

private:
    InterleavedLines<2> lines;
    InterleavedLines<2>::Tap tap;
    int latency = 0;
};

} // namespace rasmet
