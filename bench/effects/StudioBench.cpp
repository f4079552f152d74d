#include "effects/DistortionPedal.h"
#include "effects/GuitarAmp.h"
#include "effects/StudioEffects.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
using namespace rasmet;

constexpr double benchRate = 48000.0;

float& row(StudioEffectSettings& s, StudioRow r)
{
    return s.values[rowIndex(r)];
}

// Every section on and audible; the phaser and the fuzz are the dearest characters.
StudioEffectSettings heaviest()
{
    StudioEffectSettings s;
    row(s, StudioRow::driveMix) = 60.0f;
    row(s, StudioRow::chorus) = 50.0f;
    row(s, StudioRow::delay) = 40.0f;
    row(s, StudioRow::reverb) = 40.0f;
    row(s, StudioRow::compress) = 70.0f;
    s.driveType = 1; // blends tanh and atan: both curves per sample
    s.modType = 2;
    return s;
}

// CPU seconds per second of 48 kHz stereo audio.
void reportRealtimeShare(benchmark::State& state, int blockSize)
{
    state.SetItemsProcessed(state.iterations() * blockSize);
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / benchRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

juce::AudioBuffer<float> benchInput(int blockSize, bool silent)
{
    juce::AudioBuffer<float> input(2, blockSize);
    input.clear();
    if (!silent)
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample(ch, i, uniform(random));
    }
    return input;
}

void runChain(benchmark::State& state, const StudioEffectSettings& settings, bool silent)
{
    const int blockSize = static_cast<int>(state.range(0));
    StudioEffects fx;
    fx.prepare(benchRate, blockSize, settings);

    const auto input = benchInput(blockSize, silent);
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        fx.applySettings(settings);
        fx.process(buffer, 0, blockSize);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtimeShare(state, blockSize);
}

// Pedal, amplifier and studio chain in the processor's order, each block with its settings.
void runWholeChain(benchmark::State& state, const PedalSettings& pedalSettings,
                   const AmpSettings& ampSettings, const StudioEffectSettings& studioSettings)
{
    const int blockSize = static_cast<int>(state.range(0));
    DistortionPedal pedal;
    GuitarAmp amp;
    StudioEffects studio;
    pedal.prepare(benchRate, blockSize, pedalSettings);
    amp.prepare(benchRate, blockSize, ampSettings);
    studio.prepare(benchRate, blockSize, studioSettings);

    // The processor always runs the chain inside its callback's flush-to-zero scope.
    const juce::ScopedNoDenormals noDenormals;
    const auto input = benchInput(blockSize, false);
    juce::AudioBuffer<float> buffer(2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        studio.applySettings(studioSettings);
        amp.applySettings(ampSettings);
        pedal.applySettings(pedalSettings);
        pedal.process(buffer, 0, blockSize);
        amp.process(buffer, 0, blockSize);
        studio.process(buffer, 0, blockSize);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtimeShare(state, blockSize);
    state.counters["latency_samples"] =
        pedal.latencySamples() + amp.latencySamples() + studio.latencySamples();
}

// The default sound on digital silence: right after prepare (idle), and after a second of sound once
// its tails have decayed to exact zero (silent after playing).
void runWholeChainSilence(benchmark::State& state, bool played)
{
    const int blockSize = static_cast<int>(state.range(0));
    DistortionPedal pedal;
    GuitarAmp amp;
    StudioEffects studio;
    pedal.prepare(benchRate, blockSize, PedalSettings{});
    amp.prepare(benchRate, blockSize, AmpSettings{});
    studio.prepare(benchRate, blockSize, StudioEffectSettings{});
    juce::ScopedNoDenormals noDenormals; // as in the processor's callback
    juce::AudioBuffer<float> buffer(2, blockSize);
    auto block = [&](const juce::AudioBuffer<float>* input)
    {
        if (input != nullptr)
            buffer.makeCopyOf(*input, true);
        else
            buffer.clear();
        pedal.process(buffer, 0, blockSize);
        amp.process(buffer, 0, blockSize);
        studio.process(buffer, 0, blockSize);
    };
    if (played)
    {
        const auto sound = benchInput(blockSize, false);
        for (int i = 0; i * blockSize < benchRate; ++i)
            block(&sound);
        const int decayBlocks = static_cast<int>(120.0 * benchRate) / blockSize;
        for (int i = 0; i < decayBlocks && !(studio.isFresh() && amp.isFresh()); ++i)
            block(nullptr);
        if (!studio.isFresh() || !amp.isFresh())
            state.SkipWithError("the tails did not decay to zero within 120 s");
    }
    for (auto _ : state)
    {
        block(nullptr);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtimeShare(state, blockSize);
}

void BM_WholeChainIdle(benchmark::State& state)
{
    runWholeChainSilence(state, false);
}

void BM_WholeChainSilentAfterPlaying(benchmark::State& state)
{
    runWholeChainSilence(state, true);
}

// Every studio section on, the pedal on and the amplifier on "Lead".
void BM_WholeChainEverythingOn(benchmark::State& state)
{
    PedalSettings pedal;
    pedal.enabled = true;
    AmpSettings amp;
    amp.type = 3;
    runWholeChain(state, pedal, amp, heaviest());
}

// The parameters' defaults: pedal off, amplifier "Clean", the default studio settings.
void BM_WholeChainDefaultSound(benchmark::State& state)
{
    runWholeChain(state, PedalSettings{}, AmpSettings{}, StudioEffectSettings{});
}

// Every effect switched off: pedal off, amplifier "Direct / DI", every studio section off. What is
// left is the studio chain's DC blocker, its latency and its output stage.
void BM_WholeChainEffectsOff(benchmark::State& state)
{
    StudioEffectSettings studio;
    studio.switches.fill(false);
    AmpSettings amp;
    amp.type = 0;
    runWholeChain(state, PedalSettings{}, amp, studio);
}

void BM_StudioEverySectionOn(benchmark::State& state)
{
    runChain(state, heaviest(), false);
}

// The parameters' defaults: tone, a little compression and reverb; drive, mod and delay at 0 % mix.
void BM_StudioDefaultSound(benchmark::State& state)
{
    runChain(state, StudioEffectSettings{}, false);
}

// Digital silence after a reset: the shortcut only moves write indices, phases and ramps.
void BM_StudioSilentPath(benchmark::State& state)
{
    runChain(state, heaviest(), true);
}

// Not a timing: reports the oversampler's latency in host samples at three rates.
void BM_OversamplerLatency(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    StudioEffects fx;
    for (auto _ : state)
        fx.prepare(rate, 512, StudioEffectSettings{});
    state.counters["latency_samples"] = fx.latencySamples();
    state.counters["latency_ms"] = 1000.0 * fx.latencySamples() / rate;
}
} // namespace

BENCHMARK(BM_WholeChainEverythingOn)->Arg(64)->Arg(512);
BENCHMARK(BM_WholeChainDefaultSound)->Arg(64)->Arg(512);
BENCHMARK(BM_WholeChainEffectsOff)->Arg(64)->Arg(512);
BENCHMARK(BM_WholeChainIdle)->Arg(64)->Arg(512);
BENCHMARK(BM_WholeChainSilentAfterPlaying)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioEverySectionOn)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioDefaultSound)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioSilentPath)->Arg(64)->Arg(512);
BENCHMARK(BM_OversamplerLatency)->Arg(44100)->Arg(48000)->Arg(96000)->Iterations(3);
