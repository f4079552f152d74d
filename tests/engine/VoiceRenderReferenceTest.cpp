#include "engine/GuitarEngine.h"
#include "engine/PlayRecordQueue.h"
#include "harmony/ChordLibrary.h"
#include "samples/FixtureRoot.h"
#include "samples/ManifestSet.h"
#include "support/SampleHash.h"
#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

using namespace rasmet;

namespace
{
constexpr int renderFrames = 3 * 48000;

// The demo archtop (stereo pickup and microphone recordings, release noises, gestures) with notes
// long enough for voices to settle, fade and end inside the render.
const SampleSet& demoArchtop()
{
    static const test::FixtureRoot root({"shinyguitar"}, 0.6);
    static const std::unique_ptr<SampleSet> set = []
    {
        const auto& row = builtInGuitars[BuiltInGuitar::archtop];
        auto result =
            buildManifestSet(row, root.root.getChildFile(row.recordingsFolder), [] { return false; });
        return std::move(result.set);
    }();
    return *set;
}

struct Scenario
{
    const char* name;
    float microphoneFrom; // the blend ramps to microphoneTo after the first second
    float microphoneTo;
    float palm;
    int modWheel; // controller 1
    int pressure; // channel pressure
    bool frameByFrame;
    std::uint64_t expectedHash; // of the render on x86-64 with glibc's libm
};

// Strums, a fret note that chokes with release noise, gestures and a chord change, with the given
// controllers: every voice kind starts, settles, fades and ends.
std::pair<std::vector<float>, std::vector<float>> render(const Scenario& s)
{
    ChordLibrary chords;
    GuitarEngine engine{chords};
    PerformanceSettings settings;
    settings.microphone = s.microphoneFrom;
    settings.palm = s.palm;
    settings.gestureLevel = 0.8f;
    settings.releaseNoise = 0.6f;
    engine.applySettings(settings);
    engine.prepare(48000.0);
    engine.setSampleSet(&demoArchtop());
    engine.handleMidi(juce::MidiMessage::controllerEvent(1, 1, s.modWheel));
    engine.handleMidi(juce::MidiMessage::channelPressureChange(1, s.pressure));

    std::vector<float> left(renderFrames), right(renderFrames);
    constexpr int block = 480;
    for (int start = 0; start < renderFrames; start += block)
    {
        if (start == 0)
            engine.strumChord(+1, false, -1, 1, 0);
        if (start == 9600)
        {
            engine.triggerGesture(0, 0.8f, 1);
            engine.playFretNote(4, 2, 0.9f);
        }
        if (start == 48000)
        {
            settings.microphone = s.microphoneTo;
            engine.applySettings(settings);
            engine.strumChord(-1, true, -1, 2, 0);
        }
        if (start == 72000)
        {
            engine.triggerGesture(1, 0.5f, 1);
            engine.handleMidi(juce::MidiMessage::pitchWheel(1, 10000));
        }
        if (start == 100800)
            engine.allNotesOff();
        if (start == 105600)
            engine.strumChord(+1, true, -1, 3, 0);
        if (s.frameByFrame)
            for (int i = start; i < start + block; ++i)
                engine.renderFrame(&left[static_cast<size_t>(i)], &right[static_cast<size_t>(i)]);
        else
            engine.renderFrames(left.data() + start, right.data() + start, block);
    }
    return {left, right};
}
} // namespace

// Full renders of the demo archtop against hashes of the renders this engine has always produced:
// the voice loops may be restructured, but their arithmetic, and so every sample, stays the same, on
// the baseline and the wide build alike.
// CORVEL_PRINT_REFERENCE=1 prints the hashes to adopt when the sound changes on purpose.
TEST(VoiceRenderReference, FullRendersMatchTheReferenceBitForBit)
{
    const Scenario scenarios[] = {
        {"pickup only", 0.0f, 0.0f, 0.0f, 0, 0, false, 0xa040ab4fccab4a97ull},
        {"microphone only", 1.0f, 1.0f, 0.0f, 0, 0, false, 0x35a7e4c10a02ea53ull},
        {"blend ramps 0 to 100", 0.0f, 1.0f, 0.0f, 0, 0, false, 0x46020ee0b53c7727ull},
        {"blend ramps 100 to 40", 1.0f, 0.4f, 0.0f, 0, 0, false, 0x7dfcad6cd46bfb93ull},
        {"palm, mod wheel and pressure", 0.3f, 0.3f, 0.4f, 90, 70, false, 0xf2f9f6402a30bca3ull},
        {"frame by frame", 0.0f, 0.6f, 0.2f, 40, 0, true, 0xaf32f7078d10d3b3ull},
    };
    const bool print = std::getenv("CORVEL_PRINT_REFERENCE") != nullptr;
    for (const bool wide : {true, false})
        for (const auto& s : scenarios)
        {
            const test::WideVectorsAllowed build(wide);
            const auto [left, right] = render(s);
            float peak = 0.0f;
            for (float x : left)
                peak = std::max(peak, std::abs(x));
            EXPECT_GT(peak, 0.01f) << s.name << (wide ? "" : ", baseline");
            const auto hash = test::stereoHash(left, right);
            if (print)
                std::printf("%s: 0x%016llxull\n", s.name, static_cast<unsigned long long>(hash));
#if defined(__x86_64__) && defined(__GLIBC__)
            EXPECT_EQ(hash, s.expectedHash) << s.name << (wide ? "" : ", baseline");
#endif
        }
}

namespace
{
// An event-dense performance in notes mode: a note every 37 frames, each released 23 frames later
// (chokes, release noises, fades), mod wheel, pressure and bend ramps changing every frame, a
// strum, a gesture, blend and palm changes, and stretches of ignored controllers and of quiet in
// which voices fade out, or decay, and end.
struct DensePerformance
{
    static constexpr int frames = 40000;

    // The events of one frame, in order.
    static void eventsAt(int t, GuitarEngine& engine, PerformanceSettings& settings)
    {
        if (t < 6000 && t % 37 == 0)
            engine.handleMidi(
                juce::MidiMessage::noteOn(1, 40 + (t / 37) % 24, static_cast<juce::uint8>(50 + t % 70)));
        if (t >= 23 && t < 6023 && (t - 23) % 37 == 0)
            engine.handleMidi(juce::MidiMessage::noteOff(1, 40 + ((t - 23) / 37) % 24));
        if (t >= 1000 && t < 1600)
            engine.handleMidi(juce::MidiMessage::controllerEvent(1, 1, (t - 1000) / 5));
        if (t >= 1000 && t < 1600 && t % 3 == 0)
            engine.handleMidi(juce::MidiMessage::channelPressureChange(1, (t - 1000) / 5));
        if (bendsAt(t))
            engine.handleMidi(juce::MidiMessage::pitchWheel(1, bendValueAt(t)));
        if (t >= 6000 && t < 9000)
            engine.handleMidi(juce::MidiMessage::controllerEvent(1, 20, t % 128)); // ignored
        if (t == 6500)
            engine.strumChord(+1, false, -1, 1, 0);
        if (t == 7000)
            engine.triggerGesture(0, 0.8f, 1);
        if (t == 7500)
        {
            settings.microphone = 0.9f;
            engine.applySettings(settings);
        }
        if (t == 8100)
            engine.handleMidi(juce::MidiMessage::controllerEvent(1, 123, 0)); // all notes off
        if (t == 8150)
        {
            settings.palm = 1.0f; // the next notes decay to silence and end on their own
            engine.applySettings(settings);
        }
        if (t == 8200)
            engine.strumChord(-1, false, -1, 2, 0);
    }

    // The bend streams alone, frame by frame: one over voices that hold still but for their reads,
    // one over voices with vibrato.
    static bool bendsAt(int t) { return (t >= 300 && t < 700) || (t >= 2000 && t < 2300); }
    static int bendValueAt(int t) { return t < 2000 ? 8192 - (t - 300) * 9 : 8192 + (t - 2000) * 20; }
    static bool otherEventsAt(int t)
    {
        return (t < 6000 && t % 37 == 0) || (t >= 23 && t < 6023 && (t - 23) % 37 == 0) ||
               (t >= 1000 && t < 1600) || (t >= 6000 && t < 9000) || t == 6500 || t == 7000 || t == 7500 ||
               t == 8100 || t == 8150 || t == 8200;
    }

    static bool hasEventAt(int t)
    {
        return otherEventsAt(t) || bendsAt(t);
    }
};

enum class Walk
{
    frameByFrame,           // one call per frame, as when an event arrives every frame
    frameByFrameLooking,    // the same, looking at the voices after every frame
    stretchesBetweenEvents, // as the processor walks a block
    bendLanes               // the same, with the runs of bends between other events as lanes
};

struct DenseRender
{
    std::vector<float> left, right;
    std::vector<PlayRecord> records;
    std::vector<int> activeVoices; // after every frame (frame-by-frame walks only)
    std::vector<std::array<int, 6>> shownFrets;
};

DenseRender renderDense(Walk walk)
{
    ChordLibrary chords;
    GuitarEngine engine{chords};
    PerformanceSettings settings;
    settings.microphone = 0.5f;
    settings.releaseNoise = 0.7f;
    settings.gestureLevel = 0.8f;
    settings.releaseMs = 40.0f;
    engine.applySettings(settings);
    engine.prepare(48000.0);
    engine.setSampleSet(&demoArchtop());
    PlayRecordQueue queue(8192);
    engine.attachPlayRecords(&queue);

    DenseRender out;
    constexpr int n = DensePerformance::frames;
    out.left.resize(n);
    out.right.resize(n);
    for (int t = 0; t < n;)
    {
        DensePerformance::eventsAt(t, engine, settings);
        int next = t + 1;
        if (walk == Walk::stretchesBetweenEvents)
            while (next < n && !DensePerformance::hasEventAt(next))
                ++next;
        if (walk == Walk::bendLanes)
        {
            std::vector<PitchBendPoint> bends;
            for (; next < n && !DensePerformance::otherEventsAt(next); ++next)
                if (DensePerformance::bendsAt(next))
                    bends.push_back({next - t, DensePerformance::bendValueAt(next)});
            engine.renderFramesBending(out.left.data() + t, out.right.data() + t, next - t, 1, bends.data(),
                                       static_cast<int>(bends.size()));
        }
        else
            engine.renderFrames(out.left.data() + t, out.right.data() + t, next - t);
        if (walk == Walk::frameByFrameLooking)
            engine.voices().stringVoices();
        if (walk == Walk::frameByFrame || walk == Walk::frameByFrameLooking)
        {
            const auto& observed = engine.voiceObservables();
            out.activeVoices.push_back(observed.activeVoices.load());
            std::array<int, 6> frets{};
            for (int s = 0; s < 6; ++s)
                frets[static_cast<size_t>(s)] = observed.shownFret[static_cast<size_t>(s)].load();
            out.shownFrets.push_back(frets);
        }
        t = next;
    }
    PlayRecord r;
    while (queue.pop(r))
        out.records.push_back(r);
    EXPECT_EQ(queue.dropped(), 0u);
    return out;
}

std::vector<std::tuple<std::int64_t, std::int64_t, int, int>>
sortedRecords(const std::vector<PlayRecord>& records)
{
    std::vector<std::tuple<std::int64_t, std::int64_t, int, int>> keys;
    for (const auto& r : records)
        keys.emplace_back(r.frame, r.voice, static_cast<int>(r.kind), static_cast<int>(r.cause));
    std::sort(keys.begin(), keys.end());
    return keys;
}

int firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// Frame-by-frame calls are partly served from frames rendered ahead of the clock: with events
// cutting into those windows at every spacing, the output, the play records and the observables
// stay exactly those of rendering each frame alone and of rendering the stretches between events,
// also when the runs of a bend stream between other events are rendered with the bend as a lane.
TEST(VoiceRenderReference, EventsEveryFrameMatchTheSameEventsRenderedInStretches)
{
    const auto ahead = renderDense(Walk::frameByFrame);
    const auto alone = renderDense(Walk::frameByFrameLooking);
    const auto stretches = renderDense(Walk::stretchesBetweenEvents);
    const auto lanes = renderDense(Walk::bendLanes);

    EXPECT_EQ(firstDifference(ahead.left, alone.left), -1);
    EXPECT_EQ(firstDifference(ahead.right, alone.right), -1);
    EXPECT_EQ(firstDifference(ahead.left, stretches.left), -1);
    EXPECT_EQ(firstDifference(ahead.right, stretches.right), -1);
    EXPECT_EQ(firstDifference(ahead.left, lanes.left), -1);
    EXPECT_EQ(firstDifference(ahead.right, lanes.right), -1);
    EXPECT_EQ(sortedRecords(ahead.records), sortedRecords(lanes.records));
    EXPECT_GT(*std::max_element(ahead.left.begin(), ahead.left.end()), 0.01f);

    EXPECT_EQ(ahead.activeVoices, alone.activeVoices);
    EXPECT_EQ(ahead.shownFrets, alone.shownFrets);
    ASSERT_EQ(ahead.records.size(), alone.records.size());
    for (size_t i = 0; i < ahead.records.size(); ++i)
    {
        EXPECT_EQ(ahead.records[i].frame, alone.records[i].frame) << "record " << i;
        EXPECT_EQ(ahead.records[i].voice, alone.records[i].voice) << "record " << i;
        EXPECT_EQ(ahead.records[i].kind, alone.records[i].kind) << "record " << i;
    }
    EXPECT_EQ(sortedRecords(ahead.records), sortedRecords(stretches.records));
    // Voices ended on their own inside the quiet stretches, and the dense part started many.
    const auto faded =
        std::count_if(ahead.records.begin(), ahead.records.end(),
                      [](const PlayRecord& r)
                      { return r.kind == PlayRecord::Kind::end && r.cause == VoiceEndCause::faded; });
    EXPECT_GT(faded, 3);
    EXPECT_GT(ahead.records.size(), 300u);
}
