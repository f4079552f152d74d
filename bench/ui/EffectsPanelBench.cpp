#include "core/CorvelProcessor.h"
#include "core/EditorFacade.h"
#include "ui/EffectsPanel.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-bench-presets");
}

// The effects panel's 20 Hz refresh while nothing changes: on a section without a chosen preset,
// and on one whose preset it compares against its snapshot every tick.
void runIdleTicks(benchmark::State& state, bool withPreset)
{
    rasmet::CorvelProcessor processor(benchFolder());
    rasmet::EditorFacade facade(processor);
    rasmet::EffectsPanel panel(facade);
    panel.stopTimer();
    panel.selectSection(4);
    if (withPreset)
        if (auto* box = dynamic_cast<juce::ComboBox*>(panel.findChildWithID("fx-preset")))
            box->setSelectedId(2, juce::sendNotificationSync);
    for (auto _ : state)
        panel.timerCallback();
    benchmark::DoNotOptimize(panel.currentSection());
}
} // namespace

static void BM_EffectsPanelIdleTick(benchmark::State& state)
{
    runIdleTicks(state, false);
}
BENCHMARK(BM_EffectsPanelIdleTick)->Unit(benchmark::kMicrosecond);

static void BM_EffectsPanelIdleTickWithPreset(benchmark::State& state)
{
    runIdleTicks(state, true);
}
BENCHMARK(BM_EffectsPanelIdleTickWithPreset)->Unit(benchmark::kMicrosecond);
