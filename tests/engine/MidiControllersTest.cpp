/*
 * Sends controller, pitch and pressure messages to a bare engine and checks the state they leave
 * on their MIDI channel, or their effect on a sounding note. The state tests read the channel
 * through one helper, and the pressure test compares how far a voice has read into its sample.
 * Every case builds its own rig, so no controller value carries over.
 */
#include "common/MidiMap.h"
#include "engine/EngineRig.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::EngineRig;

namespace
{
// The table is indexed by the MIDI channel number itself, counted from 1 as in the messages. The
// reference stays tied to the rig and shows later changes.
const ChannelControllers& channel(EngineRig& rig, int number)
{
    return rig.engine.voices().channels()[number];
}
} // namespace

TEST(MidiControllers, VolumeAndExpressionSetTheLevelAndTheModWheelTheVibrato)
{
    // Each row gives both levels after one message, so a controller that also moved the other
    // value would fail. Volume 64 gives 64/127, about 0.504, and leaves the wheel at 0.
    struct Case
    {
        const char* what;
        int controller;
        int value;
        float volume;
        float modWheel;
    };
    const Case cases[] = {
        {"volume", midiController::volume, 64, 64.0f / 127.0f, 0.0f},
        {"expression", midiController::expression, 32, 32.0f / 127.0f, 0.0f},
        {"mod wheel", midiController::modWheel, 90, 1.0f, 90.0f / 127.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EngineRig rig;
        rig.midi(juce::MidiMessage::controllerEvent(3, c.controller, c.value));
        EXPECT_FLOAT_EQ(channel(rig, 3).volume, c.volume);
        EXPECT_FLOAT_EQ(channel(rig, 3).modWheel, c.modWheel);
        EXPECT_FLOAT_EQ(channel(rig, 1).volume, 1.0f) << "other channels keep theirs";
    }
}

TEST(MidiControllers, TheSustainPedalIsDownFromValue64)
{
    // 63 and 64 are the two sides of the switch point; 0 and 127 are the ends of the range.
    for (const auto& [value, down] : {std::pair{0, false}, {63, false}, {64, true}, {127, true}})
    {
        EngineRig rig;
        rig.midi(juce::MidiMessage::controllerEvent(1, midiController::sustain, value));
        EXPECT_EQ(channel(rig, 1).sustain, down) << "value " << value;
    }
}

TEST(MidiControllers, ResetAllControllersRestoresEveryControllerAndReleasesHeldNotes)
{
    EngineRig rig;
    rig.midi(juce::MidiMessage::controllerEvent(2, midiController::sustain, 127));
    rig.midi(juce::MidiMessage::controllerEvent(2, midiController::volume, 20));
    rig.midi(juce::MidiMessage::controllerEvent(2, midiController::modWheel, 100));
    // The top of the 14-bit range, so the bend ratio is away from 1 before the reset.
    rig.midi(juce::MidiMessage::pitchWheel(2, 16383));
    rig.midi(juce::MidiMessage::channelPressureChange(2, 90));
    rig.noteOn(52, 100, 2);
    rig.render(10);
    // With the pedal down the key release only marks the note. It has to be still sounding here,
    // or the last check would not show that the reset lets it go.
    rig.noteOff(52, 2);
    rig.render(10);
    ASSERT_EQ(rig.voices().size(), 1u);
    ASSERT_FALSE(rig.voices()[0]->fading) << "held by the pedal";

    rig.midi(juce::MidiMessage::controllerEvent(2, midiController::resetAllControllers, 0));
    const auto& controls = channel(rig, 2);
    EXPECT_FALSE(controls.sustain);
    EXPECT_EQ(controls.volume, 1.0f);
    EXPECT_EQ(controls.modWheel, 0.0f);
    EXPECT_EQ(controls.pitchBendRatio, 1.0f);
    EXPECT_EQ(controls.channelPressure, 0.0f);
    EXPECT_TRUE(rig.voices()[0]->fading) << "the released note is let go";
}

TEST(MidiControllers, PressureGivesVibratoLikeTheModWheel)
{
    // The read position of one held note after a while, with the given pressure or mod wheel.
    const auto positionAfter = [](const juce::MidiMessage& controller)
    {
        // A new rig each time, so all four notes start from the same state and the read positions
        // can be compared directly.
        EngineRig rig;
        rig.midi(controller);
        rig.noteOn(40); // the low E string, read at rate 1
        rig.render(2000);
        return rig.voices().at(0)->position;
    };
    // Pressure 0 is the baseline: the note is read without vibrato.
    const double straight = positionAfter(juce::MidiMessage::channelPressureChange(1, 0));
    const double channelPressure = positionAfter(juce::MidiMessage::channelPressureChange(1, 127));
    const double keyPressure = positionAfter(juce::MidiMessage::aftertouchChange(1, 40, 127));
    const double modWheel =
        positionAfter(juce::MidiMessage::controllerEvent(1, midiController::modWheel, 127));

    // A vibrato a few hundredths of the read rate deep moves the read by several frames over 2000.
    EXPECT_GT(std::abs(channelPressure - straight), 1.0);
    // Exact equality holds only if both messages lead to the same depth and the same vibrato
    // phase.
    EXPECT_EQ(keyPressure, channelPressure) << "key pressure drives the same vibrato";
    EXPECT_GT(std::abs(modWheel - straight), 0.1);
}
