#include "engine/PlayRecordQueue.h"
#include "realtime/RealtimeCheck.h"
#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

// The rhythm player's every path inside the audio callback: steps of every kind, chord changes at
// the next step and at once, a release that stops and a latch that does not, a new pattern, the
// host's loops, jumps, tempo and time signature changes, the free clock of a stopped host, the
// editor's hold, and chord recognition with a melody above the split; a take's play records
// attached, with the timing records of every loop and jump.
TEST(RhythmRealtime, ThePlayerNeitherAllocatesNorLocks)
{
    test::TinySampleSet guitar;
    test::ProcessorHarness h(48000.0, 256);
    test::FakePlayHead head;
    h.processor.setPlayHead(&head);
    h.processor.overrideSampleSet(guitar.set.get());
    PlayRecordQueue records(4096);
    int timingRecords = 0;
    h.processor.attachPlayRecords(&records);
    h.set("midiMode", 1.0f);
    h.set("rhythm", 1.0f);
    h.set("rhythmGrid", 2.0f); // sixteenths
    ASSERT_TRUE(h.processor
                    .setRhythmPattern(
                        {"Every kind", "Test", RhythmGrid::sixteenth, 1, 25.0f, ">DdUuXPBA1-.6D.UX"}, false)
                    .isEmpty());

    juce::MidiBuffer midi;
    midi.ensureSize(1024);
    double ppq = 3.5;
    int blockIndex = 0;
    const auto block = [&](double bpm, auto&& fill)
    {
        head.bpm = bpm;
        head.ppq = ppq;
        const int beats = head.signature ? head.signature->numerator * 4 / head.signature->denominator : 4;
        head.barStart = std::floor(ppq / beats) * beats;
        midi.clear();
        fill();
        {
            ScopedRealtimeCheck realtime;
            h.processor.processBlock(h.buffer, midi);
        }
        PlayRecord r;
        while (records.pop(r))
            timingRecords += r.kind == PlayRecord::Kind::timing ? 1 : 0;
        ppq += 256.0 / 48000.0 * bpm / 60.0;
        if (head.loop && ppq >= head.loop->ppqEnd)
            ppq -= head.loop->ppqEnd - head.loop->ppqStart;
        ++blockIndex;
    };
    const auto nothing = [] {};
    const auto key = [&](int note, bool on, int at) {
        midi.addEvent(on ? juce::MidiMessage::noteOn(1, note, 0.8f) : juce::MidiMessage::noteOff(1, note),
                      at);
    };

    head.playing = true;
    head.signature = juce::AudioPlayHead::TimeSignature{4, 4};
    block(200.0, [&] { key(48, true, 10); });
    for (int i = 0; i < 40; ++i)
        block(200.0, nothing);
    block(200.0, [&] { key(52, true, 3); }); // a chord change at the next step
    h.set("rhythmChange", 1.0f);
    block(200.0, [&] { key(45, true, 100); }); // and at once
    for (int i = 0; i < 20; ++i)
        block(200.0, nothing);
    h.processor.setRhythmPattern({"Other", "Test", RhythmGrid::sixteenth, 1, 0.0f, "D-U-"}, false);
    ppq = 0.0; // the loop goes back
    for (int i = 0; i < 10; ++i)
        block(200.0, nothing);
    head.loop = juce::AudioPlayHead::LoopPoints{0.0, 0.25}; // a loop the host wraps inside blocks
    for (int i = 0; i < 40; ++i)
        block(200.0, nothing);
    head.loop.reset();
    ppq = 2.75; // a jump
    for (int i = 0; i < 10; ++i)
        block(140.0, nothing); // a tempo change
    head.signature = juce::AudioPlayHead::TimeSignature{7, 8};
    for (int i = 0; i < 20; ++i)
        block(140.0, nothing);
    block(140.0,
          [&]
          {
              key(48, false, 1);
              key(52, false, 2);
              key(45, false, 3);
          }); // stops at the next step
    for (int i = 0; i < 10; ++i)
        block(140.0, nothing);
    h.set("rhythmLatch", 1.0f);
    block(140.0,
          [&]
          {
              key(50, true, 0);
              key(50, false, 200);
          });
    for (int i = 0; i < 10; ++i)
        block(140.0, nothing);

    // A stopped host: the free clock, from the editor's hold and from keys.
    head.playing = false;
    h.set("rhythmLatch", 0.0f);
    h.processor.holdRhythm(true);
    for (int i = 0; i < 30; ++i)
        block(120.0, nothing);
    h.processor.holdRhythm(false);
    for (int i = 0; i < 10; ++i)
        block(120.0, nothing);

    h.set("chordRecognition", 1.0f);
    block(120.0,
          [&]
          {
              key(48, true, 0);
              key(52, true, 1);
              key(55, true, 2);
              key(72, true, 50);
          });
    for (int i = 0; i < 20; ++i)
        block(120.0, nothing);
    block(120.0,
          [&]
          {
              key(48, false, 0);
              key(57, true, 1);
              key(72, false, 2);
          }); // C E G A: C6
    for (int i = 0; i < 20; ++i)
        block(120.0, nothing);
    h.processor.setPlayHead(nullptr);
    h.processor.attachPlayRecords(nullptr);
    EXPECT_GE(timingRecords, 6) << "the loops and jumps were reported";
    EXPECT_EQ(h.processor.blockCount(), blockIndex);
    EXPECT_GT(h.processor.guitarEngine().voiceObservables().voicesStarted.load(), 20);
}
