#include "DemoArchtop.h"
#include "engine/GuitarEngine.h"
#include "engine/PlayRecordQueue.h"
#include "engine/VoiceEngine.h"
#include "harmony/ChordLibrary.h"
#include "harmony/VoicingSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace rasmet;

namespace
{
constexpr double sampleRate = 48000.0;

// CPU seconds per second of audio, from the frames rendered.
void reportRealtimeShare(benchmark::State& state, std::int64_t frames)
{
    state.counters["rt_share"] = benchmark::Counter(
        static_cast<double>(frames) / sampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The voice layer at full load: 48 sounding string voices with pickup and microphone recordings, 24
// release noises and 24 gestures.
struct FullLoad
{
    PerformanceSettings settings;
    HeldKeys held;
    EngineRandom random;
    VoiceObservables observed;
    VoiceEngine voices{settings, held, random, observed};
    const SampleSet& set = bench::demoArchtop();

    explicit FullLoad(float microphone)
    {
        settings.microphone = microphone;
        settings.releaseNoise = 0.5f;
        settings.gestureLevel = 0.8f;
        voices.prepare(sampleRate);
        voices.setSampleSet(&set);
    }

    NoteEvent note(int i) const
    {
        NoteEvent e;
        e.string = i % 6;
        e.note = settings.openNotes[static_cast<size_t>(e.string)] + (i * 5) % 13;
        e.velocity = 0.3f + 0.6f * static_cast<float>(i % 4) / 3.0f;
        return e;
    }

    void fill()
    {
        voices.silence();
        auto& pool = voices.stringVoices();
        for (int i = 0; i < 24; ++i)
            voices.startVoice(note(i));
        for (int i = 0; i < pool.highWater(); ++i)
            voices.releaseVoice(pool[i], 200.0); // spawns the release noises
        for (int i = 0; i < 48; ++i)
            voices.startVoice(note(i + 7));
        // Chokes left most of them fading: keep all 48 sounding at full level.
        for (int i = 0; i < pool.highWater(); ++i)
        {
            auto& v = pool[i];
            v.fading = false;
            v.level = v.fadeFrom = v.fadeTo = v.fadeProgress = 1.0f;
            v.fadeStep = 0.0f;
        }
        for (int g = 0; g < 24; ++g)
            voices.triggerGesture(g % set.gestureCount, 0.7f, 1);
    }
};
} // namespace

static void BM_VoiceEngineFullLoad(benchmark::State& state)
{
    FullLoad load(static_cast<float>(state.range(1)) / 100.0f);
    constexpr int chunk = 4800; // 100 ms, well inside every recording
    std::int64_t frames = 0;
    std::vector<float> left(static_cast<size_t>(chunk));
    std::vector<float> right(static_cast<size_t>(chunk));
    const int run = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        load.fill();
        if (load.voices.stringVoices().highWater() != 48 || load.voices.releaseVoices().highWater() != 24 ||
            load.voices.gestureVoices().highWater() != 24)
            state.SkipWithError("the pools are not full");
        state.ResumeTiming();
        for (int i = 0; i < chunk; i += run)
            load.voices.renderStretch(left.data() + i, right.data() + i, std::min(run, chunk - i));
        // Frames rendered ahead and not yet served are settled back while timed, as an event would.
        load.voices.settle();
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        frames += chunk;
    }
    state.counters["active"] = load.voices.observables().activeVoices.load();
    reportRealtimeShare(state, frames);
}
// Args: frames rendered per call (1 when an event arrives every frame, 256 between events) and the
// microphone blend in percent.
BENCHMARK(BM_VoiceEngineFullLoad)
    ->ArgsProduct({{1, 256}, {0, 50, 100}})
    ->ArgNames({"run", "mic"})
    ->Unit(benchmark::kMillisecond);

// The same load with a controller that every voice follows changing at every frame (a pitch bend
// stream): each frame settles the voices, so nothing is rendered ahead and every call pays every
// voice's setup.
static void BM_VoiceEngineFullLoadBendEveryFrame(benchmark::State& state)
{
    FullLoad load(0.0f);
    constexpr int chunk = 4800;
    std::int64_t frames = 0;
    std::vector<float> left(static_cast<size_t>(chunk));
    std::vector<float> right(static_cast<size_t>(chunk));
    for (auto _ : state)
    {
        state.PauseTiming();
        load.fill();
        state.ResumeTiming();
        for (int i = 0; i < chunk; ++i)
        {
            load.voices.channels()[1].pitchBendRatio = 1.0f + 0.0001f * static_cast<float>(i % 64);
            load.voices.renderStretch(left.data() + i, right.data() + i, 1);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        frames += chunk;
    }
    reportRealtimeShare(state, frames);
}
BENCHMARK(BM_VoiceEngineFullLoadBendEveryFrame)->Unit(benchmark::kMillisecond);

// The same bend stream as a host's MIDI brings it: the block walk hands the engine each run of bends
// as a lane of ratios, and the voices render it in stretches (the same samples as frame by frame).
static void BM_VoiceEngineFullLoadBendLane(benchmark::State& state)
{
    FullLoad load(0.0f);
    constexpr int chunk = 4800;
    std::int64_t frames = 0;
    std::vector<float> left(static_cast<size_t>(chunk));
    std::vector<float> right(static_cast<size_t>(chunk));
    float ratios[VoiceEngine::maxStretch];
    for (auto _ : state)
    {
        state.PauseTiming();
        load.fill();
        state.ResumeTiming();
        for (int i = 0; i < chunk; i += VoiceEngine::maxStretch)
        {
            const int n = std::min(VoiceEngine::maxStretch, chunk - i);
            for (int f = 0; f < n; ++f)
                ratios[f] = 1.0f + 0.0001f * static_cast<float>((i + f) % 64);
            load.voices.renderStretchBending(left.data() + i, right.data() + i, n, 1, ratios);
        }
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        frames += chunk;
    }
    reportRealtimeShare(state, frames);
}
BENCHMARK(BM_VoiceEngineFullLoadBendLane)->Unit(benchmark::kMillisecond);

namespace
{
// A prepared engine playing the demo archtop with the full chord library.
struct PlayingEngine
{
    ChordLibrary chords;
    GuitarEngine engine{chords};
    PerformanceSettings settings;
    float left = 0.0f;
    float right = 0.0f;

    explicit PlayingEngine(int midiMode)
    {
        settings.midiMode = static_cast<MidiMode>(midiMode);
        settings.microphone = 0.5f;
        engine.applySettings(settings);
        engine.prepare(sampleRate);
        engine.setSampleSet(&bench::demoArchtop());
    }

    void render(int frames)
    {
        for (int i = 0; i < frames; ++i)
            engine.renderFrame(&left, &right);
    }

    // Two chord keys whose shapes both play all six strings and differ.
    std::pair<int, int> sixStringKeys() const
    {
        StringTuning tuning;
        int first = -1;
        for (int key = 40; key < 72; ++key)
        {
            const auto shape =
                shapeNear(chords, key, settings.quality, settings.voicing, settings.bass, tuning);
            if (playedStringCount(shape) != 6)
                continue;
            if (first < 0)
                first = key;
            else if (shape.frets !=
                     shapeNear(chords, first, settings.quality, settings.voicing, settings.bass, tuning)
                         .frets)
                return {first, key};
        }
        return {-1, -1};
    }
};

template <typename Setup, typename Frame>
void timeWorstFrame(benchmark::State& state, Setup&& setup, Frame&& frame)
{
    double slowest = 0.0;
    std::vector<double> times;
    times.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state)
    {
        setup();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        slowest = std::max(slowest, seconds);
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    // The slowest single frame seen (scheduler noise included), and the 99th percentile.
    state.counters["max_us"] = slowest * 1.0e6;
    if (!times.empty())
    {
        std::sort(times.begin(), times.end());
        state.counters["p99_us"] = times[times.size() * 99 / 100] * 1.0e6;
    }
}
} // namespace

// Six notes arrive in one frame in notes mode: the string search, six chokes and six starts, and the
// frame's mix with the notes they replace.
static void BM_WorstFrameSixNotes(benchmark::State& state)
{
    PlayingEngine rig(0);
    const int chords[2][6] = {{40, 47, 52, 56, 59, 64}, {43, 47, 50, 55, 59, 67}};
    int which = 0;
    timeWorstFrame(
        state,
        [&]
        {
            rig.engine.allNotesOff();
            for (int key : chords[which])
                rig.engine.handleMidi(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)));
            rig.render(2000);
            which = 1 - which;
        },
        [&]
        {
            for (int key : chords[which])
                rig.engine.handleMidi(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)));
            rig.engine.renderFrame(&rig.left, &rig.right);
        });
}
BENCHMARK(BM_WorstFrameSixNotes)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// A six-string chord-key change with legato: the smooth change, the strum and the frame's mix.
static void BM_WorstFrameLegatoChordChange(benchmark::State& state)
{
    PlayingEngine rig(1);
    const auto [from, to] = rig.sixStringKeys();
    if (from < 0)
    {
        state.SkipWithError("no two six-string shapes");
        return;
    }
    timeWorstFrame(
        state,
        [&]
        {
            rig.engine.allNotesOff();
            rig.engine.handleMidi(juce::MidiMessage::noteOn(1, from, static_cast<juce::uint8>(100)));
            rig.render(4000);
            rig.engine.handleMidi(juce::MidiMessage::noteOff(1, from));
        },
        [&]
        {
            rig.engine.handleMidi(juce::MidiMessage::noteOn(1, to, static_cast<juce::uint8>(100)));
            rig.engine.renderFrame(&rig.left, &rig.right);
        });
    state.counters["from"] = from;
    state.counters["to"] = to;
}
BENCHMARK(BM_WorstFrameLegatoChordChange)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same six notes with the play records attached and drained between frames, as the renderer
// reads them: each start, choke and end also pushes a record.
static void BM_WorstFrameSixNotesRecorded(benchmark::State& state)
{
    PlayingEngine rig(0);
    PlayRecordQueue records(4096);
    rig.engine.attachPlayRecords(&records);
    const int chords[2][6] = {{40, 47, 52, 56, 59, 64}, {43, 47, 50, 55, 59, 67}};
    int which = 0;
    PlayRecord drained;
    timeWorstFrame(
        state,
        [&]
        {
            rig.engine.allNotesOff();
            for (int key : chords[which])
                rig.engine.handleMidi(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)));
            rig.render(2000);
            while (records.pop(drained))
            {
            }
            which = 1 - which;
        },
        [&]
        {
            for (int key : chords[which])
                rig.engine.handleMidi(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(100)));
            rig.engine.renderFrame(&rig.left, &rig.right);
        });
    state.counters["dropped"] = static_cast<double>(records.dropped());
}
BENCHMARK(BM_WorstFrameSixNotesRecorded)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
