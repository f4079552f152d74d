/*
 * Checks the preset tables and the way a processor applies them: factory sounds, effect section
 * presets and pedal presets, plus the helpers that recognise a preset from current values. The
 * tests build their own processor, move parameters through the editor setter, apply a table row by
 * number and read the values back. The tests of full resets and refused numbers first scramble the
 * processor, because a value already at its default could not show whether it was reset or left
 * alone. Expected numbers are written out here, so an edit to a table row needs the matching edit
 * below.
 */
#include "presets/FactorySounds.h"
#include "core/CorvelProcessor.h"
#include "presets/EffectPresets.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
// Reads the values in the order of parameterIds, so two results can be compared position by
// position with plain vector equality.
std::vector<float> allValues(const CorvelProcessor& processor)
{
    std::vector<float> values;
    for (const auto id : parameterIds)
        values.push_back(processor.getParameterValue(juce::String(id.data())));
    return values;
}

// Everything a factory sound must not leave as it found it, and a few things it must keep.
void scramble(CorvelProcessor& p)
{
    // Switched off here because a factory sound has to switch these sections on again. The pedal
    // goes the opposite way: it starts on, and most sounds must turn it off.
    for (const auto sectionSwitch : effectSwitchParams)
        p.setParameterFromEditor(juce::String(parameterId(sectionSwitch).data()), 0.0f);
    p.setParameterFromEditor("pedalEnabled", 1.0f);
    p.setParameterFromEditor("output", -10.0f);
    p.setParameterFromEditor("reverbDecay", 9.0f);
    p.setParameterFromEditor("modType", 2.0f);
    p.setParameterFromEditor("gestureKeys", 1.0f);
    p.setParameterFromEditor("arp", 1.0f);
    p.setParameterFromEditor("ampType", 3.0f);
    p.setParameterFromEditor("capo", 5.0f);
    p.setParameterFromEditor("root", 3.0f);
    p.setParameterFromEditor("tempo", 130.0f);
    p.setParameterFromEditor("legato", 0.0f);
    p.setParameterFromEditor("midiMode", 1.0f);
    p.setParameterFromEditor("pedalDrive", 77.0f);
    p.setLegacyDynamics(true);
    p.setPerformancePage(2);
}
} // namespace

TEST(FactorySounds, EverySoundStartsFromTheSameBaseAndKeepsThePlayersChoices)
{
    // An assertion that stops the test, since the loop below indexes the names by sound number.
    ASSERT_EQ(factorySoundNames().size(), factorySoundCount);
    for (int sound = 0; sound < factorySoundCount; ++sound)
    {
        // A new processor for each sound keeps one sound's settings from hiding what the next one
        // fails to set.
        CorvelProcessor p;
        scramble(p);
        p.applyFactorySound(sound);
        const auto name = factorySoundNames()[sound];

        for (const auto sectionSwitch : effectSwitchParams)
            EXPECT_EQ(p.getParameterValue(juce::String(parameterId(sectionSwitch).data())), 1.0f) << name;
        // Sounds 14, 19 and 20 bring their own pedal settings. The others switch the pedal off but
        // leave its knobs alone, so the scrambled drive of 77 survives; sound 20 ends at 52, and
        // 14 and 19 at 24.
        const bool loadsAPedal = sound == 14 || sound == 19 || sound == 20;
        EXPECT_EQ(p.getParameterValue("pedalEnabled"), loadsAPedal ? 1.0f : 0.0f) << name;
        EXPECT_EQ(p.getParameterValue("pedalDrive"), loadsAPedal ? (sound == 20 ? 52.0f : 24.0f) : 77.0f)
            << name;
        EXPECT_EQ(p.getParameterValue("output"), 0.0f) << name;
        EXPECT_EQ(p.getParameterValue("arp"), 0.0f) << name;
        EXPECT_EQ(p.guitarFamily(), factorySoundFamily(sound)) << name;
        EXPECT_FALSE(p.legacyDynamics()) << name;
        EXPECT_EQ(p.userPresets().getCurrentPreset().soundIndex, sound) << name;

        // From here on come the player's choices. Capo, root, tempo and legato must still hold the
        // scrambled values after any sound.
        EXPECT_EQ(p.getParameterValue("capo"), 5.0f) << name;
        EXPECT_EQ(p.getParameterValue("root"), 3.0f) << name;
        EXPECT_NEAR(p.getParameterValue("tempo"), 130.0f, 1e-3f) << name;
        EXPECT_EQ(p.getParameterValue("legato"), 0.0f) << name;
        // Sounds from 24 up also force midiMode to 0 and page 0. Sounds 22 and 23 move to page 4
        // but keep midiMode; for example, sound 21 leaves both at the scrambled 1 and page 2.
        EXPECT_EQ(p.getParameterValue("midiMode"), sound >= 24 ? 0.0f : 1.0f) << name;
        const int page = (sound == 22 || sound == 23) ? 4 : (sound >= 24 ? 0 : 2);
        EXPECT_EQ(p.performancePage(), page) << name;
    }
}

TEST(FactorySounds, OwnChangesLandOnTopOfTheBase)
{
    // One processor takes several sounds in a row, so each step also shows that nothing unwanted
    // stays behind from the sound before.
    CorvelProcessor p;
    p.applyFactorySound(0);
    EXPECT_EQ(p.getParameterValue("ampType"), 1.0f);
    EXPECT_NEAR(p.getParameterValue("reverbDecay"), 1.8f, 1e-4f);
    EXPECT_EQ(p.getParameterValue("modType"), 0.0f);

    // The section preset resets Mod, then the sound's own chorus mix of 22 replaces the preset's 48.
    p.setParameterFromEditor("modCentre", 90.0f);
    p.applyFactorySound(15);
    EXPECT_EQ(p.getParameterValue("chorus"), 22.0f);
    EXPECT_NEAR(p.getParameterValue("modRate"), 0.55f, 1e-4f);
    EXPECT_EQ(p.getParameterValue("modDepth"), 55.0f);
    EXPECT_EQ(p.getParameterValue("modWidth"), 100.0f);
    EXPECT_EQ(p.getParameterValue("modCentre"), 40.0f);
    EXPECT_EQ(p.getParameterValue("reverb"), 22.0f);
    EXPECT_EQ(p.getParameterValue("ampGain"), 14.0f) << "S-style base";
    EXPECT_EQ(p.getParameterValue("ampTreble"), 4.0f);

    // T-style over S-style: sStyle stays on, the T-style switch wins.
    p.applyFactorySound(16);
    EXPECT_EQ(p.getParameterValue("sStyle"), 1.0f);
    EXPECT_EQ(p.getParameterValue("tStyle"), 1.0f);
    EXPECT_EQ(p.guitarFamily(), 3);
    EXPECT_EQ(p.getParameterValue("compress"), 35.0f);

    p.applyFactorySound(18);
    EXPECT_EQ(p.sampleSetIndex(), 5) << "bridge pickup, recorded mute";
    p.applyFactorySound(24);
    EXPECT_EQ(p.getParameterValue("leadArticulation"), 1.0f);
    // Sound 16 had this switch on, so reading 0 here shows that style switches do not pile up from
    // sound to sound.
    EXPECT_EQ(p.getParameterValue("tStyle"), 0.0f);
    EXPECT_EQ(p.sampleSetIndex(), 7);

    p.applyFactorySound(7);
    EXPECT_EQ(p.getParameterValue("delay"), 40.0f) << "the sound's mix after the preset's";
    EXPECT_NEAR(p.getParameterValue("delayTime"), 750.0f, 1e-3f);
    EXPECT_NEAR(p.getParameterValue("reverbDecay"), 11.0f, 1e-4f);
    EXPECT_EQ(p.getParameterValue("reverbType"), 1.0f);
    EXPECT_EQ(p.getParameterValue("ampLevel"), 0.0f);
}

TEST(FactorySounds, NumbersOutsideTheTablesChangeNothing)
{
    CorvelProcessor p;
    scramble(p);
    // Gives the store a current sound that none of the refused calls asks for, so a wrong change
    // of the index would show.
    p.userPresets().selectFactorySound(4);
    const auto before = allValues(p);
    p.applyFactorySound(-1);
    p.applyFactorySound(factorySoundCount);
    // The numbers lie just outside the tables: row 5 of section 0, section 7, model 4, row 4 of a
    // model, and -1 for each kind of number. A refused call must return before it resets or
    // switches anything.
    p.applyEffectPreset(0, 5);
    p.applyEffectPreset(3, -1);
    p.applyEffectPreset(7, 0);
    p.applyEffectPreset(-1, 0);
    p.applyPedalPreset(4, 0);
    p.applyPedalPreset(0, 4);
    p.applyPedalPreset(-1, 0);
    EXPECT_EQ(allValues(p), before);
    EXPECT_EQ(p.userPresets().getCurrentPreset().soundIndex, 4);
    EXPECT_TRUE(p.legacyDynamics());
}

TEST(EffectPresets, ASectionPresetResetsOnlyItsSectionAndSwitchesItOn)
{
    CorvelProcessor p;
    p.setParameterFromEditor("toneOn", 0.0f);
    p.setParameterFromEditor("body", 5.0f);
    // Reverb belongs to another section, so it must stay at 50, while body, which the same preset
    // resets, goes from 5 back to 0.
    p.setParameterFromEditor("reverb", 50.0f);
    p.applyEffectPreset(0, 2); // "Bright steel"
    EXPECT_EQ(p.getParameterValue("toneOn"), 1.0f);
    EXPECT_EQ(p.getParameterValue("tone"), 95.0f);
    EXPECT_EQ(p.getParameterValue("air"), 3.0f);
    EXPECT_NEAR(p.getParameterValue("lowCut"), 70.0f, 1e-3f);
    EXPECT_EQ(p.getParameterValue("body"), 0.0f);
    EXPECT_EQ(p.getParameterValue("reverb"), 50.0f);

    p.applyEffectPreset(4, 2); // "Dotted ping-pong"
    EXPECT_EQ(p.getParameterValue("delaySync"), 3.0f);
    EXPECT_EQ(p.getParameterValue("feedback"), 40.0f);
    p.applyEffectPreset(2, 3); // "Vintage fuzz"
    EXPECT_EQ(p.getParameterValue("driveType"), 2.0f);
}

TEST(EffectPresets, EveryRowBelongsToItsSectionAndLiesInRange)
{
    // Guards the hand-written tables: a row that names a parameter of another section would change
    // that section unasked, and each value has to fit its parameter's own range.
    for (int section = 0; section < effectSectionCount; ++section)
    {
        ASSERT_FALSE(effectPresets(section).empty());
        for (const auto& preset : effectPresets(section))
            for (const auto& value : preset.values)
            {
                const auto& row = *std::find_if(effectParameterTable.begin(), effectParameterTable.end(),
                                                [&](const auto& r) { return r.param == value.param; });
                EXPECT_EQ(row.group, section) << preset.name << " " << row.id;
                EXPECT_GE(value.value, row.minimum) << preset.name << " " << row.id;
                EXPECT_LE(value.value, row.maximum) << preset.name << " " << row.id;
            }
    }
    EXPECT_TRUE(effectPresets(7).empty());
}

TEST(PedalPresets, ApplySwitchesThePedalOnAndTouchNothingElse)
{
    CorvelProcessor p;
    p.setParameterFromEditor("ampGain", 30.0f);
    p.applyPedalPreset(2, 3); // "Ratty Fuzz"
    EXPECT_EQ(p.getParameterValue("pedalModel"), 2.0f);
    EXPECT_EQ(p.getParameterValue("pedalDrive"), 100.0f);
    EXPECT_EQ(p.getParameterValue("pedalTone"), 39.0f);
    EXPECT_EQ(p.getParameterValue("pedalLevel"), -10.0f);
    EXPECT_EQ(p.getParameterValue("pedalEnabled"), 1.0f);
    EXPECT_EQ(p.getParameterValue("ampGain"), 30.0f);
    // The lookup pulls a model number into 0 to 3, so 9 reads as 3 and -1 as 0. Applying is
    // stricter: applyPedalPreset refuses model 4 and model -1.
    EXPECT_STREQ(pedalPresets(9)[0].name, "Singing Pi") << "models above 3 read as 3";
    EXPECT_STREQ(pedalPresets(-1)[0].name, "Green Blues");
}

TEST(PresetRecognition, PanelsForgetAPresetOnceAValueMoves)
{
    CorvelProcessor p;
    p.applyEffectPreset(3, 4);
    // The snapshot pairs the section and row with the section's values as they were right after
    // applying. Recognition compares those with the present values and answers the row number, or
    // -1 once they differ.
    const EffectPresetSnapshot snapshot{3, 4, effectSectionValues(3, p.parameterValues())};
    EXPECT_EQ(recognisedEffectPreset(snapshot, effectSectionValues(3, p.parameterValues())), 4);
    p.setParameterFromEditor("modDepth", 65.01f);
    EXPECT_EQ(recognisedEffectPreset(snapshot, effectSectionValues(3, p.parameterValues())), -1);
    p.setParameterFromEditor("modDepth", 65.0f);
    // The section's on switch counts as one of its values, so switching it off also ends the
    // recognition.
    p.setParameterFromEditor("modOn", 0.0f);
    EXPECT_EQ(recognisedEffectPreset(snapshot, effectSectionValues(3, p.parameterValues())), -1);
    // A snapshot without values matches nothing, even though its section and row are valid.
    EXPECT_EQ(recognisedEffectPreset({3, 4, {}}, effectSectionValues(3, p.parameterValues())), -1);

    // Recognition works from the bare values here, with no snapshot. A last value of 99.98 instead
    // of 100 is already too far off, a disabled pedal has no preset, and model 5 is refused rather
    // than read as 3.
    EXPECT_EQ(recognisedPedalPreset(true, 1, 43.0f, 79.0f, -10.0f, 100.0f), 2);
    EXPECT_EQ(recognisedPedalPreset(true, 1, 43.0f, 79.0f, -10.0f, 99.98f), -1);
    EXPECT_EQ(recognisedPedalPreset(false, 1, 43.0f, 79.0f, -10.0f, 100.0f), -1);
    EXPECT_EQ(recognisedPedalPreset(true, 5, 43.0f, 79.0f, -10.0f, 100.0f), -1);
}
