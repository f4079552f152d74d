/*
 * Drives a whole engine on tiny sample sets and inspects the voices it starts. A test changes
 * settings and applies them, plays a note or gesture, renders some frames, then reads the voice
 * pools, the published observables or the output. Together the cases cover how a recording is
 * chosen, how voices are choked, faded and replaced, and how gain, pitch and damping shape the
 * sound. Frame counts matter throughout, since fades and envelopes are checked against a 48 kHz
 * clock.
 */
#include "engine/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::EngineRig;
using rasmet::test::TinySampleSet;

TEST(VoiceLayer, ChoosesTheDynamicLayerByVelocity)
{
    struct Case
    {
        float velocity;
        bool legacy;
        int layer;
    };
    // Velocities sit on both sides of the layer limits: 32 and 33 of 127 fall in layers 0 and 1,
    // 64 and 65 in layers 1 and 2.
    const Case cases[] = {
        {1.0f / 127.0f, false, 0},
        {32.0f / 127.0f, false, 0},
        {33.0f / 127.0f, false, 1},
        {64.0f / 127.0f, false, 1},
        {65.0f / 127.0f, false, 2},
        {127.0f / 127.0f, false, 3},
        {0.5f, true, 1},
        {0.25f, true, 0},
        {1.0f, true, 3},
    };
    for (const auto& c : cases)
    {
        // A fresh rig for each case keeps the take counters at zero, so take 0 is expected
        // whichever layer is chosen.
        EngineRig rig;
        rig.settings.legacyDynamics = c.legacy;
        rig.apply();
        rig.engine.playFretNote(0, 0, c.velocity);
        rig.render(1);
        ASSERT_EQ(rig.voices().size(), 1u);
        EXPECT_EQ(rig.voices()[0]->recording, rig.samples.sustain(c.layer, 0))
            << "velocity " << c.velocity * 127.0f << (c.legacy ? " legacy" : "");
    }
}

TEST(VoiceLayer, TakesCycleByTableNoteAcrossStringsAndWrapOnTheFifthStart)
{
    EngineRig rig;
    const auto& set = *rig.samples.set;
    // Table note 45 is string 0 fret 5 and string 1 open: both advance the same counters.
    const int plays[][2] = {{0, 5}, {1, 0}, {0, 5}, {1, 0}, {0, 5}, {1, 0}};
    // Four sustain takes and five release takes wrap separately: the fifth start is back at
    // sustain take 0 but uses release take 4, and the sixth pairs sustain take 1 with release take
    // 0.
    const int sustainTakes[] = {0, 1, 2, 3, 0, 1};
    const int releaseTakes[] = {0, 1, 2, 3, 4, 0};
    for (int i = 0; i < 6; ++i)
    {
        rig.engine.playFretNote(plays[i][0], plays[i][1], 0.1f);
        rig.render(1);
        const auto* v = rig.engine.voices().lastVoiceOn(plays[i][0]);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->recording, rig.samples.sustain(0, sustainTakes[i], 45)) << "start " << i + 1;
        EXPECT_EQ(v->releaseRecording, set.release[static_cast<size_t>(releaseTakes[i])][45].pickup)
            << "start " << i + 1;
    }
}

TEST(VoiceLayer, ANewNoteChokesTheStringIn9MsWithItsReleaseNoise)
{
    EngineRig rig;
    rig.engine.playFretNote(2, 3, 0.8f);
    rig.render(100);
    const auto* old = rig.engine.voices().lastVoiceOn(2);
    ASSERT_NE(old, nullptr);
    // The noise must be as loud as the string was at the moment of the choke, so the gain is
    // worked out from the old voice before the second note changes it.
    const float expectedNoiseGain = old->envelope * old->velocityGain * old->level * old->setGain;
    const auto* expectedNoise = old->releaseRecording;

    rig.engine.playFretNote(2, 5, 0.8f);
    rig.render(1);
    ASSERT_EQ(rig.voices().size(), 2u);
    EXPECT_TRUE(old->fading);
    // 9 ms at 48 kHz is 432 frames, and the fade falls by an equal step in each of them.
    EXPECT_FLOAT_EQ(old->fadeStep, 1.0f / 432.0f);
    EXPECT_EQ(rig.engine.voices().lastVoiceOn(2)->note, 55);

    const auto& noises = rig.engine.voices().releaseVoices();
    ASSERT_EQ(noises.highWater(), 1);
    EXPECT_EQ(noises[0].recording, expectedNoise);
    EXPECT_FLOAT_EQ(noises[0].gain, expectedNoiseGain);

    rig.render(432);
    EXPECT_EQ(rig.voices().size(), 1u) << "the choked voice has faded out";
}

TEST(VoiceLayer, The49thVoiceTakesOverTheOldestAtOnce)
{
    EngineRig rig;
    // Strings repeat after six notes, so most of these voices are choked early on. They still
    // occupy their slots, because the 49 frames rendered here are far fewer than the 432 a choke
    // needs.
    for (int i = 0; i < 49; ++i)
    {
        rig.engine.playFretNote(i % 6, i % 13, 0.5f);
        rig.render(1);
    }
    const auto& pool = rig.engine.voices().stringVoices();
    EXPECT_EQ(pool.highWater(), 48);
    EXPECT_EQ(rig.voices().size(), 48u);
    // Serials count from 1 and the pool holds 48, so note 49 has to reuse a slot. It takes the
    // first one without waiting for a fade, and serial 1 is gone from the pool.
    EXPECT_EQ(pool[0].serial, 49) << "slot of the first voice now plays the 49th";
    EXPECT_FALSE(pool[0].fading);
    for (const auto* v : rig.voices())
        EXPECT_NE(v->serial, 1);
}

TEST(VoiceLayer, DropDPlaysTheStandardTableNotePitchedDown)
{
    EngineRig rig;
    // Only table note 40 holds a recording at the lowest notes: using note 38's cell would be silent.
    for (auto& layer : rig.samples.set->sustain)
        for (auto& take : layer)
            take[38] = {};
    // With the low string tuned to 38, its open position still reads table note 40 and plays it
    // two semitones lower, at a rate of about 0.891. The voice reports the sounding note, 38,
    // while the display keeps fret 0.
    rig.settings.openNotes[0] = 38;
    rig.apply();
    rig.engine.playFretNote(0, 0, 0.5f);
    rig.render(1);
    ASSERT_EQ(rig.voices().size(), 1u);
    const auto* v = rig.voices()[0];
    EXPECT_EQ(v->note, 38);
    EXPECT_NEAR(v->rate, std::pow(2.0, -2.0 / 12.0), 1e-12);
    EXPECT_EQ(rig.engine.voiceObservables().shownFret[0].load(), 0);
}

TEST(VoiceLayer, ALongerReleaseNeverLengthensARunningFade)
{
    EngineRig rig;
    rig.noteOn(40); // notes mode: open low E
    rig.render(10);
    rig.noteOn(41); // only the low string can play it: the first note is choked
    rig.render(1);
    const StringVoice* choked = nullptr;
    for (const auto* v : rig.voices())
        if (v->note == 40)
            choked = v;
    ASSERT_NE(choked, nullptr);
    const float step = choked->fadeStep;
    EXPECT_FLOAT_EQ(step, 1.0f / 432.0f);

    // A 200 ms release would be 9600 frames, a far smaller step than the choke's 1/432. Letting go
    // of the key must mark the voice as released yet leave the faster fade alone, or the choked
    // note would ring on under the new one.
    rig.settings.releaseMs = 200.0f;
    rig.apply();
    rig.noteOff(40);
    EXPECT_FLOAT_EQ(choked->fadeStep, step);
    EXPECT_TRUE(choked->keyReleased);
    rig.render(432);
    for (const auto* v : rig.voices())
        EXPECT_NE(v->note, 40);
}

TEST(VoiceLayer, PalmDampingDecaysTheEnvelopeEveryFrame)
{
    EngineRig rig;
    rig.settings.palm = 1.0f;
    rig.apply();
    rig.engine.playFretNote(3, 2, 0.9f);
    rig.render(1);
    const auto* v = rig.voices()[0];
    const double perFrame = std::exp(-16.0 / 48000.0);
    EXPECT_FLOAT_EQ(v->palmDecay, static_cast<float>(perFrame));
    // With the frame above this makes 3000 in total. 3000 * 16 / 48000 is 1, so the envelope
    // should have dropped to about exp(-1), or 0.368.
    rig.render(3000 - 1);
    // Looked up again: between looks the voices may run ahead of the clock.
    EXPECT_NEAR(rig.voices()[0]->envelope, std::pow(perFrame, 3000.0), 1e-4);
}

TEST(VoiceLayer, MixesPickupAndMicrophoneWithVelocityGainVolumeAndAttack)
{
    TinySampleSet::Options options;
    options.microphone = true;
    EngineRig rig(options);
    rig.settings.microphone = 0.25f;
    rig.apply();
    rig.engine.prepare(48000.0); // the blend starts at its target
    rig.engine.setSampleSet(rig.samples.set.get());
    rig.midi(juce::MidiMessage::controllerEvent(1, 7, 64));

    rig.engine.playFretNote(1, 0, 1.0f); // layer 3: pickup 0.25, microphone -0.25
    rig.render(40);
    const float volume = 64.0f / 127.0f;
    // The setting crossfades the two signals: three quarters of the pickup plus one quarter of the
    // microphone, 0.1875 - 0.0625 = 0.125. The microphone has the opposite sign, so a mistake in
    // either weight changes the sum.
    const float blend = 0.25f * 0.75f - 0.25f * 0.25f;
    EXPECT_EQ(rig.output[0], 0.0f) << "the attack starts from silence";
    const float rate = std::pow(2.0f, 5.0f / 12.0f); // note 45 from a recording of 40
    // The attack is 14.4 frames of the recording long and follows the read position, not the
    // output frame. At frame 1 the position is about 1.335, hence the rate in the expected value;
    // by frame 30 it is near 40 and the ramp is over.
    EXPECT_NEAR(rig.output[1], blend * 0.7f * volume * rate / 14.4f, 1e-6);
    EXPECT_NEAR(rig.output[30], blend * 0.7f * volume, 1e-6);
    EXPECT_EQ(rig.left, rig.right);
}

TEST(VoiceLayer, PitchBendScalesTheReadRate)
{
    EngineRig rig;
    rig.midi(juce::MidiMessage::pitchWheel(1, 16383));
    rig.engine.playFretNote(0, 0, 0.5f); // root 40, note 40: rate 1
    rig.render(100);                     // the first frame renders from position 0
    // The wheel is centred on 8192 and spans two semitones, so its top value of 16383 falls one
    // step short of the full bend. The ratio is about 1.1224, which puts the position near 112.24
    // after 100 frames.
    const double ratio = std::pow(2.0, ((16383 - 8192) / 8192.0 * 2.0) / 12.0);
    EXPECT_NEAR(rig.voices()[0]->position, 100.0 * ratio, 1e-3);
}

TEST(VoiceLayer, GesturesPlayTheirTakesInTurnAndRefuseBadRequests)
{
    EngineRig rig;
    const auto& slot = rig.samples.set->gestures[1];
    EXPECT_TRUE(rig.engine.triggerGesture(1, 0.7f, 3));
    EXPECT_TRUE(rig.engine.triggerGesture(1, 0.7f, 3));
    EXPECT_TRUE(rig.engine.triggerGesture(1, 0.7f, 3));
    const auto& voices = rig.engine.voices().gestureVoices();
    EXPECT_EQ(voices[0].recording, slot.takes[0].pickup);
    EXPECT_EQ(voices[1].recording, slot.takes[1].pickup);
    // The slot has two takes, so the third trigger returns to the first.
    EXPECT_EQ(voices[2].recording, slot.takes[0].pickup);
    // Velocity is bent by a power of 0.9 before the factor of 0.7: about 0.725 * 0.7 = 0.508.
    EXPECT_FLOAT_EQ(voices[0].gain, std::pow(0.7f, 0.9f) * 0.7f);
    EXPECT_EQ(voices[0].channel, 3);

    const auto& seen = rig.engine.voiceObservables();
    EXPECT_EQ(seen.lastGesture.load(), 1);
    EXPECT_EQ(seen.gesturesTriggered.load(), 3);
    EXPECT_EQ(seen.gestureCounts[1].load(), 3);

    struct Refused
    {
        int gesture;
        float velocity;
        int channel;
    };
    // Gestures just outside the two slots, velocities that are zero, negative or not finite, and
    // channels either side of 1 to 16. A refusal must also leave the trigger count at 3.
    const Refused refused[] = {{2, 0.5f, 1},          {-1, 0.5f, 1},    {0, 0.0f, 1}, {0, -1.0f, 1},
                               {0, std::nanf(""), 1}, {0, INFINITY, 1}, {0, 0.5f, 0}, {0, 0.5f, 17}};
    for (const auto& r : refused)
        EXPECT_FALSE(rig.engine.triggerGesture(r.gesture, r.velocity, r.channel))
            << r.gesture << " " << r.velocity << " " << r.channel;
    EXPECT_EQ(seen.gesturesTriggered.load(), 3);

    rig.engine.setSampleSet(nullptr);
    EXPECT_FALSE(rig.engine.triggerGesture(0, 0.5f, 1));
}

TEST(VoiceLayer, GestureKeysTriggerGesturesAndAreConsumed)
{
    EngineRig rig;
    rig.settings.gestureKeys = true;
    rig.settings.gestureLevel = 1.0f;
    rig.apply();
    rig.noteOn(91);
    rig.render(1);
    EXPECT_EQ(rig.engine.voiceObservables().lastGesture.load(), 1);
    EXPECT_TRUE(rig.voices().empty()) << "the key plays no string note";

    rig.settings.gestureKeys = false;
    rig.apply();
    rig.noteOn(90);
    rig.render(1);
    // The count is still 1 from the earlier key: with gesture keys off, key 90 triggers no
    // gesture.
    EXPECT_EQ(rig.engine.voiceObservables().gesturesTriggered.load(), 1);
}

TEST(VoiceLayer, ChangingTheGuitarFadesEveryVoiceWithoutReleaseNoise)
{
    EngineRig rig;
    TinySampleSet other;
    rig.engine.playFretNote(0, 3, 0.8f);
    rig.engine.triggerGesture(0, 0.8f, 1);
    rig.render(10);

    rig.engine.setSampleSet(other.set.get());
    const auto* old = rig.voices()[0];
    EXPECT_TRUE(old->fading);
    // A guitar change fades over 15 ms, 720 frames, longer than the 9 ms of a choke. Fading voices
    // still point at recordings of the old set, which the rig keeps alive meanwhile.
    EXPECT_FLOAT_EQ(old->fadeStep, 1.0f / 720.0f);
    EXPECT_FLOAT_EQ(rig.engine.voices().gestureVoices()[0].levelStep, 1.0f / 720.0f);
    EXPECT_EQ(rig.engine.voiceObservables().shownFret[0].load(), -1);
    EXPECT_EQ(rig.engine.voiceObservables().lastGesture.load(), -1);

    // Same string as the fading voice: a voice already on its way out must not add release noise
    // when a new note arrives.
    rig.engine.playFretNote(0, 3, 0.8f);
    rig.render(721);
    EXPECT_EQ(rig.engine.voices().releaseVoices().highWater(), 0) << "no release noise on a guitar change";
    EXPECT_EQ(rig.engine.voices().gestureVoices().highWater(), 0);
    ASSERT_EQ(rig.voices().size(), 1u);
    EXPECT_EQ(rig.voices()[0]->recording, other.sustain(3, 0, 43)) << "the new guitar, counters from take 0";
}

TEST(VoiceLayer, NothingStartsWithoutASampleSetOrARecording)
{
    EngineRig rig;
    rig.engine.setSampleSet(nullptr);
    rig.engine.playFretNote(0, 0, 0.5f);
    rig.render(1);
    EXPECT_TRUE(rig.voices().empty());

    rig.engine.setSampleSet(rig.samples.set.get());
    // Velocity 0.4 is 50.8 of 127, which selects layer 1, so exactly the cell the next note asks
    // for is emptied.
    rig.samples.set->sustain[1][0][40] = {};
    rig.engine.playFretNote(0, 0, 0.4f); // layer 1, take 0: missing, no other take stands in
    rig.render(1);
    EXPECT_TRUE(rig.voices().empty());
    EXPECT_EQ(rig.engine.voiceObservables().voicesStarted.load(), 0);
}

TEST(VoiceLayer, RenderingRunsOfFramesMatchesFrameByFrameExactly)
{
    TinySampleSet::Options options;
    options.microphone = true;
    options.frames = 6000; // voices end inside the runs
    // Plays the same passage from a new rig each time, so that both passes begin with equal
    // counters and generator state. The only difference is whether 1000 frames are rendered in one
    // call or one by one.
    auto play = [&](bool inRuns)
    {
        EngineRig rig(options);
        rig.settings.microphone = 0.6f;
        rig.settings.human = 0.7f;
        rig.settings.palm = 0.3f;
        rig.settings.arp = true;
        rig.settings.pattern = 3;
        rig.settings.tempo = 250.0;
        rig.settings.division = 2;
        rig.settings.gestureLevel = 0.9f;
        rig.apply(); // the levels ramp while the runs play
        rig.midi(juce::MidiMessage::controllerEvent(1, 1, 90));
        rig.midi(juce::MidiMessage::channelPressureChange(1, 80));
        rig.engine.strumChord(+1, false, -1, 1, 0);
        rig.engine.strumChord(-1, true, -1, 2, 0);
        rig.engine.triggerGesture(0, 0.8f, 1);
        rig.engine.triggerGesture(1, 0.4f, 2);
        std::vector<float> left(12000);
        std::vector<float> right(12000);
        for (int start = 0; start < 12000; start += 1000)
        {
            if (start == 3000)
                rig.engine.playFretNote(4, 2, 0.9f); // chokes, with release noise
            if (inRuns)
                rig.engine.renderFrames(left.data() + start, right.data() + start, 1000);
            else
                for (int i = start; i < start + 1000; ++i)
                    rig.engine.renderFrame(&left[static_cast<size_t>(i)], &right[static_cast<size_t>(i)]);
        }
        // Guards against a passage too sparse to exercise the mixing of many voices.
        EXPECT_GT(rig.engine.voiceObservables().voicesStarted.load(), 12);
        return std::make_pair(left, right);
    };
    const auto frameByFrame = play(false);
    const auto inRuns = play(true);
    // Compared for exact equality, with no tolerance: even a different order of floating-point
    // operations between the two paths could fail here.
    EXPECT_EQ(frameByFrame.first, inRuns.first);
    EXPECT_EQ(frameByFrame.second, inRuns.second);
    // Two silent outputs would also match, so at least one sample has to differ from zero.
    EXPECT_NE(*std::max_element(inRuns.first.begin(), inRuns.first.end()), 0.0f);
}

TEST(VoiceLayer, LeadArticulationsPlayHarmonicsAndRecordedMoves)
{
    EngineRig rig;
    auto& set = *rig.samples.set;
    set.articulations = std::make_unique<ArticulationBlock>();
    const auto* harmonic = rig.samples.own(test::constantRecording(0.2f, 48000, 52));
    const auto* slideUp = rig.samples.own(test::constantRecording(0.3f, 48000, 54));
    const auto* hammerOn = rig.samples.own(test::constantRecording(0.4f, 48000, 53));
    // Tables are indexed by the note a move arrives at. The slide of two semitones is stored under
    // 54 and the one-semitone hammer-on under 53, both reached from 52, which is fret 2 on string
    // 2.
    set.articulations->tables[ArticulationBlock::naturalHarmonics][52] = harmonic;
    set.articulations->tables[static_cast<size_t>(ArticulationBlock::slideTable(2))][54] = slideUp;
    set.articulations->tables[static_cast<size_t>(ArticulationBlock::legatoTable(1))][53] = hammerOn;

    // Harmonics: the table's entry, or silence where it has none.
    rig.settings.leadArticulation = 3;
    rig.apply();
    rig.engine.playFretNote(2, 2, 0.5f);
    rig.render(1);
    ASSERT_EQ(rig.voices().size(), 1u);
    EXPECT_EQ(rig.voices()[0]->recording, harmonic);
    rig.engine.playFretNote(2, 3, 0.5f);
    rig.render(1);
    EXPECT_EQ(rig.engine.voices().lastVoiceOn(2)->recording, harmonic)
        << "no harmonic at fret 3: nothing new";

    // Slides on the fretboard: from the string's sounding note to the new one.
    rig.engine.allNotesOff();
    rig.settings.leadArticulation = 1;
    rig.apply();
    rig.engine.playFretNote(2, 2, 0.5f);
    rig.render(10);
    rig.engine.playFretNote(2, 4, 0.5f);
    rig.render(1);
    EXPECT_EQ(rig.engine.voices().lastVoiceOn(2)->recording, slideUp);
    EXPECT_NEAR(rig.engine.voices().lastVoiceOn(2)->rate, 1.0, 1e-12) << "the move ends on its own root";

    // Legato from a held key in notes mode: the new note moves onto the held note's string.
    rig.engine.allNotesOff();
    rig.settings.leadArticulation = 2;
    rig.apply();
    rig.noteOn(52);
    rig.render(10);
    // Note 52 could also be played at fret 7 of string 1 or fret 12 of string 0. The checks below
    // look at string 2, so the test stops here if the key was placed elsewhere.
    ASSERT_EQ(rig.engine.voiceObservables().lastString.load(), 2) << "fret 2 on the D string";
    rig.noteOn(53);
    rig.render(1);
    ASSERT_NE(rig.engine.voices().lastVoiceOn(2), nullptr);
    EXPECT_EQ(rig.engine.voices().lastVoiceOn(2)->recording, hammerOn);
    EXPECT_EQ(rig.engine.voices().lastVoiceOn(2)->note, 53);
}
