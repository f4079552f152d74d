#include "bench/effects/PedalAmpBench.h"
#include "effects/GuitarAmp.h"

using namespace rasmet;

// Argument: the amplifier type at a steady setting (3 "Lead" is the heaviest: two nested shapers).
static void BM_AmpSteady(benchmark::State& state)
{
    AmpSettings s;
    s.type = static_cast<int>(state.range(0));
    s.gain = 24.0f;
    s.cabinet = 75.0f;
    GuitarAmp amp;
    amp.prepare(bench::benchRate, bench::benchBlock, s);
    bench::runBlocks(state,
                     [&](juce::AudioBuffer<float>& buffer) { amp.process(buffer, 0, bench::benchBlock); });
}
BENCHMARK(BM_AmpSteady)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// Clean to Lead and back every block: the type never rests, so up to three shapers run and every
// control is converted per oversampled sample.
static void BM_AmpTypeSweep(benchmark::State& state)
{
    AmpSettings clean, lead;
    clean.type = 1;
    lead.type = 3;
    lead.gain = clean.gain = 24.0f;
    lead.bass = 6.0f;
    GuitarAmp amp;
    amp.prepare(bench::benchRate, bench::benchBlock, clean);
    bool flip = false;
    bench::runBlocks(state,
                     [&](juce::AudioBuffer<float>& buffer)
                     {
                         flip = !flip;
                         amp.applySettings(flip ? lead : clean);
                         amp.process(buffer, 0, bench::benchBlock);
                     });
}
BENCHMARK(BM_AmpTypeSweep);
