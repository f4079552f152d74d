/*
 * Times saving and restoring the processor's state in memory, and reading one preset back from
 * disk. Each benchmark builds its own processor over the same folder in the temporary directory,
 * outside the timed loop. Only the preset benchmark clears that folder, before and after its run.
 */
#include "core/CorvelProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-bench-presets");
}
} // namespace

// What a host pays to save and to restore a project's instrument state.
static void BM_StateSave(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder());
    juce::MemoryBlock block;
    for (auto _ : state)
    {
        processor.getStateInformation(block);
        benchmark::DoNotOptimize(block.getData());
    }
}
BENCHMARK(BM_StateSave)->Unit(benchmark::kMicrosecond);

static void BM_StateRestore(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder());
    juce::MemoryBlock block;
    // Captured once before timing, so each iteration restores the same valid state.
    processor.getStateInformation(block);
    for (auto _ : state)
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}
BENCHMARK(BM_StateRestore)->Unit(benchmark::kMicrosecond);

// Listing reads every preset file whole and validates it: the cost per file.
static void BM_ReadPresetFile(benchmark::State& state)
{
    const auto folder = benchFolder();
    // Cleared before the processor is built, so it starts without presets left by an interrupted
    // run.
    folder.deleteRecursively();
    rasmet::CorvelProcessor processor(folder);
    auto& presets = processor.userPresets();
    if (presets.savePreset("Bench", presets.currentStateForSaving(), true).failed())
    {
        state.SkipWithError("cannot save the preset");
        return;
    }
    const auto file = folder.getChildFile("Bench.hcorvel");
    for (auto _ : state)
    {
        // Fresh outputs for each read, so no iteration starts with the previous result;
        // constructing them is part of the measured time.
        juce::String name;
        juce::ValueTree tree;
        benchmark::DoNotOptimize(presets.readPresetFile(file, name, tree).wasOk());
    }
    folder.deleteRecursively();
}
BENCHMARK(BM_ReadPresetFile)->Unit(benchmark::kMicrosecond);
