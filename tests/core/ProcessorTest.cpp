/*
 * Exercises CorvelProcessor directly, with no plug-in wrapper around it, checking what a host and
 * the editor can observe. Tests use either a bare processor or ProcessorHarness, which sets
 * parameters by ID and runs audio blocks. Parameters are written and read in real units (dB, ms,
 * MIDI notes), and several tests change one setting at a time on the same instance, so the order
 * of their steps matters. Where engine settings are inspected, a block is processed first so that
 * host position and parameters have been taken over.
 */
#include "core/CorvelProcessor.h"
#include "harmony/VoicingSearch.h"
#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::FakePlayHead;
using rasmet::test::ProcessorHarness;

TEST(Processor, IdentityBusesAndPrograms)
{
    CorvelProcessor processor;
    EXPECT_EQ(processor.getName(), "Halvern Corvel");
    EXPECT_TRUE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_EQ(processor.getBusCount(true), 0);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Stereo");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getProgramName(0), "Default");

    juce::AudioProcessor::BusesLayout stereo;
    stereo.outputBuses.add(juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor.checkBusesLayoutSupported(stereo));

    auto mono = stereo;
    mono.outputBuses.getReference(0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE(processor.checkBusesLayoutSupported(mono));

    // Copied from the accepted stereo layout, so the added input bus is the only possible reason
    // for refusal.
    auto withInput = stereo;
    withInput.inputBuses.add(juce::AudioChannelSet::mono());
    EXPECT_FALSE(processor.checkBusesLayoutSupported(withInput));
}

TEST(Processor, EventQueueHolds127AndAStopStillResetsWhenFull)
{
    CorvelProcessor processor;
    EditorEvent strum;
    // No block runs here, so nothing drains the queue: events 1 to 127 fit and the next one is
    // refused.
    for (int i = 0; i < 127; ++i)
        ASSERT_TRUE(processor.postEditorEvent(strum)) << i;
    EXPECT_FALSE(processor.postEditorEvent(strum));

    // The queue has just refused a strum, so this success shows that a stop does not depend on a
    // free slot.
    EditorEvent stop;
    stop.kind = EditorEvent::Stop;
    EXPECT_TRUE(processor.postEditorEvent(stop));
}

TEST(Processor, TailFollowsTheLowestTunedStringReverbAndDelay)
{
    ProcessorHarness h;
    // With both effects off only the string's ring is left. Dropping the low E from 40 to 28, one
    // octave, doubles it from 8 to 16 s.
    h.set("reverbOn", 0.0f);
    h.set("delayOn", 0.0f);
    EXPECT_DOUBLE_EQ(h.processor.getTailLengthSeconds(), 8.0);
    h.set("tuneLowE", 28.0f);
    EXPECT_DOUBLE_EQ(h.processor.getTailLengthSeconds(), 16.0);
    // Back to standard tuning, so every sum below starts from 8 s again.
    h.set("tuneLowE", 40.0f);

    h.set("reverbOn", 1.0f); // reverb mix 16, decay 1.8 s, pre-delay 12 ms
    // One and a half decays plus the pre-delay: 8 + 2.7 + 0.012 = 10.712 s.
    EXPECT_NEAR(h.processor.getTailLengthSeconds(), 8.0 + 1.8 * 1.5 + 0.012, 1e-5);
    h.set("reverbOn", 0.0f);

    h.set("delayOn", 1.0f);
    h.set("delay", 50.0f); // 350 ms, feedback 28 %: ceil(ln 1e-4 / ln 0.28) = 8 repeats
    // The logarithms' ratio is about 7.24, rounded up to 8 repeats, which gives 8 + 2.8 = 10.8 s.
    EXPECT_NEAR(h.processor.getTailLengthSeconds(), 8.0 + 8 * 0.35, 1e-5);
    // Without feedback the first echo still sounds, so one delay time has to stay in the tail.
    h.set("feedback", 0.0f);
    EXPECT_NEAR(h.processor.getTailLengthSeconds(), 8.0 + 0.35, 1e-5);
    // The synced time replaces the 350 ms: 60 / 100 = 0.6 s, still with a single echo because
    // feedback is 0.
    h.set("delaySync", 4.0f); // a quarter note at the current tempo of 100
    EXPECT_NEAR(h.processor.getTailLengthSeconds(), 8.0 + 0.6, 1e-5);
}

TEST(Processor, HostTempoAndTransportReachTheEngine)
{
    ProcessorHarness h;
    FakePlayHead playHead;
    h.processor.setPlayHead(&playHead);
    h.set("tempo", 120.0f);
    h.set("arp", 1.0f);

    // A host tempo of 0 counts as none, so the tempo parameter's 120 applies.
    playHead.bpm = 0.0;
    playHead.playing = true;
    h.process();
    EXPECT_DOUBLE_EQ(h.processor.currentTempo(), 120.0);
    EXPECT_TRUE(h.processor.guitarEngine().settings().arp);

    playHead.bpm = 140.0;
    h.process();
    EXPECT_DOUBLE_EQ(h.processor.currentTempo(), 140.0);
    EXPECT_DOUBLE_EQ(h.processor.guitarEngine().settings().tempo, 140.0);

    // Only the transport changes. The arp parameter stays on, which is why the arpeggiator returns
    // below without being set again.
    playHead.playing = false;
    h.process();
    EXPECT_FALSE(h.processor.guitarEngine().settings().arp) << "a stopped host holds the arpeggiator";

    // Without a position neither the host's 140 nor its stopped state counts, although the play
    // head still holds both.
    playHead.hasPosition = false;
    h.process();
    EXPECT_DOUBLE_EQ(h.processor.currentTempo(), 120.0);
    EXPECT_TRUE(h.processor.guitarEngine().settings().arp);
    // playHead is declared after h and so is destroyed first; the processor must let go of it
    // before that.
    h.processor.setPlayHead(nullptr);
}

TEST(Processor, GuitarFamilyAndSampleSetFollowTheSwitchesByPriority)
{
    CorvelProcessor processor;
    struct Case
    {
        int family;
        int tPickup;
        int tArticulation;
        int expectedFamily;
        int expectedSlot;
    };
    // Within family 3 the slot is 3 + pickup + 2 * articulation, so both switches on give 6.
    // Family 4 gives slot 7 even with both switches on.
    const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 1}, {2, 0, 0, 2, 2}, {3, 0, 0, 3, 3},
                          {3, 1, 0, 3, 4}, {3, 0, 1, 3, 5}, {3, 1, 1, 3, 6}, {4, 1, 1, 4, 7}};
    // All rows share one processor, so each selection must also override what the row before left
    // behind.
    for (const auto& c : cases)
    {
        processor.selectGuitarFamily(c.family);
        processor.setParameterFromEditor("tPickup", static_cast<float>(c.tPickup));
        processor.setParameterFromEditor("tArticulation", static_cast<float>(c.tArticulation));
        EXPECT_EQ(processor.guitarFamily(), c.expectedFamily);
        EXPECT_EQ(processor.sampleSetIndex(), c.expectedSlot);
    }

    processor.selectGuitarFamily(2);
    processor.selectGuitarFamily(3); // T-style leaves the S-style switch alone
    EXPECT_EQ(processor.getParameterValue("sStyle"), 1.0f);
    // An unknown family is ignored and the previous choice stands.
    processor.selectGuitarFamily(9);
    EXPECT_EQ(processor.guitarFamily(), 3);
    // Choosing family 1 has to clear the S-style switch, which has been on since family 2 was
    // selected.
    processor.selectGuitarFamily(1);
    EXPECT_EQ(processor.getParameterValue("guitarModel"), 1.0f);
    EXPECT_EQ(processor.getParameterValue("sStyle"), 0.0f);
}

TEST(Processor, EditorParameterAccessByIdInRealUnits)
{
    CorvelProcessor processor;
    processor.setParameterFromEditor("ampGain", 30.0f);
    EXPECT_NEAR(processor.getParameterValue("ampGain"), 30.0f, 1e-4f);
    // An unknown ID is ignored on writing and reads as 0.
    processor.setParameterFromEditor("noSuchParameter", 3.0f);
    EXPECT_EQ(processor.getParameterValue("noSuchParameter"), 0.0f);

    // Strings count from the low E at 0, so G is 3. Index 6 lies past the last string and reads as
    // disabled.
    processor.setParameterFromEditor("stringG", 0.0f);
    EXPECT_FALSE(processor.isStringEnabled(3));
    EXPECT_TRUE(processor.isStringEnabled(0));
    EXPECT_FALSE(processor.isStringEnabled(6));

    processor.setParameterFromEditor("tuneLowE", 38.0f);
    processor.setParameterFromEditor("capo", 2.0f);
    // The capo is kept apart from the open notes: the top string stays 64, not 66.
    const auto tuning = processor.currentTuning();
    EXPECT_EQ(tuning.openNotes[0], 38);
    EXPECT_EQ(tuning.openNotes[5], 64);
    EXPECT_EQ(tuning.capo, 2);
}

TEST(Processor, SilentOutputCountsBlocksAndLeavesNoMidi)
{
    ProcessorHarness h(44100.0, 256);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 3);
    // A sample left in the output; the zero magnitude below shows that nothing of it survives the
    // block.
    h.buffer.setSample(0, 10, 0.5f);
    h.process(midi);
    EXPECT_TRUE(midi.isEmpty());
    EXPECT_EQ(h.processor.blockCount(), 1);
    EXPECT_EQ(h.buffer.getMagnitude(0, h.blockSize), 0.0f);
    EXPECT_EQ(h.processor.outputMeter(), 0.0f);

    juce::AudioBuffer<float> mono(1, 256);
    juce::MidiBuffer more;
    more.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 3);
    h.processor.processBlock(mono, more);
    EXPECT_EQ(h.processor.blockCount(), 1) << "a mono buffer is only cleared";
    // The untouched note shows that a mono block is turned away before its MIDI is consumed.
    EXPECT_FALSE(more.isEmpty());
}

TEST(Processor, StateRoundTripsAndForeignDataChangesNothing)
{
    CorvelProcessor source;
    source.setParameterFromEditor("ampGain", 33.0f);
    source.setParameterFromEditor("quality", 9.0f);
    juce::MemoryBlock state;
    source.getStateInformation(state);

    CorvelProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NEAR(restored.getParameterValue("ampGain"), 33.0f, 1e-4f);
    EXPECT_EQ(restored.getParameterValue("quality"), 9.0f);

    // Rejected data must not reset anything either: the gain stays at 33 dB rather than going back
    // to its default.
    const char garbage[] = "not a state";
    restored.setStateInformation(garbage, sizeof(garbage));
    EXPECT_NEAR(restored.getParameterValue("ampGain"), 33.0f, 1e-4f);
}

TEST(Processor, InstancesShareOneSampleLibraryWhileAnyIsAlive)
{
    auto first = std::make_unique<CorvelProcessor>();
    auto second = std::make_unique<CorvelProcessor>();
    EXPECT_EQ(&first->sampleLibrary(), &second->sampleLibrary());
    const auto* shared = &first->sampleLibrary();
    first.reset();
    EXPECT_EQ(&second->sampleLibrary(), shared) << "the library outlives the first holder";
}

TEST(Processor, EditorShapeFollowsTheLastChordKeyAndKeepsSwitchedOffStrings)
{
    ProcessorHarness h;
    test::TinySampleSet guitar;
    h.processor.overrideSampleSet(guitar.set.get());
    h.set("root", 4.0f); // E major: the first shape sounds on every string
    h.set("stringG", 0.0f);
    const auto& library = h.processor.chordLibrary();
    const auto tuning = h.processor.currentTuning();
    // getShape is given no string switches, so equality means that switching off G left the shape
    // alone.
    EXPECT_EQ(h.processor.currentChordShape(), getShape(library, 4, 0, 0, -1, tuning))
        << "the switched-off G string keeps its fret for the editor to draw";
    EXPECT_EQ(h.processor.chordKeysRoot(), -1);

    h.set("midiMode", 1.0f);
    juce::MidiBuffer midi;
    // Note 50 is 4 * 12 + 2, hence root 2. The root parameter still says 4, so the new shape must
    // come from the key.
    midi.addEvent(juce::MidiMessage::noteOn(1, 50, 0.8f), 0); // D3: a D chord key
    h.process(midi);
    EXPECT_EQ(h.processor.chordKeysRoot(), 2);
    EXPECT_EQ(h.processor.chordKey(), 50);
    EXPECT_EQ(h.processor.currentChordShape(), shapeNear(library, 50, 0, 0, -1, tuning));
}
