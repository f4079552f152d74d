/*
 * Runs the whole processor block by block through a harness and checks that editor events and MIDI
 * notes reach the guitar engine. Each test swaps in the tiny sample set before its first block,
 * then reads the result from the output buffer and from the engine's clock, voices and
 * observables.
 */
#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
// The first output sample that is not exactly silent, or -1.
int firstSound(const juce::AudioBuffer<float>& buffer)
{
    // Compares with exact zero, so even the faintest sample counts as sound; the buffer needs at
    // least two channels.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample(0, i) != 0.0f || buffer.getSample(1, i) != 0.0f)
            return i;
    return -1;
}
} // namespace

TEST(ProcessorEngine, StrumDownFromTheEditorPlaysTheCurrentChord)
{
    test::TinySampleSet samples;
    test::ProcessorHarness h(48000.0, 512);
    h.processor.overrideSampleSet(samples.set.get());
    h.process();
    EXPECT_EQ(firstSound(h.buffer), -1);

    EditorEvent strum;
    strum.kind = EditorEvent::StrumDown;
    // Posting just hands the event over; the blocks that follow play it. Twelve blocks of 512 are
    // 6144 frames, 128 ms, in which all five strings must have started.
    ASSERT_TRUE(h.processor.postEditorEvent(strum));
    for (int block = 0; block < 12; ++block)
        h.process();
    const auto& seen = h.processor.guitarEngine().voiceObservables();
    EXPECT_EQ(seen.voicesStarted.load(), 5) << "C major: x 3 2 0 1 0";
    EXPECT_EQ(seen.shownFret[1].load(), 3);
    // A string the chord leaves out shows -1, which keeps it apart from an open string at fret 0.
    EXPECT_EQ(seen.shownFret[0].load(), -1);
    EXPECT_GT(h.processor.outputMeter(), 0.0f);
}

TEST(ProcessorEngine, AMidiNoteStartsAtItsSampleInTheBlock)
{
    test::TinySampleSet samples;
    test::ProcessorHarness h(48000.0, 256);
    h.processor.overrideSampleSet(samples.set.get());
    h.process();
    // The clock already counts the silent block before, so the check below is relative to this
    // value.
    const auto startClock = h.processor.guitarEngine().clock();

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 52, static_cast<juce::uint8>(100)), 37);
    h.process(midi);
    // The voice started at sample 37: it has read 256 - 37 frames of its recording since, and
    // nothing reached the output before it (the effects are causal).
    const auto& voice = h.processor.guitarEngine().voices().stringVoices()[0];
    EXPECT_EQ(voice.serial, 1);
    EXPECT_NEAR(voice.position, (256 - 37) * voice.rate, 1e-6);
    EXPECT_EQ(h.processor.guitarEngine().clock(), startClock + 256);
    EXPECT_GE(firstSound(h.buffer), 38);
    EXPECT_EQ(h.processor.guitarEngine().voiceObservables().lastString.load(), 2);
}

TEST(ProcessorEngine, Key29AtItsSampleSilencesTheEngine)
{
    test::TinySampleSet samples;
    test::ProcessorHarness h(48000.0, 512);
    h.processor.overrideSampleSet(samples.set.get());
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 52, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOn(1, 29, static_cast<juce::uint8>(100)), 100);
    h.process(midi);
    EXPECT_EQ(h.processor.guitarEngine().voiceObservables().activeVoices.load(), 0);
    // Shows that the note at sample 0 did start, so the zero active voices come from key 29
    // silencing it at sample 100, and that key 29 starts no voice itself.
    EXPECT_EQ(h.processor.guitarEngine().voiceObservables().voicesStarted.load(), 1);
}
