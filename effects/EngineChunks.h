#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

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
    const int total = buffer.getNumSamples();
    const int start = std::clamp(startSample, 0, total);
    const int count = numSamples < 0 ? total - start : std::min(numSamples, total - start);
    float* left = buffer.getWritePointer(0) + start;
    float* right = buffer.getWritePointer(1) + start;
    for (int done = 0; done < count;)
    {
        const int n = std::min(largestChunk, count - done);
        chunk(left + done, right + done, n);
        done += n;
    }
}

} // namespace rasmet
