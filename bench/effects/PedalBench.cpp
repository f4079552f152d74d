#include "bench/effects/PedalAmpBench.h"
#include "effects/DistortionPedal.h"

using namespace rasmet;

// The pedal's heaviest case: two models running at once. Swapping the model every block (shorter
// than the 20 ms fade) keeps both weights above zero throughout. Arguments: the models, block size.
static void BM_PedalModelCrossfade(benchmark::State& state)
{
    PedalSettings a;
    a.enabled = true;
    a.model = static_cast<int>(state.range(0));
    a.drive = 70.0f;
    auto b = a;
    b.model = static_cast<int>(state.range(1));
    const int blockSize = static_cast<int>(state.range(2));
    DistortionPedal pedal;
    pedal.prepare(bench::benchRate, blockSize, a);
    bool flip = false;
    bench::runBlocks(state, blockSize,
                     [&](juce::AudioBuffer<float>& buffer)
                     {
                         flip = !flip;
                         pedal.applySettings(flip ? b : a);
                         pedal.process(buffer, 0, blockSize);
                     });
}
BENCHMARK(BM_PedalModelCrossfade)
    ->ArgsProduct({{0, 2}, {3}, {bench::smallBlock, bench::benchBlock}})
    ->ArgNames({"from", "to", "block"});

// One model at a steady setting (arguments: model, or -1 for the bypass; block size).
static void BM_PedalSteady(benchmark::State& state)
{
    PedalSettings p;
    p.enabled = state.range(0) >= 0;
    p.model = std::max(0, static_cast<int>(state.range(0)));
    p.drive = 70.0f;
    const int blockSize = static_cast<int>(state.range(1));
    DistortionPedal pedal;
    pedal.prepare(bench::benchRate, blockSize, p);
    bench::runBlocks(state, blockSize,
                     [&](juce::AudioBuffer<float>& buffer) { pedal.process(buffer, 0, blockSize); });
}
BENCHMARK(BM_PedalSteady)
    ->ArgsProduct({{-1, 0, 1, 2, 3}, {bench::smallBlock, bench::benchBlock}})
    ->ArgNames({"model", "block"});
