#include "DemoArchtop.h"
#include "core/CorvelProcessor.h"

#include <benchmark/benchmark.h>

// The whole audio callback playing the demo archtop: a six-note chord every quarter second in
// notes mode, through the default effects.
static void BM_ProcessBlockPlaying(benchmark::State& state)
{
    const int blockSize = static_cast<int>(state.range(0));
    constexpr double sampleRate = 48000.0;
    rasmet::CorvelProcessor processor;
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    processor.overrideSampleSet(&rasmet::bench::demoArchtop());
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(1024);
    const int chordKeys[2][6] = {{40, 47, 52, 56, 59, 64}, {43, 47, 50, 55, 59, 67}};
    std::int64_t frame = 0;
    int chord = 0;

    for (auto _ : state)
    {
        midi.clear();
        for (int i = 0; i < blockSize; ++i)
            if ((frame + i) % 12000 == 0)
            {
                for (int key : chordKeys[chord])
                    midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)), i);
                chord = 1 - chord;
            }
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        frame += blockSize;
    }
    state.counters["voices"] = processor.guitarEngine().voiceObservables().activeVoices.load();
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / sampleRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessBlockPlaying)->Arg(64)->Arg(512);

// Held notes through the callback with every effect switched off and the pickup recordings only, as
// the side-by-side host runs play them (bench/peers/compare.py --part host): one note, or six
// strings. The demo notes last 2 s, so they are struck again every 1.5 s.
static void BM_ProcessBlockHeldEffectsOff(benchmark::State& state)
{
    const int notes = static_cast<int>(state.range(0));
    const int blockSize = static_cast<int>(state.range(1));
    constexpr double sampleRate = 48000.0;
    rasmet::CorvelProcessor processor;
    for (const char* id : {"pedalEnabled", "ampType", "toneOn", "compOn", "driveOn", "modOn", "delayOn",
                           "reverbOn", "limiterOn", "microphone"})
        processor.setParameterFromEditor(id, 0.0f);
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    processor.overrideSampleSet(&rasmet::bench::demoArchtop());
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(1024);
    const int keys[] = {57, 40, 47, 52, 56, 59, 64};
    const int* chosen = notes == 1 ? keys : keys + 1;
    std::int64_t frame = 0, nextStrike = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (nextStrike < frame + blockSize)
        {
            for (int k = 0; k < notes; ++k)
                midi.addEvent(juce::MidiMessage::noteOn(1, chosen[k], static_cast<juce::uint8>(100)),
                              static_cast<int>(nextStrike - frame));
            nextStrike += 72000;
        }
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        frame += blockSize;
    }
    state.counters["voices"] = processor.guitarEngine().voiceObservables().activeVoices.load();
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / sampleRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcessBlockHeldEffectsOff)->ArgsProduct({{0, 1, 6}, {64, 512}})->ArgNames({"notes", "block"});
