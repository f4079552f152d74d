#include "harmony/ChordLibrary.h"
#include "harmony/VoicingSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace rasmet;

namespace
{
const ChordLibrary& library()
{
    static const ChordLibrary chords;
    return chords;
}

StringTuning tuningWithCapo(int capo)
{
    StringTuning tuning;
    tuning.capo = capo;
    return tuning;
}

// The slowest chord for one search: each root and quality timed on its own (best of several runs, to
// keep scheduler noise out), the slowest of them reported in microseconds per call.
template <typename Search>
double worstMicrosecondsPerCall(Search&& search)
{
    using Clock = std::chrono::steady_clock;
    constexpr int repeats = 32;
    double worst = 0.0;
    for (int quality = 0; quality < library().qualityCount(); ++quality)
        for (int root = 0; root < 12; ++root)
        {
            double best = 1.0e9;
            for (int run = 0; run < 5; ++run)
            {
                const auto start = Clock::now();
                for (int i = 0; i < repeats; ++i)
                    benchmark::DoNotOptimize(search(root, quality));
                const std::chrono::duration<double, std::micro> took = Clock::now() - start;
                best = std::min(best, took.count() / repeats);
            }
            worst = std::max(worst, best);
        }
    return worst;
}

// Every root and quality once per iteration; the counters give the mean and the slowest chord per call.
template <typename Search>
void searchEveryChord(benchmark::State& state, Search&& search)
{
    const int chords = library().qualityCount() * 12;
    for (auto _ : state)
        for (int quality = 0; quality < library().qualityCount(); ++quality)
            for (int root = 0; root < 12; ++root)
                benchmark::DoNotOptimize(search(root, quality));
    state.SetItemsProcessed(state.iterations() * chords);
    state.counters["worst_us_per_call"] = worstMicrosecondsPerCall(search);
}
} // namespace

static void BM_ChordLibraryLoad(benchmark::State& state)
{
    for (auto _ : state)
    {
        ChordLibrary chords;
        benchmark::DoNotOptimize(chords.shapeCount());
    }
    state.SetLabel(std::to_string(library().shapeCount()) + " shapes");
}
BENCHMARK(BM_ChordLibraryLoad)->Unit(benchmark::kMillisecond);

static void BM_GetShapeLastVoicing(benchmark::State& state)
{
    // The last voicing makes the search walk the whole list twice.
    const auto tuning = tuningWithCapo(static_cast<int>(state.range(0)));
    searchEveryChord(state, [&tuning](int root, int quality)
                     { return getShape(library(), root, quality, -1, -1, tuning); });
}
BENCHMARK(BM_GetShapeLastVoicing)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

static void BM_ShapeNearOutOfReach(benchmark::State& state)
{
    // Two octaves above the list's voicing the move fails, so every shape is also scored.
    const auto tuning = tuningWithCapo(static_cast<int>(state.range(0)));
    searchEveryChord(state, [&tuning](int root, int quality)
                     { return shapeNear(library(), 72 + root, quality, -1, -1, tuning); });
}
BENCHMARK(BM_ShapeNearOutOfReach)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
