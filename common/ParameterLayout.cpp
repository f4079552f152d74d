/*
 * Builds the complete list of host parameters for the plug-in's parameter state.
 * createParameterLayout runs four group builders one after another, and each appends to the same
 * layout through small helpers that turn an enum value into an ID, a range and a default. The
 * sequence of these calls is the order hosts see, so it has to follow the Param enum entry by
 * entry. Ranges of the studio effect rows come from the effect table, those of the other
 * parameters are written here.
 */
#include "common/ParameterLayout.h"

#include "common/EffectParameterTable.h"
#include "common/ParameterChoices.h"
#include "common/ParameterIds.h"
#include "common/ParameterUnits.h"
#include "common/SwitchParameter.h"

namespace rasmet
{
namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// The ID text comes from a string literal, so data() ends in a null and can be read as a C string.
// The 1 is JUCE's version hint, the same for every parameter built here.
juce::ParameterID pid(Param p)
{
    return {juce::String(parameterId(p).data()), 1};
}

// The interval of 0 leaves the range continuous. A skew below 1 gives low values more of the
// control's travel: strum, 0 to 250 with skew 0.65, stands near 86 at the halfway point, where a
// skew of 1 would give 125. The default doubles as the value for host text that cannot be parsed.
void addFloat(Layout& layout, Param p, const char* name, float minimum, float maximum, float def,
              float skew = 1.0f)
{
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        pid(p), name, juce::NormalisableRange<float>(minimum, maximum, 0.0f, skew, false), def,
        hostTextAttributes(p, def)));
}

void addChoice(Layout& layout, Param p, const char* name, const juce::StringArray& choices, int def)
{
    layout.add(std::make_unique<juce::AudioParameterChoice>(pid(p), name, choices, def));
}

void addInt(Layout& layout, Param p, const juce::String& name, int minimum, int maximum, int def)
{
    layout.add(std::make_unique<juce::AudioParameterInt>(pid(p), name, minimum, maximum, def));
}

void addSwitch(Layout& layout, Param p, const juce::String& name, bool def)
{
    layout.add(std::make_unique<halvern::SwitchParameter>(pid(p), name, def));
}

// A studio row's parameter with the range and default of its table row, under the name it had as a
// host parameter before the table existed.
void addTableRow(Layout& layout, Param p, const char* name)
{
    // p must have a row in the effect table, as the range below is read from it without a
    // fallback.
    const auto* row = effectRowOf(p);
    jassert(row != nullptr);
    addFloat(layout, p, name, row->minimum, row->maximum, row->defaultValue, row->skew);
}

// The rows that were host parameters before the effect table existed keep their place and names:
// every row whose parameter comes before the first one the table brought.
bool hasOwnParameterRow(Param p)
{
    // Param::air is the first such parameter: tone, body and room lie before it and return true,
    // lowCut and ceiling lie after it and return false.
    return static_cast<int>(p) < static_cast<int>(Param::air);
}

// Adds the parameters from microphone to legato, exactly those below Param::air. The table rows
// among them are interleaved with choices such as delaySync, so they are added one by one here and
// skipped in addEffectRowParameters.
void addInstrumentParameters(Layout& layout, const HarmonyChoiceNames& names)
{
    addFloat(layout, Param::microphone, "Microphone blend", 0, 100, 0);
    addFloat(layout, Param::releaseNoise, "Recorded release", 0, 100, 18);
    addChoice(layout, Param::ampType, "Amplifier", choiceTexts(ampTypeNames), 1);
    addFloat(layout, Param::ampGain, "Amp gain", 0, 42, 12);
    addFloat(layout, Param::ampBass, "Amp bass", -12, 12, 0);
    addFloat(layout, Param::ampMid, "Amp middle", -12, 12, 0);
    addFloat(layout, Param::ampTreble, "Amp treble", -12, 12, 0);
    addFloat(layout, Param::ampCabinet, "Speaker cabinet", 0, 100, 75);
    addFloat(layout, Param::ampLevel, "Amp level", -24, 6, -6);
    addChoice(layout, Param::midiMode, "MIDI play mode", choiceTexts(midiModeNames), 0);
    addChoice(layout, Param::root, "Chord root", names.notes, 0);
    addChoice(layout, Param::quality, "Chord quality", names.qualities, 0);

    addInt(layout, Param::voicing, "Chord voicing", 0, 2047, 0);
    // The bass list is a copy with one entry put in front, so its indices run one higher than
    // those of the root list: the note at root choice 3 is bass choice 4.
    auto bassChoices = names.notes;
    bassChoices.insert(0, "Any bass");
    addChoice(layout, Param::bass, "Bass note", bassChoices, 0);
    addFloat(layout, Param::velocity, "Pick strength", 1, 127, 100);
    addFloat(layout, Param::strum, "Strum duration", 0, 250, 70, 0.65f);
    addFloat(layout, Param::human, "Humanize", 0, 100, 30);
    addFloat(layout, Param::palm, "Palm damping", 0, 100, 0);
    // With skew 0.5 the middle of the travel is 20 + 0.25 * 1580 = 415, not 810.
    addFloat(layout, Param::release, "Note release", 20, 1600, 180, 0.5f);
    addFloat(layout, Param::tempo, "Internal tempo", 40, 240, 100);
    addSwitch(layout, Param::ring, "Let notes ring", false);
    addSwitch(layout, Param::arp, "Arpeggiator", false);
    addChoice(layout, Param::pattern, "Picking pattern", choiceTexts(pickingPatternNames), 0);
    addChoice(layout, Param::division, "Picking rate", choiceTexts(pickingRateNames), 1);
    addTableRow(layout, Param::tone, "Tone");
    addTableRow(layout, Param::body, "Body EQ");
    addTableRow(layout, Param::chorus, "Chorus mix");
    addTableRow(layout, Param::compress, "Compression");
    addTableRow(layout, Param::delay, "Delay mix");
    addTableRow(layout, Param::delayTime, "Delay time");
    addTableRow(layout, Param::feedback, "Delay feedback");
    addChoice(layout, Param::delaySync, "Delay sync", choiceTexts(delaySyncNames), 0);
    addTableRow(layout, Param::reverb, "Reverb mix");
    addTableRow(layout, Param::room, "Reverb size");
    addTableRow(layout, Param::output, "Output");
    addChoice(layout, Param::stroke, "Chord keys stroke", choiceTexts(strokeNames), 0);
    addSwitch(layout, Param::legato, "Smooth chord changes", true);
}

// Rows are added in table order, so the rows from air onwards have to stand in the table as they
// do in the Param enum.
void addEffectRowParameters(Layout& layout)
{
    for (const auto& row : effectParameterTable)
    {
        // Already added by addInstrumentParameters; a second pass would register the same ID
        // twice.
        if (hasOwnParameterRow(row.param))
            continue;
        const auto name = juce::String(effectSectionName(row.group)) + " " + row.rowName;
        layout.add(std::make_unique<juce::AudioParameterFloat>(
            pid(row.param), name,
            juce::NormalisableRange<float>(row.minimum, row.maximum, 0.0f, row.skew, false), row.defaultValue,
            hostTextAttributes(row.param, row.defaultValue)));
    }
}

void addSwitchesAndGuitarParameters(Layout& layout)
{
    addSwitch(layout, Param::toneOn, "Tone enabled", true);
    addSwitch(layout, Param::compOn, "Comp enabled", true);
    addSwitch(layout, Param::driveOn, "Drive enabled", true);
    addSwitch(layout, Param::modOn, "Mod enabled", true);
    addSwitch(layout, Param::delayOn, "Delay enabled", true);
    addSwitch(layout, Param::reverbOn, "Reverb enabled", true);
    addSwitch(layout, Param::limiterOn, "Output enabled", true);
    addChoice(layout, Param::driveType, "Drive character", choiceTexts(driveCharacterNames), 0);
    addChoice(layout, Param::modType, "Modulation type", choiceTexts(modCharacterNames), 0);
    addChoice(layout, Param::reverbType, "Reverb space", choiceTexts(reverbCharacterNames), 0);

    // Tuning and switch alternate because the enum pairs them string by string. The loop starts at
    // low E while the shown number counts down: s = 0 becomes string 6 and s = 5 becomes string 1.
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const int base = standardOpenNotes[s];
        const auto stringNumber = juce::String(guitarStringCount - static_cast<int>(s));
        addInt(layout, stringTuningParams[s], "String " + stringNumber + " open tuning",
               lowestOpenNote(static_cast<int>(s)), highestOpenNote(static_cast<int>(s)), base);
        addSwitch(layout, stringSwitchParams[s], "Chord string " + stringNumber, true);
    }

    addInt(layout, Param::capo, "Capo fret", 0, 12, 0);
    addChoice(layout, Param::guitarModel, "Guitar model",
              choiceTexts(guitarFamilyNames, 0, guitarModelChoiceCount), 0);
    addSwitch(layout, Param::pedalEnabled, "Distortion pedal enabled", false);
    addChoice(layout, Param::pedalModel, "Distortion pedal model", choiceTexts(pedalModelNames), 0);
    addFloat(layout, Param::pedalDrive, "Pedal drive", 0, 100, 45);
    addFloat(layout, Param::pedalTone, "Pedal tone / filter", 0, 100, 50);
    addFloat(layout, Param::pedalLevel, "Pedal level", -30, 12, -6);
    addFloat(layout, Param::pedalMix, "Pedal dry / wet", 0, 100, 100);
    addSwitch(layout, Param::sStyle, "S-style guitar", false);
    addSwitch(layout, Param::tStyle, "T-style guitar", false);
    addChoice(layout, Param::tPickup, "T-style pickup", choiceTexts(tStylePickupNames), 0);
    addChoice(layout, Param::tArticulation, "T-style articulation", choiceTexts(tStyleArticulationNames), 0);
    addFloat(layout, Param::gestureLevel, "Recorded gesture level", 0, 100, 50);
    addSwitch(layout, Param::gestureKeys, "Recorded gesture MIDI keys", false);
    addSwitch(layout, Param::archtopGestureKeys, "Archtop gesture MIDI keys", false);
    addSwitch(layout, Param::sgLead, "SG Lead guitar", false);
    addChoice(layout, Param::leadArticulation, "SG Lead articulation", choiceTexts(leadArticulationNames), 0);
}

void addRhythmParameters(Layout& layout)
{
    addSwitch(layout, Param::rhythm, "Rhythm player", false);
    addChoice(layout, Param::rhythmGrid, "Rhythm grid", choiceTexts(rhythmGridNames),
              choiceIndex(RhythmGrid::eighth));
    addInt(layout, Param::rhythmBars, "Rhythm length", 1, 4, 1);
    addFloat(layout, Param::rhythmSwing, "Rhythm swing", 0, 75, 0);
    addSwitch(layout, Param::rhythmLatch, "Rhythm latch", false);
    addChoice(layout, Param::rhythmChange, "Rhythm chord change", choiceTexts(rhythmChordChangeNames),
              choiceIndex(RhythmChordChange::nextStep));
    addInt(layout, Param::chordSplit, "Chord zone split", 0, 127, 60);
    addSwitch(layout, Param::chordRecognition, "Chord recognition", false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout(const HarmonyChoiceNames& names)
{
    Layout layout;
    // The four calls fix the order: microphone to legato first, then the remaining table rows,
    // then toneOn to leadArticulation, then rhythm to chordRecognition. A new parameter goes after
    // the last one, as the enum only grows at its end.
    addInstrumentParameters(layout, names);
    addEffectRowParameters(layout);
    addSwitchesAndGuitarParameters(layout);
    addRhythmParameters(layout);
    return layout;
}

} // namespace rasmet
