#include "engine/PlayRecordQueue.h"
#include "realtime/RealtimeCheck.h"
#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

namespace
{
void processChecked(test::ProcessorHarness& h, juce::MidiBuffer& midi)
{
    ScopedRealtimeCheck realtime;
    h.processor.processBlock(h.buffer, midi);
}

// Plays every path of the engine, with the play records attached to `records` when given; the
// reader drains them after every block, outside the checked scope, as the renderer does.
void playEveryPath(PlayRecordQueue* records)
{
    test::TinySampleSet archtop(test::TinySampleSet::Options{24000, 4, 5, true, 2, 40, 44100});
    test::TinySampleSet other;
    test::ProcessorHarness h(48000.0, 256);
    test::FakePlayHead playHead;
    playHead.bpm = 140.0;
    playHead.playing = true;
    h.processor.setPlayHead(&playHead);
    h.processor.overrideSampleSet(archtop.set.get());
    h.processor.attachPlayRecords(records);
    std::int64_t recordCount = 0;
    h.set("microphone", 50.0f);
    h.set("gestureLevel", 80.0f);
    h.set("archtopGestureKeys", 1.0f);

    juce::MidiBuffer midi;
    midi.ensureSize(4096);
    auto block = [&](auto&& fill)
    {
        midi.clear();
        fill();
        processChecked(h, midi);
        PlayRecord r;
        while (records != nullptr && records->pop(r))
            ++recordCount;
    };
    auto note = [&](int key, int at, int channel = 1)
    { midi.addEvent(juce::MidiMessage::noteOn(channel, key, static_cast<juce::uint8>(100)), at); };
    auto off = [&](int key, int at) { midi.addEvent(juce::MidiMessage::noteOff(1, key), at); };

    // Strums, picks, fret notes and gestures from the editor, notes mode with pedal and bends.
    for (int kind : {EditorEvent::StrumDown, EditorEvent::StrumUp, EditorEvent::PickChord})
        h.processor.postEditorEvent(test::editorEvent(kind));
    h.processor.postEditorEvent(test::editorEvent(EditorEvent::FretNote, 2, 5));
    h.processor.postEditorEvent(test::editorEvent(EditorEvent::Gesture, 1));
    block(
        [&]
        {
            for (int k = 0; k < 6; ++k)
                note(40 + 5 * k, 3);
            note(91, 10);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 20);
            midi.addEvent(juce::MidiMessage::pitchWheel(1, 12000), 30);
            midi.addEvent(juce::MidiMessage::channelPressureChange(1, 90), 31);
            midi.addEvent(juce::MidiMessage::aftertouchChange(1, 45, 70), 32);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 100), 33);
            off(40, 100);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 200);
            note(24, 210);
            note(26, 220);
            note(28, 230);
        });
    for (int i = 0; i < 40; ++i) // steal voices from a full pool
        block(
            [&]
            {
                for (int k = 0; k < 6; ++k)
                    note(41 + ((i + k) % 20), k * 40);
            });

    // Chord keys with legato, then the arpeggiator following a key, with ring.
    h.set("midiMode", 1.0f);
    h.set("legato", 1.0f);
    block([&] { note(48, 0); });
    for (int i = 0; i < 20; ++i)
        block(
            [&]
            {
                off(i % 2 == 0 ? 48 : 57, 10);
                note(i % 2 == 0 ? 57 : 48, 11);
            });
    h.set("arp", 1.0f);
    h.set("pattern", 3.0f);
    h.set("division", 3.0f);
    for (int i = 0; i < 30; ++i)
        block(
            [&]
            {
                if (i % 5 == 0)
                    note(45 + i % 12, 0);
            });
    h.set("ring", 1.0f);
    block([&] { off(45, 0); });
    h.set("ring", 0.0f);
    block([] {});
    // A chord chosen in the editor drops the held key's chord at the next block.
    block([&] { note(50, 0); });
    h.processor.clearChordKey();
    block([] {});

    // An event at every frame: ignored controllers let short calls be served from frames rendered
    // ahead of the clock, and notes, releases, bends and a blend change cut into them.
    h.set("ring", 0.0f);
    h.set("arp", 0.0f);
    h.set("midiMode", 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        if (i == 5)
            h.set("microphone", 90.0f);
        block(
            [&]
            {
                for (int f = 0; f < 256; ++f)
                    midi.addEvent(juce::MidiMessage::controllerEvent(1, 20, f % 128), f);
                note(40 + 3 * i, 30 + 17 * i);
                off(40 + 3 * i, 200);
                midi.addEvent(juce::MidiMessage::pitchWheel(1, 9000 + 100 * i), 90 + i);
            });
    }
    // A pitch bend at every frame over sounding notes, runs of it cut by notes and by a bend of another
    // channel: the runs render with the bend as a lane.
    for (int i = 0; i < 4; ++i)
        block(
            [&]
            {
                note(45 + i, 0);
                for (int f = 1; f < 256; ++f)
                    midi.addEvent(juce::MidiMessage::pitchWheel(f == 150 ? 2 : 1, 8192 + 30 * f - 2000 * i),
                                  f);
                note(52 + i, 100, 2);
            });

    // A guitar change, tuning and capo changes, and every way of stopping.
    h.processor.overrideSampleSet(other.set.get());
    for (int i = 0; i < 4; ++i)
        block([&] { note(50 + i, 5); });
    h.set("capo", 2.0f);
    h.set("tuneLowE", 38.0f);
    block([&] { note(52, 0); });
    block(
        [&]
        {
            note(29, 40);
            note(48, 60);
            midi.addEvent(juce::MidiMessage::allSoundOff(1), 100);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 121, 0), 101);
        });
    h.processor.postEditorEvent(test::editorEvent(EditorEvent::Stop));
    block([] {});
    h.processor.requestReset();
    block([] {});

    h.processor.setPlayHead(nullptr);
    h.processor.attachPlayRecords(nullptr);
    const auto started = h.processor.guitarEngine().voiceObservables().voicesStarted.load();
    EXPECT_GT(started, 100);
    EXPECT_GT(h.processor.guitarEngine().voiceObservables().gesturesTriggered.load(), 0);
    if (records != nullptr)
    {
        EXPECT_GE(recordCount, 2 * started); // a start and an end for each
        EXPECT_EQ(records->dropped(), 0u);
    }
}
} // namespace

TEST(EngineRealtime, EveryPlayingPathStaysAllocationAndLockFree)
{
    playEveryPath(nullptr);
}

TEST(EngineRealtime, EveryPlayingPathStaysAllocationAndLockFreeWithThePlayRecordsAttached)
{
    PlayRecordQueue records(4096);
    playEveryPath(&records);
}
