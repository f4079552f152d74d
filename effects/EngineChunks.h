#pragma once

#include "effects/EffectEngine.h"

#include <algorithm>

namespace rasmet
{

// Runs `chunk(left, right, n)` over [startSample, startSample + numSamples) of channels 0 and 1 in
// pieces of at most `largestChunk` samples, the size the engine's buffers were prepared for. A
// negative count means up to the end; a buffer with fewer than two channels is left untouched.
template <typename Chunk>
void forEachChunk(juce::AudioBuffer<float>& buffer, int startSample, int numSamples, int largestChunk,
                  Chunk&& chunk) noexcept
{
    if (buffer.getNumChannels() < 2 || largestChunk < 1)
        return;
    const auto range = clampedRange(buffer, startSample, numSamples);
    float* left = buffer.getWritePointer(0) + range.start;
    float* right = buffer.getWritePointer(1) + range.start;
    for (int done = 0; done < range.count;)
    {
        const int n = std::min(largestChunk, range.count - done);
        chunk(left + done, right + done, n);
        done += n;
    }
}

} // namespace rasmet
