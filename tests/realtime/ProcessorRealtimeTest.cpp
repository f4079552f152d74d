/*
 * Checks first that the real-time scope really ends the process on an allocation, then runs the
 * whole processor inside it. Without the first test, a scope that detected nothing would let the
 * second pass.
 */
#include "realtime/RealtimeCheck.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

TEST(RealtimeCheck, CatchesAnAllocationInsideTheScope)
{
    // The statement runs in a child process, so its death does not end the test run.
    EXPECT_DEATH(
        {
            ScopedRealtimeCheck realtime;
            auto* leaked = new int(3);
            *leaked = 4;
        },
        "");
}

TEST(ProcessorRealtime, AudioCallbackNeitherAllocatesNorLocks)
{
    test::ProcessorHarness h(48000.0, 512);
    test::FakePlayHead playHead;
    playHead.bpm = 128.0;
    playHead.playing = true;
    h.processor.setPlayHead(&playHead);

    EditorEvent stop;
    stop.kind = EditorEvent::Stop;
    h.processor.postEditorEvent(EditorEvent{});
    h.processor.postEditorEvent(stop);

    juce::MidiBuffer midi;
    // Room for the events is reserved before the loop, and they are added outside the checked
    // scope.
    midi.ensureSize(1024);
    for (int block = 0; block < 8; ++block)
    {
        midi.clear();
        midi.addEvent(juce::MidiMessage::noteOn(1, 40 + block, 0.9f), 5);
        midi.addEvent(juce::MidiMessage::noteOn(1, 29, 0.9f), 100);
        midi.addEvent(juce::MidiMessage::allSoundOff(1), 300);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, 9000), 301);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 302);
        {
            ScopedRealtimeCheck realtime;
            h.processor.processBlock(h.buffer, midi);
        }
    }
    // The play head is destroyed before the harness, so the processor must let go of it first.
    h.processor.setPlayHead(nullptr);
    EXPECT_EQ(h.processor.blockCount(), 8);
}
