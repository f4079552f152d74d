#include "DemoLibrary.h"
#include "core/CorvelProcessor.h"
#include "core/EditorFacade.h"
#include "samples/SampleLibrary.h"
#include "ui/CorvelLook.h"
#include "ui/Fretboard.h"
#include "ui/GesturesPanel.h"
#include "ui/PedalPanel.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace
{
juce::File benchFolder(const char* name)
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name);
}

// A short-note library of the two guitars with recorded gestures, loaded by the processor's library.
void loadGestureGuitars(rasmet::CorvelProcessor& processor)
{
    const auto root = benchFolder("corvel-bench-gestures");
    if (!rasmet::SampleLibrary::hasCoreModels(root))
    {
        rasmet::demo::DemoLibraryOptions options;
        options.root = root;
        options.models = {"shinyguitar", "emilyguitar"};
        options.noteSeconds = 0.05;
        const auto problem = rasmet::demo::writeDemoLibrary(options);
        if (problem.isNotEmpty())
            throw std::runtime_error(problem.toStdString());
    }
    auto& library = processor.sampleLibrary();
    for (int wait = 0; wait < 3000 && library.isLoading(); ++wait)
        juce::Thread::sleep(10);
    library.locate(root, false);
    library.waitForSampleSet(0);
    library.waitForSampleSet(1);
    if (library.getSampleSet(0) == nullptr)
        throw std::runtime_error(library.getStatus().toStdString());
}
} // namespace

// The pedal panel's 24 Hz tick while nothing changes: model check, preset recognition, subtitle repaint.
static void BM_PedalPanelIdleTick(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder("corvel-bench-presets"));
    rasmet::EditorFacade facade(processor);
    rasmet::PedalPanel panel(facade);
    panel.stopTimer();
    processor.applyPedalPreset(2, 1);
    panel.timerCallback();
    for (auto _ : state)
        panel.timerCallback();
}
BENCHMARK(BM_PedalPanelIdleTick)->Unit(benchmark::kMicrosecond);

// The gesture panel's tick with the Archtop's fourteen pads shown and none of them flashing.
static void BM_GesturesPanelIdleTick(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder("corvel-bench-presets"));
    loadGestureGuitars(processor);
    processor.selectGuitarFamily(0);
    rasmet::EditorFacade facade(processor);
    rasmet::GesturesPanel panel(facade);
    panel.stopTimer();
    panel.timerCallback();
    if (panel.visiblePadCount() != rasmet::GesturesPanel::padCount)
        state.SkipWithError("the Archtop's pads are not shown");
    for (auto _ : state)
        panel.timerCallback();
}
BENCHMARK(BM_GesturesPanelIdleTick)->Unit(benchmark::kMicrosecond);

// One full repaint of the fretboard at its size in the view, with the framework's software renderer.
static void BM_FretboardPaint(benchmark::State& state)
{
    rasmet::CorvelProcessor processor(benchFolder("corvel-bench-presets"));
    rasmet::CorvelLook look;
    rasmet::EditorFacade facade(processor);
    rasmet::Fretboard board(facade);
    board.setLookAndFeel(&look);
    board.setSize(1272, 250);
    processor.setParameterFromEditor("capo", 2.0f);
    juce::Image image(juce::Image::ARGB, board.getWidth(), board.getHeight(), true,
                      juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        board.paintEntireComponent(g, true);
    }
    board.setLookAndFeel(nullptr);
}
BENCHMARK(BM_FretboardPaint)->Unit(benchmark::kMicrosecond);
