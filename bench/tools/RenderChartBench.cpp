/*
 * Measures how fast a strummed chord chart renders offline compared with its playing time. A demo
 * sample folder is prepared and the shared library held for the whole benchmark, while each
 * iteration builds a new processor, turns the chart into a script and renders it into a sink that
 * keeps only the peak. Only the render call counts towards the reported factor.
 */
#include "core/CorvelProcessor.h"
#include "core/SharedSampleLibrary.h"
#include "corvel-render/ChartScript.h"
#include "corvel-render/ConsolePlatform.h"
#include "corvel-render/InstrumentHooks.h"
#include "corvel-render/OfflineRender.h"
#include "corvel-render/PatternChoice.h"

#include "DemoLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using namespace rasmet;
using namespace rasmet::render;

// The two core guitars at the generator's default note length, made once per run.
const juce::File& benchSampleRoot()
{
    static const juce::File root = []
    {
        const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("corvel-render-bench-samples");
        // The folder is not removed afterwards, so a later run finds it and skips the generation.
        // The check looks at the second of the two models written below.
        if (!folder.getChildFile("emilyguitar/notes").isDirectory())
        {
            demo::DemoLibraryOptions options;
            options.root = folder;
            options.models = {"shinyguitar", "emilyguitar"};
            if (const auto error = demo::writeDemoLibrary(options); error.isNotEmpty())
                std::fprintf(stderr, "demo library: %s\n", error.toRawUTF8());
        }
        return folder;
    }();
    return root;
}

// Drops the audio and remembers its largest magnitude, which avoids file writing in the
// measurement yet still shows whether anything sounded.
struct PeakSink : AudioSink
{
    float peak = 0.0f;
    bool write(const juce::AudioBuffer<float>& buffer, int start, int numSamples) override
    {
        peak = juce::jmax(peak, buffer.getMagnitude(start, numSamples));
        return true;
    }
};
} // namespace

// A 60-second chart (32 bars at 128 BPM, eighth-note strums) at 48 kHz with the default sound,
// rendered as corvel-render does; rt_factor = render time / audio duration.
static void BM_RenderChartSixtySeconds(benchmark::State& state)
{
    // Set before the library is acquired on the next line, so the path is already in place when
    // loading begins.
    setEnvironmentVariable("HALVERN_CORVEL_SAMPLES", benchSampleRoot().getFullPathName().toRawUTF8());
    const auto library = acquireSharedSampleLibrary(); // stays loaded across iterations
    constexpr double rate = 48000.0;
    constexpr double audioSeconds = 60.0;

    double renderSeconds = 0.0;
    for (auto _ : state)
    {
        CorvelProcessor processor;
        // 32 bars of 4 beats are 128 beats, which at 128 BPM last exactly 60 seconds.
        const ChartRequest request{"| C | G/B | Am7 | F |",
                                   choosePattern("D.DU.UDU", {}, {}, 8, 4, 4).pattern, 128.0, 8, 4};
        const auto chart = buildChartScript(request, [&processor](const juce::String& symbol)
                                            { return readChordSymbol(processor, symbol); });
        prepareForOfflineRender(processor, rate, 512);
        RenderSettings settings;
        settings.sampleRate = rate;
        // Without a tail the render ends with the chart, as the exact frame count checked below
        // requires: 60 × 48000 = 2880000.
        settings.tailSeconds = 0.0;
        PeakSink sink;

        const auto start = std::chrono::steady_clock::now();
        const auto stats = renderScript(processor, chart.script, settings, sink);
        renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Reading the peak keeps the work; DoNotOptimize on a float would clobber it under g++ 12.
        if (stats.frames != static_cast<juce::int64>(audioSeconds * rate) || sink.peak <= 0.0f)
            state.SkipWithError("the chart did not render 60 s of sound");
    }
    // Below 1 is faster than real time: 6 s of rendering per iteration would give 0.1.
    state.counters["rt_factor"] = renderSeconds / (audioSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderChartSixtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);
