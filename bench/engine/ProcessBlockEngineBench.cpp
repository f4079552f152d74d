#include "DemoArchtop.h"
#include "core/CorvelProcessor.h"

#include <benchmark/benchmark.h>

#include <vector>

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
static void heldEffectsOff(benchmark::State& state, bool bendEveryFrame)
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
    // A slow sweep up, at every frame; built once, as adding events one by one sorts them each time.
    constexpr int bendCycle = 4096;
    std::vector<juce::MidiBuffer> bends(static_cast<size_t>(bendCycle / blockSize));
    for (int f = 0; f < bendCycle; ++f)
        bends[static_cast<size_t>(f / blockSize)].addEvent(juce::MidiMessage::pitchWheel(1, 8192 + f),
                                                           f % blockSize);
    std::int64_t frame = 0, nextStrike = 0;
    for (auto _ : state)
    {
        if (bendEveryFrame)
            midi = bends[static_cast<size_t>((frame % bendCycle) / blockSize)];
        else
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
static void BM_ProcessBlockHeldEffectsOff(benchmark::State& state)
{
    heldEffectsOff(state, false);
}
BENCHMARK(BM_ProcessBlockHeldEffectsOff)->ArgsProduct({{0, 1, 6}, {64, 512}})->ArgNames({"notes", "block"});

// The same with a pitch bend at every frame, as MIDI from the host: the block walk renders each run of
// bends as one with the bend as a lane.
static void BM_ProcessBlockHeldBendEveryFrame(benchmark::State& state)
{
    heldEffectsOff(state, true);
}
BENCHMARK(BM_ProcessBlockHeldBendEveryFrame)->ArgsProduct({{6}, {64, 512}})->ArgNames({"notes", "block"});
