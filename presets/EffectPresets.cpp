/*
 * Holds the preset tables of the effect sections and pedal models, writes a chosen preset to a
 * target, and tells which preset the current settings still match. Applying an effect preset
 * starts from the section's defaults, so the tables list only what differs. The two kinds are
 * recognised differently: an effect preset by comparing current values with a snapshot taken
 * through effectSectionValues, a pedal preset by comparing its knobs with the table directly.
 * Section and model numbers are plain indices shared by all these tables.
 */
#include "presets/EffectPresets.h"

#include "common/ParameterChoices.h"

#include <cmath>
#include <cstring>

namespace rasmet
{
namespace
{
using Drive = DriveCharacter;
using Mod = ModCharacter;
using Sync = DelaySync;
using Space = ReverbCharacter;

// clang-format off
std::array<std::vector<EffectPreset>, effectSectionCount> buildEffectPresets()
{
    using P = Param;
    // The position of a block is its section number, which must agree with the groups in
    // effectParameterTable, with effectSwitchParams and with characterParams. An empty value list
    // means the section's plain defaults. In Drive, Mod, Delay and Reverb a preset must also give
    // its character, because applyEffectPreset writes that field there and would otherwise send
    // the -1. Factory sounds look presets up by name, so renaming one means changing it there as
    // well.
    return {{
        { // Tone
            {"Balanced", {}},
            {"Warm nylon", {{P::tone, 48}, {P::body, 2}, {P::air, -2}, {P::lowCut, 45}}},
            {"Bright steel", {{P::tone, 95}, {P::air, 3}, {P::lowCut, 70}}},
            {"Fingerstyle detail", {{P::body, -2}, {P::bodyFreq, 160}, {P::air, 2}, {P::tone, 82}}},
            {"Radio guitar", {{P::lowCut, 450}, {P::tone, 12}, {P::body, -5}}},
        },
        { // Comp
            {"Natural touch", {}},
            {"Gentle fingerstyle", {{P::compress, 65}, {P::compThreshold, -22}, {P::compRatio, 2}, {P::compAttack, 28},
                                    {P::compRelease, 180}, {P::compMakeup, 2}}},
            {"Strum control", {{P::compress, 80}, {P::compThreshold, -25}, {P::compRatio, 4}, {P::compAttack, 16},
                               {P::compMakeup, 4}}},
            {"Parallel sustain", {{P::compress, 50}, {P::compThreshold, -36}, {P::compRatio, 8}, {P::compAttack, 8},
                                  {P::compMakeup, 10}}},
            {"Fast pick", {{P::compress, 100}, {P::compThreshold, -18}, {P::compRatio, 3}, {P::compAttack, 2},
                           {P::compRelease, 65}, {P::compMakeup, 2}}},
        },
        { // Drive
            {"Clean warmth", {{P::driveMix, 18}, {P::driveGain, 7}, {P::driveLevel, -2}, {P::cabinet, 10}}, choiceIndex(Drive::warmSaturation)},
            {"Rasmet edge", {{P::driveMix, 42}, {P::driveGain, 15}, {P::driveTone, 5200}, {P::driveLevel, -6}}, choiceIndex(Drive::overdrive)},
            {"Blues overdrive", {{P::driveMix, 70}, {P::driveGain, 23}, {P::driveTone, 3800}, {P::driveBias, 25},
                                 {P::cabinet, 65}, {P::driveLevel, -10}}, choiceIndex(Drive::overdrive)},
            {"Vintage fuzz", {{P::driveMix, 100}, {P::driveGain, 30}, {P::driveTone, 2600}, {P::driveBias, 45},
                              {P::cabinet, 80}, {P::driveLevel, -14}}, choiceIndex(Drive::fuzz)},
            {"Lo-fi nylon", {{P::driveMix, 55}, {P::driveGain, 17}, {P::driveTone, 1200}, {P::cabinet, 90},
                             {P::driveLevel, -8}}, choiceIndex(Drive::warmSaturation)},
        },
        { // Mod
            {"Gentle double", {{P::chorus, 22}, {P::modRate, 0.28f}, {P::modDepth, 24}, {P::modCentre, 46}}, choiceIndex(Mod::chorus)},
            {"Wide chorus", {{P::chorus, 48}, {P::modRate, 0.55f}, {P::modDepth, 55}, {P::modWidth, 100}}, choiceIndex(Mod::chorus)},
            {"Slow flange", {{P::chorus, 55}, {P::modRate, 0.16f}, {P::modDepth, 65}, {P::modCentre, 32},
                             {P::modFeedback, 55}}, choiceIndex(Mod::flanger)},
            {"Jet flange", {{P::chorus, 65}, {P::modRate, 0.45f}, {P::modDepth, 82}, {P::modFeedback, -65}}, choiceIndex(Mod::flanger)},
            {"Rasmet phaser", {{P::chorus, 45}, {P::modRate, 0.35f}, {P::modDepth, 65}, {P::modFeedback, 25}}, choiceIndex(Mod::phaser)},
            {"Rotating phase", {{P::chorus, 75}, {P::modRate, 2.2f}, {P::modDepth, 80}, {P::modWidth, 100}}, choiceIndex(Mod::phaser)},
        },
        { // Delay
            {"Slapback", {{P::delay, 22}, {P::delayTime, 95}, {P::feedback, 10}, {P::crossfeed, 0}, {P::delayHigh, 6000}},
             choiceIndex(Sync::freeTime)},
            {"Tape echo", {{P::delay, 30}, {P::delayTime, 310}, {P::feedback, 38}, {P::delayColour, 65}, {P::delayHigh, 3200},
                           {P::crossfeed, 35}}, choiceIndex(Sync::freeTime)},
            {"Dotted ping-pong", {{P::delay, 30}, {P::feedback, 40}, {P::delayHigh, 6500}}, choiceIndex(Sync::dottedEighth)},
            {"Eighth notes", {{P::delay, 24}, {P::feedback, 28}, {P::crossfeed, 20}}, choiceIndex(Sync::eighth)},
            {"Wide quarter", {{P::delay, 35}, {P::feedback, 45}, {P::delayWidth, 100}}, choiceIndex(Sync::quarter)},
            {"Ambient repeats", {{P::delay, 55}, {P::delayTime, 750}, {P::feedback, 70}, {P::delayColour, 30},
                                 {P::delayHigh, 4200}}, choiceIndex(Sync::freeTime)},
            {"Dark echo", {{P::delay, 38}, {P::delayTime, 440}, {P::feedback, 55}, {P::delayLow, 250}, {P::delayHigh, 1800},
                           {P::delayColour, 70}}, choiceIndex(Sync::freeTime)},
        },
        { // Reverb
            {"Small studio", {{P::reverb, 16}, {P::reverbDecay, 0.65f}, {P::room, 20}, {P::preDelay, 5}}, choiceIndex(Space::room)},
            {"Wooden room", {{P::reverb, 24}, {P::reverbDecay, 1.3f}, {P::room, 45}, {P::damping, 65}, {P::reverbHigh, 6500}},
             choiceIndex(Space::room)},
            {"Concert hall", {{P::reverb, 28}, {P::reverbDecay, 3.4f}, {P::room, 75}, {P::preDelay, 28}}, choiceIndex(Space::hall)},
            {"Warm plate", {{P::reverb, 26}, {P::reverbDecay, 2.2f}, {P::room, 52}, {P::preDelay, 18}, {P::damping, 55}}, choiceIndex(Space::plate)},
            {"Bright plate", {{P::reverb, 32}, {P::reverbDecay, 2.8f}, {P::room, 65}, {P::damping, 20}, {P::reverbHigh, 16000}},
             choiceIndex(Space::plate)},
            {"Cathedral", {{P::reverb, 48}, {P::reverbDecay, 7.5f}, {P::room, 100}, {P::preDelay, 55}, {P::damping, 35}}, choiceIndex(Space::hall)},
            {"Dream space", {{P::reverb, 65}, {P::reverbDecay, 11}, {P::room, 95}, {P::preDelay, 85}, {P::reverbLow, 300},
                             {P::damping, 70}}, choiceIndex(Space::hall)},
        },
        { // Output
            {"Unity", {}},
            {"Narrow centre", {{P::width, 35}}},
            {"Wide rasmet", {{P::width, 145}, {P::ceiling, -1}}},
            {"Soft output", {{P::output, -6}, {P::ceiling, -2}, {P::limitRelease, 180}}},
        },
    }};
}

// Outer index is the pedal model, inner index the preset number. The four figures are drive, tone,
// level and mix, in the field order of PedalPreset; swapping two would still compile.
constexpr std::array<std::array<PedalPreset, pedalPresetsPerModel>, pedalModelCount> pedalPresetTable{{
    {{{"Green Blues", 24, 46, -4, 100}, {"Mid Lead", 67, 58, -6, 100},
      {"Amp Push", 5, 62, 4, 100}, {"Tight Rhythm", 36, 74, -4, 100}}},
    {{{"Orange Crunch", 20, 38, -7, 100}, {"Hard Rock", 64, 48, -8, 100},
      {"Bright Attack", 43, 79, -10, 100}, {"Dark Solo", 81, 22, -7, 100}}},
    {{{"Rodent Edge", 15, 28, -7, 100}, {"Alternative Rock", 52, 48, -8, 100},
      {"Thick Lead", 79, 73, -6, 100}, {"Ratty Fuzz", 100, 39, -10, 100}}},
    {{{"Singing Pi", 65, 49, -9, 100}, {"Wall Of Fuzz", 94, 43, -11, 100},
      {"Woolly Low", 78, 12, -9, 100}, {"Bright Sustain", 86, 82, -12, 100}}},
}};
// clang-format on

constexpr std::array<Param, effectSectionCount> characterParams{
    Param::count,     Param::count,      Param::driveType, Param::modType,
    Param::delaySync, Param::reverbType, Param::count};

// An absolute difference, used alike for every kind of value, whether a mix amount or a filter
// frequency. It absorbs small float rounding while still noticing a knob that was moved.
constexpr float effectRecognitionTolerance = 0.001f;
// Ten times wider than the effect tolerance, and compared with a strict "less than".
constexpr float pedalRecognitionTolerance = 0.01f;
} // namespace

const std::vector<EffectPreset>& effectPresets(int section)
{
    // Built on the first call and kept for the rest of the program, so the returned references
    // stay valid. An unknown section gets the empty list, which lets callers loop or check the
    // size without a special case.
    static const auto presets = buildEffectPresets();
    static const std::vector<EffectPreset> none;
    return section >= 0 && section < effectSectionCount ? presets[static_cast<size_t>(section)] : none;
}

const std::array<PedalPreset, pedalPresetsPerModel>& pedalPresets(int model)
{
    // Clamps instead of failing: model -1 reads as 0 and 9 as the last one. Callers that must
    // reject a wrong model have to check it themselves, as applyPedalPreset and
    // recognisedPedalPreset do.
    return pedalPresetTable[static_cast<size_t>(juce::jlimit(0, pedalModelCount - 1, model))];
}

// Param::count doubles as "no parameter", so callers must compare with it before reading or
// writing the result.
Param presetCharacterParam(int section) noexcept
{
    return section >= 0 && section < effectSectionCount ? characterParams[static_cast<size_t>(section)]
                                                        : Param::count;
}

// The match is exact, including case, and the name must not be null. An unknown section has no
// presets and so also gives -1, which applyEffectPreset accepts and ignores.
int effectPresetIndex(int section, const char* name)
{
    const auto& presets = effectPresets(section);
    for (size_t k = 0; k < presets.size(); ++k)
        if (std::strcmp(presets[k].name, name) == 0)
            return static_cast<int>(k);
    return -1;
}

// The order matters: defaults first, then the switch, the preset's own values and the character.
// Without the first step, rows the new preset does not list would keep what an earlier one left:
// after "Warm plate" the damping of 55 would stay on under "Small studio", which does not mention
// damping.
void applyEffectPreset(PresetTarget& target, int section, int index)
{
    const auto& presets = effectPresets(section);
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;
    const auto& preset = presets[static_cast<size_t>(index)];

    for (const auto& row : effectParameterTable)
        if (row.group == section)
            target.setParameter(row.param, row.defaultValue);
    // The section number is known to be valid here, since an unknown section has an empty list and
    // no index gets past the check above.
    target.setParameter(effectSwitchParams[static_cast<size_t>(section)], 1.0f);
    for (const auto& value : preset.values)
        target.setParameter(value.param, value.value);
    // Sections without a character keep their preset's -1 out of the parameters this way.
    if (const auto character = presetCharacterParam(section); character != Param::count)
        target.setParameter(character, static_cast<float>(preset.character));
}

void applyPedalPreset(PresetTarget& target, int model, int index)
{
    // Checked before the lookup because pedalPresets clamps the model: model 7 would otherwise
    // bring the knobs of the last pedal together with a model number that does not exist.
    if (model < 0 || model >= pedalModelCount || index < 0 || index >= pedalPresetsPerModel)
        return;
    const auto& preset = pedalPresets(model)[static_cast<size_t>(index)];
    target.setParameter(Param::pedalModel, static_cast<float>(model));
    target.setParameter(Param::pedalDrive, preset.drive);
    target.setParameter(Param::pedalTone, preset.tone);
    target.setParameter(Param::pedalLevel, preset.level);
    target.setParameter(Param::pedalMix, preset.mix);
    target.setParameter(Param::pedalEnabled, 1.0f);
}

// The order of the result is a contract: rows in table order, then the switch, then the character
// if there is one. recognisedEffectPreset compares position by position, so a snapshot and the
// current values must both come from here and for the same section. An unknown section gives an
// empty list.
std::vector<float> effectSectionValues(int section, const ParameterValues& values)
{
    std::vector<float> result;
    if (section < 0 || section >= effectSectionCount)
        return result;
    for (const auto& row : effectParameterTable)
        if (row.group == section)
            result.push_back(values.get(row.param));
    result.push_back(values.get(effectSwitchParams[static_cast<size_t>(section)]));
    if (const auto character = presetCharacterParam(section); character != Param::count)
        result.push_back(values.get(character));
    return result;
}

// Nothing is stored about past changes, so a knob turned away and back to its value brings the
// preset's name back. The section is not compared; the caller has to pass values of the snapshot's
// own section. A snapshot shorter than the current values counts as no match.
int recognisedEffectPreset(const EffectPresetSnapshot& snapshot, const std::vector<float>& currentValues)
{
    if (snapshot.presetIndex < 0 || snapshot.values.size() < currentValues.size())
        return -1;
    for (size_t i = 0; i < currentValues.size(); ++i)
        if (std::abs(currentValues[i] - snapshot.values[i]) > effectRecognitionTolerance)
            return -1;
    return snapshot.presetIndex;
}

// Needs no snapshot, because a pedal preset fixes all four knobs. With model 0, knobs at 24, 46,
// -4 and 100 give preset 0; a drive of 24.005 still does, 24.5 gives -1.
int recognisedPedalPreset(bool pedalEnabled, int model, float drive, float tone, float level, float mix)
{
    if (!pedalEnabled || model < 0 || model >= pedalModelCount)
        return -1;
    int match = -1;
    const auto near = [](float a, float b) { return std::abs(a - b) < pedalRecognitionTolerance; };
    const auto& presets = pedalPresets(model);
    // Runs to the end without stopping at a match, which is why the last of several matching
    // presets wins.
    for (size_t k = 0; k < presets.size(); ++k)
        if (near(presets[k].drive, drive) && near(presets[k].tone, tone) && near(presets[k].level, level) &&
            near(presets[k].mix, mix))
            match = static_cast<int>(k);
    return match;
}

} // namespace rasmet
