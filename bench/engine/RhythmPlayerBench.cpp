#include "DemoArchtop.h"
#include "engine/GuitarEngine.h"
#include "harmony/ChordLibrary.h"
#include "harmony/VoicingSearch.h"
#include "rhythm/PatternText.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
using namespace rasmet;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double bpm = 200.0;
constexpr std::int64_t stepFrames = 3600; // a sixteenth at 200 BPM

const ChordLibrary& chords()
{
    static const ChordLibrary library;
    return library;
}

// E major on all six strings, strummed down and up on every sixteenth.
PerformanceSettings sixStringSettings(bool rhythm)
{
    PerformanceSettings s;
    s.root = 4;
    s.tempo = bpm;
    s.rhythm.on = rhythm;
    s.rhythm.grid = RhythmGrid::sixteenth;
    for (int v = 0; v < 64; ++v)
    {
        s.voicing = v;
        if (playedStringCount(getShape(chords(), s.root, s.quality, v, -1, {})) == 6)
            break;
    }
    return s;
}

struct Rig
{
    explicit Rig(bool rhythm) : settings(sixStringSettings(rhythm))
    {
        engine.prepare(sampleRate);
        engine.applySettings(settings);
        engine.setSampleSet(&bench::demoArchtop());
        engine.setRhythmPattern(readPatternText("DUDUDUDUDUDUDUDU").steps);
    }
    void report(benchmark::State& state) const
    {
        state.counters["voices"] = engine.voiceObservables().activeVoices.load();
        state.counters["rt_share"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * blockSize / sampleRate,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    GuitarEngine engine{chords()};
    PerformanceSettings settings;
    std::array<float, blockSize> left{}, right{};
    std::int64_t frame = 0;
};
} // namespace

// The rhythm player strumming sixteenths at 200 BPM on six strings, on a playing host's grid: one
// block as the processor runs it (the settings, the song position, the frames).
static void BM_RhythmPlayerSixteenths(benchmark::State& state)
{
    Rig rig(true);
    SongPosition song;
    song.known = true;
    song.playing = true;
    bool held = false;
    for (auto _ : state)
    {
        song.ppq = static_cast<double>(rig.frame) / sampleRate * bpm / 60.0;
        song.hasBarStart = true;
        song.barStartPpq = static_cast<double>(static_cast<std::int64_t>(song.ppq / 4.0)) * 4.0;
        rig.engine.applySettings(rig.settings);
        rig.engine.followSong(song);
        if (!held)
        {
            rig.engine.holdRhythm(true);
            held = true;
        }
        rig.engine.renderFrames(rig.left.data(), rig.right.data(), blockSize);
        benchmark::DoNotOptimize(rig.left.data());
        rig.frame += blockSize;
    }
    rig.report(state);
}
BENCHMARK(BM_RhythmPlayerSixteenths);

// The same strums fed as events at the same frames, as the strum buttons or key switches would be:
// the player's cost is the difference.
static void BM_RhythmStrumsAsEvents(benchmark::State& state)
{
    Rig rig(false);
    std::int64_t step = 0;
    for (auto _ : state)
    {
        rig.engine.applySettings(rig.settings);
        int done = 0;
        while (done < blockSize)
        {
            const std::int64_t at = step * stepFrames - rig.frame;
            if (at <= done)
            {
                rig.engine.strumChord(step % 2 == 0 ? +1 : -1, false, -1, 1, 0);
                ++step;
                continue;
            }
            const int until = static_cast<int>(std::min<std::int64_t>(at, blockSize));
            rig.engine.renderFrames(rig.left.data() + done, rig.right.data() + done, until - done);
            done = until;
        }
        benchmark::DoNotOptimize(rig.left.data());
        rig.frame += blockSize;
    }
    rig.report(state);
}
BENCHMARK(BM_RhythmStrumsAsEvents);
