#include "core/CorvelProcessor.h"
#include "support/TemporaryFolder.h"
#include "ui/GuitarPresetBar.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
// A preset folder holding `count` presets, each under its own name, the way a user's folder grows.
struct PresetFolder
{
    rasmet::test::TemporaryFolder temp;
    juce::File folder = temp.child("Presets");
    rasmet::CorvelProcessor processor{folder};

    explicit PresetFolder(int count)
    {
        auto& presets = processor.userPresets();
        if (count == 0 || presets.savePreset("Bench", presets.currentStateForSaving(), false).failed())
            return;
        const auto text = folder.getChildFile("Bench.hcorvel").loadFileAsString();
        folder.getChildFile("Bench.hcorvel").deleteFile();
        for (int i = 0; i < count; ++i)
        {
            const juce::String name = "Preset " + juce::String(i).paddedLeft('0', 3);
            folder.getChildFile(name + ".hcorvel")
                .replaceWithText(text.replace("name=\"Bench\"", "name=\"" + name + "\""));
        }
        // The current sound is one of them, so that every tick looks it up among all.
        presets.loadPreset(folder.getChildFile("Preset 250.hcorvel"));
    }
    ~PresetFolder() { rasmet::test::removeFolderLockFile(processor.getName(), folder); }

    int listed()
    {
        std::vector<rasmet::PresetEntry> entries;
        processor.userPresets().listPresets(entries);
        return static_cast<int>(entries.size());
    }
};

} // namespace

// The bar's 5 Hz tick while nothing changes. Every 15th tick also examines the preset folder; the
// mean includes that share, the median is the tick alone.
static void BM_PresetBarIdleTick(benchmark::State& state)
{
    PresetFolder presets(static_cast<int>(state.range(0)));
    rasmet::GuitarPresetBar bar(presets.processor.userPresets(),
                                [&presets](int sound) { presets.processor.applyFactorySound(sound); });
    std::vector<double> ticks;
    ticks.reserve(1 << 20);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        bar.timerCallback();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (ticks.size() < ticks.capacity())
            ticks.push_back(took.count());
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_us"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2] * 1e6;
    state.counters["presets"] = presets.listed();
}
BENCHMARK(BM_PresetBarIdleTick)->Arg(0)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The 3-second look at the preset folder when nothing in it changed.
static void BM_PresetFolderCheck(benchmark::State& state)
{
    PresetFolder presets(static_cast<int>(state.range(0)));
    rasmet::GuitarPresetBar bar(presets.processor.userPresets(),
                                [&presets](int sound) { presets.processor.applyFactorySound(sound); });
    for (auto _ : state)
        bar.refreshList(false);
    state.counters["presets"] = presets.listed();
}
BENCHMARK(BM_PresetFolderCheck)->Arg(500)->Unit(benchmark::kMillisecond);
