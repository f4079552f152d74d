#include "bench/effects/PedalAmpBench.h"
#include "effects/DistortionPedal.h"
#include "effects/GuitarAmp.h"

using namespace rasmet;

// Arguments: the amplifier type at a steady setting (3 "Lead" is the heaviest: two nested shapers),
// block size.
static void BM_AmpSteady(benchmark::State& state)
{
    AmpSettings s;
    s.type = static_cast<int>(state.range(0));
    s.gain = 24.0f;
    s.cabinet = 75.0f;
    const int blockSize = static_cast<int>(state.range(1));
    GuitarAmp amp;
    amp.prepare(bench::benchRate, blockSize, s);
    bench::runBlocks(state, blockSize,
                     [&](juce::AudioBuffer<float>& buffer) { amp.process(buffer, 0, blockSize); });
}
BENCHMARK(BM_AmpSteady)
    ->ArgsProduct({{0, 1, 2, 3}, {bench::smallBlock, bench::benchBlock}})
    ->ArgNames({"type", "block"});

// Clean to Lead and back every block: the type never rests, so up to three shapers run and every
// control is converted per oversampled sample. Argument: block size.
static void BM_AmpTypeSweep(benchmark::State& state)
{
    AmpSettings clean, lead;
    clean.type = 1;
    lead.type = 3;
    lead.gain = clean.gain = 24.0f;
    lead.bass = 6.0f;
    const int blockSize = static_cast<int>(state.range(0));
    GuitarAmp amp;
    amp.prepare(bench::benchRate, blockSize, clean);
    bool flip = false;
    bench::runBlocks(state, blockSize,
                     [&](juce::AudioBuffer<float>& buffer)
                     {
                         flip = !flip;
                         amp.applySettings(flip ? lead : clean);
                         amp.process(buffer, 0, blockSize);
                     });
}
BENCHMARK(BM_AmpTypeSweep)->Arg(bench::smallBlock)->Arg(bench::benchBlock)->ArgName("block");

// The pedal on (default model and drive) into the amplifier on "Lead", as the whole chain runs them.
// Argument: block size.
static void BM_PedalIntoLeadAmp(benchmark::State& state)
{
    PedalSettings p;
    p.enabled = true;
    AmpSettings s;
    s.type = 3;
    const int blockSize = static_cast<int>(state.range(0));
    DistortionPedal pedal;
    GuitarAmp amp;
    pedal.prepare(bench::benchRate, blockSize, p);
    amp.prepare(bench::benchRate, blockSize, s);
    bench::runBlocks(state, blockSize,
                     [&](juce::AudioBuffer<float>& buffer)
                     {
                         pedal.process(buffer, 0, blockSize);
                         amp.process(buffer, 0, blockSize);
                     });
}
BENCHMARK(BM_PedalIntoLeadAmp)->Arg(bench::smallBlock)->Arg(bench::benchBlock)->ArgName("block");
