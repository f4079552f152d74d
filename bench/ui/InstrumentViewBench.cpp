#include "core/CorvelProcessor.h"
#include "ui/CorvelEditor.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File benchFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-bench-presets");
}
} // namespace

// The instrument view's 24 Hz poll when nothing has changed since the last tick: only its own work,
// with the panels' timers stopped.
static void BM_InstrumentViewIdleTick(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder());
    rasmet::CorvelEditor editor(processor);
    auto& view = editor.instrumentView();
    view.timerCallback();
    view.timerCallback();
    for (auto _ : state)
        view.timerCallback();
    benchmark::DoNotOptimize(view.performancePage());
}
BENCHMARK(BM_InstrumentViewIdleTick)->Unit(benchmark::kMicrosecond);

// The whole editor painted at its design size with the framework's software renderer, one page of
// the performance card after the other.
static void BM_EditorFullRepaint(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder());
    rasmet::CorvelEditor editor(processor);
    editor.instrumentView().setPerformancePage(static_cast<int>(state.range(0)));
    editor.instrumentView().timerCallback();
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true,
                      juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        editor.paintEntireComponent(g, true);
    }
    benchmark::DoNotOptimize(image.getPixelAt(660, 425));
}
BENCHMARK(BM_EditorFullRepaint)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
