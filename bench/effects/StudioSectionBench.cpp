/*
 * Times a single studio section outside the full chain. Each benchmark picks a section and a
 * modulation type for runSection, which prepares the lanes and both sections, then on each
 * iteration restores the input, refreshes the lanes and processes one block in place. The lanes
 * are filled before the section is handed them.
 */
#include "effects/StudioDelay.h"
#include "effects/StudioLanes.h"
#include "effects/StudioMod.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{
using namespace rasmet;

constexpr double benchRate = 48000.0;

// The Mod or the Delay section alone at the default settings (0 % mix, so the lines run for a later
// raise), over host blocks of range(0) samples: what each costs inside the studio chain.
enum class Section
{
    mod,
    delay
};

void runSection(benchmark::State& state, Section section, int modType)
{
    const int blockSize = static_cast<int>(state.range(0));
    StudioEffectSettings settings;
    settings.modType = modType;
    StudioLanes lanes;
    lanes.prepare(benchRate, blockSize, settings.values);
    RampSmoother on;
    on.setRampLength(0.02, benchRate);
    // Starts already at full, so no 20 ms switch-on ramp (960 samples at 48 kHz) falls into the
    // timing.
    on.setCurrentAndTarget(1.0f);
    StudioMod mod;
    StudioDelay echo;
    mod.prepare(benchRate, modType);
    echo.prepare(benchRate, studioDelaySeconds(settings));

    // The fixed seed gives the same noise on each run, which keeps results comparable.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
    std::vector<float> inLeft(static_cast<size_t>(blockSize)), inRight(static_cast<size_t>(blockSize));
    for (size_t i = 0; i < inLeft.size(); ++i)
    {
        inLeft[i] = uniform(random);
        inRight[i] = uniform(random);
    }
    std::vector<float> left(inLeft.size()), right(inRight.size());
    for (auto _ : state)
    {
        // Processing overwrites these buffers, so without the copy each block would be fed the
        // previous output. The sizes match, so nothing is allocated here.
        left = inLeft;
        right = inRight;
        lanes.setTargets(settings.values);
        lanes.fill(blockSize);
        if (section == Section::mod)
            mod.process(left.data(), right.data(), blockSize, lanes, on);
        else
            echo.process(left.data(), right.data(), blockSize, lanes, on);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * blockSize);
    // CPU time divided by audio time: 1000 blocks of 512 are 10.67 s of audio, so 0.1 s of CPU
    // gives about 0.0094.
    state.counters["rt_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / benchRate,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StudioModChorus(benchmark::State& state)
{
    runSection(state, Section::mod, 0);
}

void BM_StudioModFlanger(benchmark::State& state)
{
    runSection(state, Section::mod, 1);
}

void BM_StudioModPhaser(benchmark::State& state)
{
    runSection(state, Section::mod, 2);
}

void BM_StudioDelayDefault(benchmark::State& state)
{
    runSection(state, Section::delay, 0);
}
} // namespace

BENCHMARK(BM_StudioModChorus)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioModFlanger)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioModPhaser)->Arg(64)->Arg(512);
BENCHMARK(BM_StudioDelayDefault)->Arg(64)->Arg(512);
