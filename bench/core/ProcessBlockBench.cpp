#include "core/CorvelProcessor.h"

#include <benchmark/benchmark.h>

// The whole audio callback at the default sound, with no notes: the baseline cost of the instrument.
static void BM_ProcessBlockIdle(benchmark::State& state)
{
    const int blockSize = static_cast<int>(state.range(0));
    constexpr double sampleRate = 48000.0;
    rasmet::CorvelProcessor processor;
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    // CPU seconds per second of audio: the time per block divided by the block's duration.
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / sampleRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessBlockIdle)->Arg(64)->Arg(512);
