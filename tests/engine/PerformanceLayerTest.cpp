/*
 * Drives the engine with strums, keys and settings changes and checks which strings are struck,
 * when, how hard and how they end. Strums first go into a queue of timed note events; rendering
 * frames moves the clock and turns due events into voices. Tests of timing and loudness therefore
 * read the queue before rendering, and tests of ringing and release render first and look at the
 * voices. At 48 kHz and 120 BPM a beat is 24000 frames, which the step lengths below are built on.
 */
#include "engine/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::EngineRig;

namespace
{
// A copy of the events still waiting, in time order. Take it before rendering, which uses them up.
std::vector<NoteEvent> queued(const GuitarEngine& engine)
{
    std::vector<NoteEvent> events;
    for (int i = 0; i < engine.pendingNotes().size(); ++i)
        events.push_back(engine.pendingNotes()[i]);
    return events;
}

constexpr int eMajorRoot = 4;
} // namespace

TEST(PerformanceLayer, DownStrumSpacesSixStringsByTheStrumLaw)
{
    EngineRig rig;
    rig.settings.root = eMajorRoot; // 0 2 2 1 0 0
    rig.apply();
    // Moves the clock off 0, so that event times have to be counted from the moment of the strum.
    rig.render(7);
    rig.engine.strumChord(+1, false, -1, 1, 0);
    const auto events = queued(rig.engine);
    ASSERT_EQ(events.size(), 6u);
    // Frames from the first string. The gaps shrink from 841 to 587, so the stroke speeds up
    // across the strings, and the last one comes after 3360 frames, 70 ms.
    const int offsets[] = {0, 841, 1527, 2165, 2773, 3360};
    const int notes[] = {40, 47, 52, 56, 59, 64};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(events[static_cast<size_t>(i)].time, 7 + offsets[i]);
        EXPECT_EQ(events[static_cast<size_t>(i)].string, i);
        EXPECT_EQ(events[static_cast<size_t>(i)].note, notes[i]);
        // Each string is 2.3 % of the pick strength softer than the one before: 0.78 on the first,
        // about 0.69 on the sixth.
        EXPECT_FLOAT_EQ(events[static_cast<size_t>(i)].velocity,
                        0.78f * (1.0f - 0.023f * static_cast<float>(i)));
        EXPECT_FLOAT_EQ(events[static_cast<size_t>(i)].brightness, -0.035f);
        EXPECT_TRUE(events[static_cast<size_t>(i)].chordNote);
    }
    // One frame more than the last offset, so the event due at 3360 is played too.
    rig.render(3361);
    EXPECT_EQ(rig.voices().size(), 6u);
    // Serials count voice starts; a difference of 5 means the six strings started one after
    // another with nothing between them.
    EXPECT_EQ(rig.voices()[5]->serial - rig.voices()[0]->serial, 5);
}

TEST(PerformanceLayer, UpStrumStartsOnTheHighStringWithItsLoudnessFactor)
{
    EngineRig rig;
    rig.settings.root = eMajorRoot;
    rig.settings.velocity = 0.5f;
    rig.apply();
    rig.engine.strumChord(-1, false, -1, 1, 0);
    const auto events = queued(rig.engine);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].string, 5);
    // The first string of an up strum is slightly louder than the pick strength, and the last one,
    // the low string, drops to 0.78 of it. The 0.78 here is a factor, not the default strength of
    // the strum above.
    EXPECT_FLOAT_EQ(events[0].velocity, 0.5f * 1.01f);
    EXPECT_EQ(events[5].string, 0);
    EXPECT_FLOAT_EQ(events[5].velocity, 0.5f * 0.78f);
    EXPECT_FLOAT_EQ(events[0].brightness, 0.08f);
}

TEST(PerformanceLayer, PickedChordFollowsTheTempoAndSoftensLaterNotes)
{
    EngineRig rig;
    rig.settings.tempo = 120.0;
    rig.settings.division = 1; // eighths
    rig.apply();
    // The low string is muted in this shape, so five events are expected and string i + 1 belongs
    // to event i.
    rig.engine.strumChord(+1, true, -1, 1, 0); // C: x 3 2 0 1 0
    const auto events = queued(rig.engine);
    ASSERT_EQ(events.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        // An eighth at 120 BPM is half a beat, 12000 frames, so the notes fall at 0, 12000, 24000
        // and so on.
        EXPECT_EQ(events[static_cast<size_t>(i)].time, 12000 * i);
        EXPECT_EQ(events[static_cast<size_t>(i)].string, i + 1);
        EXPECT_FLOAT_EQ(events[static_cast<size_t>(i)].velocity, i == 0 ? 0.78f : 0.78f * 0.92f);
        EXPECT_FLOAT_EQ(events[static_cast<size_t>(i)].brightness, 0.0f);
    }
}

TEST(PerformanceLayer, HumanisedStrumsStayInOrderAndInRange)
{
    EngineRig rig;
    rig.settings.human = 1.0f;
    rig.settings.root = eMajorRoot;
    // The spread is short and the strength at its top, so random shifts would most easily swap
    // strings or push a velocity beyond 1.
    rig.settings.strumMs = 5.0f;
    rig.settings.velocity = 1.0f;
    rig.apply();
    for (int stroke = 0; stroke < 20; ++stroke)
    {
        rig.engine.strumChord(stroke % 2 == 0 ? 1 : -1, false, -1, 1, 0);
        const auto events = queued(rig.engine);
        ASSERT_EQ(events.size(), 6u);
        for (size_t i = 0; i < events.size(); ++i)
        {
            EXPECT_GE(events[i].velocity, 0.008f);
            EXPECT_LE(events[i].velocity, 1.0f);
            if (i > 0)
            {
                EXPECT_GE(events[i].time, events[i - 1].time);
            }
        }
        // Humanising may move the later strings, but the first is struck at the current frame.
        EXPECT_EQ(events[0].time, rig.engine.clock());
        // Long enough for the short stroke to leave the queue; leftovers would make the next count
        // exceed six.
        rig.render(400);
    }
}

TEST(PerformanceLayer, LegatoChordChangeRestrumsOnlyTheStringsThatChange)
{
    EngineRig rig;
    rig.settings.midiMode = MidiMode::chordKeys;
    rig.apply();
    rig.noteOn(48); // C: x 3 2 0 1 0
    rig.render(4000);
    ASSERT_EQ(rig.voices().size(), 5u);
    // Slot 0 stays unused, as the C shape mutes the low string.
    std::int64_t serials[6]{};
    for (int s = 1; s < 6; ++s)
        serials[s] = rig.ringingOn(s)->serial;

    // Release and new key arrive with no frame between them, as in legato playing, so the old
    // chord is still sounding when the new one is compared with it.
    rig.noteOff(48);
    rig.noteOn(57); // A minor-like x 0 2 2 1 0: strings 2, 4 and 5 keep their notes
    rig.render(4000);
    for (int s : {2, 4, 5})
    {
        ASSERT_NE(rig.ringingOn(s), nullptr);
        EXPECT_EQ(rig.ringingOn(s)->serial, serials[s]) << "string " << s << " keeps ringing";
        // The kept voices now belong to the new key. Without that, letting go of 57 would not end
        // them, as the last part of the test requires.
        EXPECT_EQ(rig.ringingOn(s)->key, 57);
        EXPECT_FALSE(rig.ringingOn(s)->keyReleased);
    }
    // String 1 goes from fret 3 to open, note 48 to 45, and string 3 from open to fret 2, note 55
    // to 57. Their serials must be later than those of the first chord.
    EXPECT_EQ(rig.ringingOn(1)->note, 45);
    EXPECT_EQ(rig.ringingOn(3)->note, 57);
    EXPECT_GT(rig.ringingOn(1)->serial, serials[5]);
    EXPECT_EQ(rig.engine.lastChordKey(), 57);
    EXPECT_EQ(rig.engine.lastChordPitchClass(), 9);

    rig.noteOff(57);
    rig.render(1);
    for (const auto* v : rig.voices())
        EXPECT_TRUE(v->fading) << "string " << v->string;
}

TEST(PerformanceLayer, WithoutLegatoAChordChangeRestrumsEveryString)
{
    EngineRig rig;
    rig.settings.midiMode = MidiMode::chordKeys;
    rig.settings.legato = false;
    rig.apply();
    rig.noteOn(48);
    rig.render(4000);
    // String 5 is open in both shapes, so legato would leave it ringing; a later serial proves
    // that it was struck again.
    const auto before = rig.ringingOn(5)->serial;
    rig.noteOn(57);
    rig.render(4000);
    EXPECT_GT(rig.ringingOn(5)->serial, before);
}

TEST(PerformanceLayer, RingKeepsVoicesAndTheArpeggiatorAfterTheKeyIsReleased)
{
    for (const bool ring : {true, false})
    {
        EngineRig rig;
        rig.settings.midiMode = MidiMode::chordKeys;
        rig.settings.arp = true;
        rig.settings.ring = ring;
        rig.settings.tempo = 120.0;
        rig.settings.division = 2; // sixteenths: 6000 frames
        rig.apply();
        rig.noteOn(48);
        // Steps fall on frames 0 and 6000, and frame 6000 is the 6001st to be rendered, so exactly
        // two have started.
        rig.render(6001);
        ASSERT_EQ(rig.engine.voiceObservables().voicesStarted.load(), 2)
            << "a step at once, then one per step";
        rig.noteOff(48);
        // Reaches frame 18000, which adds the steps at 12000 and 18000 if the arpeggio goes on.
        rig.render(12000);
        const auto started = rig.engine.voiceObservables().voicesStarted.load();
        if (ring)
        {
            EXPECT_EQ(started, 4) << "the arpeggio goes on";
            for (const auto* v : rig.voices())
                EXPECT_FALSE(v->fading);
        }
        else
        {
            EXPECT_EQ(started, 2) << "the arpeggio stops with the key";
            EXPECT_TRUE(rig.voices().empty() || rig.voices()[0]->fading);
        }
    }
}

TEST(PerformanceLayer, SustainPedalHoldsReleasedNotesUntilItIsLifted)
{
    EngineRig rig;
    // Controller 64 is the sustain pedal, here on channel 2, the channel of the note.
    rig.midi(juce::MidiMessage::controllerEvent(2, 64, 127));
    rig.noteOn(52, 100, 2);
    rig.render(10);
    rig.noteOff(52, 2);
    rig.render(10);
    ASSERT_EQ(rig.voices().size(), 1u);
    EXPECT_FALSE(rig.voices()[0]->fading);
    EXPECT_TRUE(rig.voices()[0]->keyReleased);

    // The pedal state belongs to a channel, so lifting it on channel 1 must leave the note alone.
    rig.midi(juce::MidiMessage::controllerEvent(1, 64, 0)); // another channel's pedal
    EXPECT_FALSE(rig.voices()[0]->fading);
    rig.midi(juce::MidiMessage::controllerEvent(2, 64, 0));
    EXPECT_TRUE(rig.voices()[0]->fading);
    // The fade lasts 0.18 s, 8640 frames, and takes an equal step in each.
    EXPECT_FLOAT_EQ(rig.voices()[0]->fadeStep, 1.0f / (0.18f * 48000.0f));
}

TEST(PerformanceLayer, NotesModePlacesSameFrameNotesOnStrings)
{
    struct Case
    {
        const char* what;
        std::vector<int> keys;
        int capo;
        // The next string up opens at 45, so 40 and 41 both need the low string and one of them is
        // lost. A capo at 2 raises the lowest note from 40 to 42, which leaves 41 without a
        // string.
        std::vector<int> strings; // of the voices started, by note order
    };
    const Case cases[] = {
        {"two notes that fit only the low string give one voice", {40, 41}, 0, {0}},
        {"a note below the lowest open string plus capo is silent", {41}, 2, {}},
        {"the same note above the capo plays", {42}, 2, {0}},
        {"an open chord goes across the strings", {40, 47, 52, 56, 59, 64}, 0, {0, 1, 2, 3, 4, 5}},
        {"notes beyond six in one frame are dropped", {40, 45, 50, 55, 59, 64, 69}, 0, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.settings.capo = c.capo;
        rig.apply();
        for (int key : c.keys)
            rig.noteOn(key);
        rig.render(1);
        std::vector<int> strings;
        for (const auto* v : rig.voices())
            strings.push_back(v->string);
        // Voices come in slot order, which need not be string order.
        std::sort(strings.begin(), strings.end());
        EXPECT_EQ(strings, c.strings) << c.what;
    }
}

TEST(PerformanceLayer, Key29AndAllSoundOffSilenceEverything)
{
    // The two channel messages arrive on channels 3 and 16 while the chord was played on 1, so
    // stopping must not depend on the channel.
    for (const auto& stop : {juce::MidiMessage::noteOn(1, 29, 0.5f), juce::MidiMessage::allSoundOff(3),
                             juce::MidiMessage::allNotesOff(16)})
    {
        EngineRig rig;
        rig.settings.midiMode = MidiMode::chordKeys;
        rig.apply();
        rig.noteOn(48);
        // A gesture has voices of its own, so it shows that the stop reaches that pool as well.
        rig.engine.triggerGesture(0, 1.0f, 1);
        rig.render(1000);
        ASSERT_FALSE(rig.voices().empty());
        rig.midi(stop);
        // Checked before another frame is rendered: the voices are gone at once instead of fading.
        EXPECT_TRUE(rig.voices().empty());
        EXPECT_TRUE(rig.engine.pendingNotes().empty());
        EXPECT_EQ(rig.engine.voices().gestureVoices().highWater(), 0);
        EXPECT_EQ(rig.engine.lastChordKey(), -1);
        rig.render(1);
        EXPECT_EQ(rig.left, 0.0f);
    }
}

TEST(PerformanceLayer, KeySwitchesStrumAndPickTheCurrentChordInBothModes)
{
    for (const auto mode : {MidiMode::notes, MidiMode::chordKeys})
    {
        EngineRig rig;
        rig.settings.midiMode = mode;
        rig.settings.root = eMajorRoot;
        rig.apply();
        rig.noteOn(26, 127); // strum up, key velocity 127 at pick strength 0.78
        // No frame is rendered between the two key switches, so the events of the first are still
        // queued when the second adds its six.
        auto events = queued(rig.engine);
        ASSERT_EQ(events.size(), 6u);
        EXPECT_EQ(events[0].string, 5);
        // Key -1 marks notes that belong to no held key, so no key release can end them.
        EXPECT_EQ(events[0].key, -1);
        EXPECT_FLOAT_EQ(events[0].velocity, 1.0f) << "0.78 x 127/100 x 1.01, clamped";
        rig.noteOn(28, 50);
        events = queued(rig.engine);
        EXPECT_EQ(events.size(), 12u);
        EXPECT_EQ(rig.engine.lastChordKey(), -1) << "key switches are not chord keys";
    }
}

TEST(PerformanceLayer, SettingsChangesReleaseTheVoicesTheyInvalidate)
{
    EngineRig rig;
    rig.settings.root = eMajorRoot;
    rig.apply();
    rig.engine.strumChord(+1, false, -1, 1, 0);
    rig.render(4000);
    ASSERT_EQ(rig.voices().size(), 6u);

    // Bit n of the mask stands for string n; clearing bit 2 of 0x3f leaves 0x3b, all strings but
    // the third.
    rig.settings.stringMask = 0x3f & ~(1 << 2);
    rig.apply();
    EXPECT_TRUE(rig.ringingOn(2) == nullptr);
    EXPECT_NE(rig.ringingOn(3), nullptr);
    // Leaves a strum waiting in the queue, so that the capo change below has events to throw away.
    rig.engine.strumChord(+1, false, -1, 1, 0);
    for (const auto& e : queued(rig.engine))
        EXPECT_NE(e.string, 2);

    rig.settings.capo = 1;
    rig.apply();
    EXPECT_TRUE(rig.engine.pendingNotes().empty());
    for (const auto* v : rig.voices())
    {
        EXPECT_TRUE(v->fading);
        // 30 ms is 1440 frames, so a step of at least 1/1440 ends the fade in time. The bound just
        // under 1 allows for float rounding.
        EXPECT_GE(v->fadeStep * 1440.0f, 0.9999f) << "30 ms or a fade that ends sooner";
    }
}

TEST(PerformanceLayer, ArpeggiatorStepsThroughThePickOrderInTime)
{
    EngineRig rig;
    rig.settings.arp = true;
    rig.settings.pattern = 2; // up and down
    rig.settings.tempo = 120.0;
    rig.settings.division = 2;
    rig.apply();
    std::vector<int> strings;
    for (int step = 0; step < 10; ++step)
    {
        // One step length each time, so every pass contains exactly one step and lastString shows
        // the string it struck.
        rig.render(6000);
        strings.push_back(rig.engine.voiceObservables().lastString.load());
    }
    // The C shape uses strings 1 to 5. The turns at 5 and 1 are not struck twice, so the pattern
    // repeats every eight steps.
    EXPECT_EQ(strings, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 2}));

    rig.settings.arp = false;
    rig.apply();
    const auto started = rig.engine.voiceObservables().voicesStarted.load();
    rig.render(12000);
    EXPECT_EQ(rig.engine.voiceObservables().voicesStarted.load(), started);
}

TEST(PerformanceLayer, AGuitarChangeKeepsAParameterArpeggioButStopsOneFollowingAKey)
{
    for (const bool fromKey : {false, true})
    {
        EngineRig rig;
        test::TinySampleSet other;
        rig.settings.arp = true;
        rig.settings.midiMode = fromKey ? MidiMode::chordKeys : MidiMode::notes;
        rig.settings.tempo = 120.0;
        rig.settings.division = 2;
        rig.apply();
        if (fromKey)
            rig.noteOn(48);
        // Ends one frame after the second step, so the guitar changes just after a strike.
        rig.render(6001);
        rig.engine.setSampleSet(other.set.get());
        EXPECT_EQ(rig.engine.lastChordKey(), -1);
        const auto started = rig.engine.voiceObservables().voicesStarted.load();
        // Counted anew from the change, steps come after 6000 and 12000 frames, and the one at
        // 18000 lies just outside this render. On the old timing three steps would fit, so the
        // count of 2 also shows that the clock of the arpeggio restarted.
        rig.render(12000 + 6000);
        const auto after = rig.engine.voiceObservables().voicesStarted.load() - started;
        if (fromKey)
        {
            EXPECT_EQ(after, 0) << "waits for the next key";
        }
        else
        {
            EXPECT_EQ(after, 2) << "the next step a step length after the change, then one per step";
        }
    }
}
