#include "bench/effects/PedalAmpBench.h"
#include "effects/DistortionPedal.h"

using namespace rasmet;

// The pedal's heaviest case: two models running at once. Swapping the model every block (10.7 ms,
// shorter than the 20 ms fade) keeps both weights above zero throughout.
static void BM_PedalModelCrossfade(benchmark::State& state)
{
    PedalSettings a;
    a.enabled = true;
    a.model = static_cast<int>(state.range(0));
    a.drive = 70.0f;
    auto b = a;
    b.model = static_cast<int>(state.range(1));
    DistortionPedal pedal;
    pedal.prepare(bench::benchRate, bench::benchBlock, a);
    bool flip = false;
    bench::runBlocks(state,
                     [&](juce::AudioBuffer<float>& buffer)
                     {
                         flip = !flip;
                         pedal.applySettings(flip ? b : a);
                         pedal.process(buffer, 0, bench::benchBlock);
                     });
}
BENCHMARK(BM_PedalModelCrossfade)->Args({0, 3})->Args({2, 3});

// One model at a steady setting (argument: model, or -1 for the bypass).
static void BM_PedalSteady(benchmark::State& state)
{
    PedalSettings p;
    p.enabled = state.range(0) >= 0;
    p.model = std::max(0, static_cast<int>(state.range(0)));
    p.drive = 70.0f;
    DistortionPedal pedal;
    pedal.prepare(bench::benchRate, bench::benchBlock, p);
    bench::runBlocks(state,
                     [&](juce::AudioBuffer<float>& buffer) { pedal.process(buffer, 0, bench::benchBlock); });
}
BENCHMARK(BM_PedalSteady)->Arg(-1)->Arg(0)->Arg(1)->Arg(2)->Arg(3);
