#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace rasmet::bench
{

inline constexpr double benchRate = 48000.0;
inline constexpr int benchBlock = 512;
// Host block sizes every pedal and amplifier benchmark runs at: a small live buffer and the default.
inline constexpr int smallBlock = 64;

// A sustained two-partial stereo signal at guitar level, so that nothing takes a silent shortcut.
inline juce::AudioBuffer<float> guitarLikeBlock(int blockSize)
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample(ch, i,
                             0.3f * std::sin(0.02f * static_cast<float>(i)) +
                                 0.1f * std::sin(0.31f * static_cast<float>(i + ch)));
    return buffer;
}

// CPU seconds per second of 48 kHz audio: the time per block divided by the block's duration.
inline void reportRealtimeShare(benchmark::State& state, int blockSize)
{
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / benchRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs `block(buffer)` on a fresh copy of a `blockSize` input each iteration, with denormals flushed
// as the processor's callback does.
template <typename Block>
void runBlocks(benchmark::State& state, int blockSize, Block&& block)
{
    const auto input = guitarLikeBlock(blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        block(buffer);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtimeShare(state, blockSize);
}

} // namespace rasmet::bench
