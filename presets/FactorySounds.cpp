/*
 * Defines the built-in sounds as short lists of changes on top of a common starting state, and
 * applies one to a target. applyFactorySound writes the starting state, chooses the guitar, resets
 * the effects and then performs the sound's steps in order, so a later step overrides an earlier
 * one. A step sets one parameter, applies a named effect or pedal preset, or chooses a performance
 * page. The position of a sound in the table is its public number, used for its name, its guitar
 * family and its selection.
 */
#include "presets/FactorySounds.h"

#include "common/EffectParameterTable.h"
#include "presets/EffectPresets.h"

#include <array>
#include <vector>

namespace rasmet
{
namespace
{
// Must follow the order of the blocks in the effect preset table, since these numbers index it.
enum Section : int
{
    toneSection = 0,
    compSection,
    driveSection,
    modSection,
    delaySection,
    reverbSection,
    outputSection
};

// Must follow the order of the models in the pedal preset table.
enum PedalModel : int
{
    ts808 = 0,
    ds1,
    rat,
    bigMuff
};

// One of a sound's own changes: a parameter, a section preset, a pedal preset or the page of the
// performance area the editor shows.
struct SoundStep
{
    enum Kind
    {
        parameter,
        effectPreset,
        pedalPreset,
        performancePage
    };

    Kind kind;
    Param param = Param::count;
    float value = 0.0f;
    // Its meaning depends on the kind: the section for an effect preset, the model for a pedal
    // preset, the page number for a performance page. Parameter steps leave it unused.
    int group = 0;
    // Set for effect and pedal presets, and looked up when the step is performed, so sounds do not
    // depend on the order of presets within a section or model.
    const char* presetName = nullptr;
};

SoundStep set(Param p, float value)
{
    // This helper and the three below fill SoundStep by position, so its fields cannot be
    // reordered without changing them too.
    return {SoundStep::parameter, p, value};
}

SoundStep effect(int section, const char* name)
{
    return {SoundStep::effectPreset, Param::count, 0.0f, section, name};
}

SoundStep pedal(int model, const char* name)
{
    return {SoundStep::pedalPreset, Param::count, 0.0f, model, name};
}

SoundStep page(int index)
{
    return {SoundStep::performancePage, Param::count, 0.0f, index};
}

// A sound's family is the number handed to selectGuitarFamily; its steps hold just what differs
// from the common start.
struct FactorySound
{
    const char* name;
    int family;
    std::vector<SoundStep> steps;
};

constexpr int noisesPage = 4;
constexpr int playingPage = 0;

// The shared part of the S-style sounds. It is laid over the starting state like any other steps,
// so the gain of 14 here replaces the 12 set there.
std::vector<SoundStep> sStyleBase()
{
    return {set(Param::ampGain, 14), set(Param::ampLevel, -5), set(Param::ampBass, 1),
            set(Param::ampTreble, 1), set(Param::reverb, 12)};
}

std::vector<SoundStep> tStyleBase()
{
    return {set(Param::tPickup, 0),   set(Param::tArticulation, 0), set(Param::ampGain, 10),
            set(Param::ampLevel, -4), set(Param::compress, 35),     set(Param::reverb, 8)};
}

// Appends the extra steps behind the base, so they win where both set the same parameter: "S-style
// Funk" gets reverb 12 from its base and then 5. The base is taken by value and can be extended
// freely.
std::vector<SoundStep> then(std::vector<SoundStep> base, std::initializer_list<SoundStep> more)
{
    base.insert(base.end(), more);
    return base;
}

// clang-format off
std::vector<FactorySound> buildFactorySounds()
{
    using P = Param;
    // New entries shift the numbers of those after them, and the total must agree with
    // factorySoundCount. Within a sound, an effect preset resets its whole section, so single
    // changes to that section have to follow it: "Ambient Corvel" takes delay 55 from "Ambient
    // repeats" and then lowers it to 40. An empty list, as in "Archtop Clean", is the starting
    // state itself.
    return {
        {"Archtop Clean", 0, {}},
        {"Direct Pickup", 0, {set(P::ampType, 0), set(P::compress, 0), set(P::reverb, 0), set(P::toneMix, 0)}},
        {"Warm Jazz", 0, {set(P::ampBass, 4), set(P::ampMid, 3), set(P::ampTreble, -8), set(P::ampGain, 9),
                          set(P::tone, 45)}},
        {"Indie Crunch", 0, {set(P::ampType, 2), set(P::ampGain, 23), set(P::ampLevel, -14),
                             set(P::microphone, 10), set(P::reverb, 12)}},
        {"Singing Lead", 0, {set(P::ampType, 3), set(P::ampGain, 32), set(P::ampLevel, -12),
                             effect(delaySection, "Tape echo"), effect(reverbSection, "Warm plate")}},
        {"Muted Funk", 0, {set(P::palm, 70), set(P::ampGain, 7), set(P::ampTreble, 4), set(P::strum, 28),
                           set(P::compress, 55), set(P::reverb, 5)}},
        {"Wide Chorus", 0, {effect(modSection, "Wide chorus"), set(P::ampGain, 16), set(P::microphone, 22)}},
        {"Ambient Corvel", 0, {effect(delaySection, "Ambient repeats"), effect(reverbSection, "Dream space"),
                               set(P::microphone, 30), set(P::delay, 40), set(P::reverb, 49),
                               set(P::ampLevel, 0)}},
        {"Humbucker Clean", 1, {set(P::ampGain, 8), set(P::ampLevel, -3), set(P::ampTreble, 2), set(P::reverb, 12)}},
        {"Humbucker Rock", 1, {set(P::ampType, 2), set(P::ampGain, 22), set(P::ampBass, -2), set(P::ampMid, 2),
                               set(P::ampTreble, 2), set(P::ampLevel, -14), set(P::reverb, 10)}},
        {"Humbucker Lead", 1, {set(P::ampType, 3), set(P::ampGain, 30), set(P::ampCabinet, 85),
                               set(P::ampLevel, -11), effect(delaySection, "Tape echo"),
                               effect(reverbSection, "Warm plate")}},
        {"Humbucker DI", 1, {set(P::ampType, 0), set(P::compress, 0), set(P::reverb, 0), set(P::toneMix, 0)}},
        {"S-style Clean", 2, sStyleBase()},
        {"S-style Funk", 2, then(sStyleBase(), {set(P::palm, 48), set(P::strum, 22), set(P::compress, 48),
                                               set(P::reverb, 5)})},
        {"S-style Blues", 2, then(sStyleBase(), {pedal(ts808, "Green Blues"), set(P::ampGain, 16),
                                                set(P::ampLevel, -12)})},
        {"S-style Glass", 2, then(sStyleBase(), {effect(modSection, "Wide chorus"), set(P::chorus, 22),
                                                set(P::ampTreble, 4), set(P::reverb, 22)})},
        {"T-style Twang", 3, tStyleBase()},
        {"T-style Neck", 3, then(tStyleBase(), {set(P::tPickup, 1), set(P::ampBass, 2), set(P::ampTreble, -2),
                                               set(P::reverb, 12)})},
        {"T-style Muted", 3, then(tStyleBase(), {set(P::tArticulation, 1), set(P::strum, 18),
                                                set(P::compress, 45), set(P::reverb, 4)})},
        {"T-style Blues", 3, then(tStyleBase(), {set(P::tPickup, 1), pedal(ts808, "Green Blues"),
                                                set(P::ampGain, 16), set(P::ampLevel, -11)})},
        {"T-style Crunch", 3, then(tStyleBase(), {pedal(rat, "Alternative Rock"), set(P::ampType, 2),
                                                 set(P::ampGain, 14), set(P::ampLevel, -14)})},
        {"T-style Slapback", 3, then(tStyleBase(), {set(P::delayTime, 110), set(P::feedback, 12),
                                                   set(P::delay, 14)})},
        {"Humbucker Session", 1, {set(P::ampGain, 10), set(P::ampLevel, -6), set(P::compress, 35),
                                  set(P::reverb, 7), set(P::human, 20), set(P::gestureLevel, 45),
                                  set(P::gestureKeys, 1), page(noisesPage)}},
        {"Archtop Percussion", 0, {set(P::microphone, 40), set(P::archtopGestureKeys, 1), set(P::reverb, 6),
                                   page(noisesPage)}},
        {"SG Slide Lead", 4, {set(P::midiMode, 0), set(P::leadArticulation, 1), set(P::ampLevel, -2),
                              set(P::ampGain, 9), set(P::reverb, 7), page(playingPage)}},
        {"SG Hammer & Pull", 4, {set(P::midiMode, 0), set(P::leadArticulation, 2), set(P::ampGain, 18),
                                 set(P::reverb, 7), page(playingPage)}},
        {"SG Glass Harmonics", 4, {set(P::midiMode, 0), set(P::leadArticulation, 3), set(P::ampLevel, 1),
                                   set(P::ampGain, 9), set(P::reverb, 18), page(playingPage)}},
    };
}
// clang-format on

const std::vector<FactorySound>& factorySounds()
{
    // Built once on first use; references to its sounds stay valid for the rest of the program.
    static const auto sounds = buildFactorySounds();
    // The range checks below use factorySoundCount and not the table's size, so a mismatch would
    // let an index past the end or hide the last sounds. Debug builds stop here if the two differ.
    jassert(static_cast<int>(sounds.size()) == factorySoundCount);
    return sounds;
}

// Gives -1 for an unknown name, which applyPedalPreset ignores.
int pedalPresetIndex(int model, const char* name)
{
    const auto& presets = pedalPresets(model);
    for (size_t k = 0; k < presets.size(); ++k)
        if (juce::String(presets[k].name) == name)
            return static_cast<int>(k);
    return -1;
}

struct ParameterValue
{
    Param param;
    float value;
};

// Where every sound starts before the guitar is chosen: pedal and gestures off.
constexpr std::array<ParameterValue, 5> sharedStart{{{Param::pedalEnabled, 0.0f},
                                                     {Param::gestureKeys, 0.0f},
                                                     {Param::archtopGestureKeys, 0.0f},
                                                     {Param::gestureLevel, 50.0f},
                                                     {Param::leadArticulation, 0.0f}}};

// The playing controls and the clean amplifier every sound builds on.
constexpr std::array<ParameterValue, 15> playingAndAmpStart{{{Param::arp, 0.0f},
                                                             {Param::palm, 0.0f},
                                                             {Param::human, 30.0f},
                                                             {Param::strum, 70.0f},
                                                             {Param::release, 180.0f},
                                                             {Param::ring, 0.0f},
                                                             {Param::ampBass, 0.0f},
                                                             {Param::ampMid, 0.0f},
                                                             {Param::ampTreble, 0.0f},
                                                             {Param::microphone, 0.0f},
                                                             {Param::ampType, 1.0f},
                                                             {Param::ampGain, 12.0f},
                                                             {Param::ampCabinet, 75.0f},
                                                             {Param::ampLevel, -6.0f},
                                                             {Param::releaseNoise, 18.0f}}};

// Writes in array order and takes an array of whatever length, so the start tables can differ in
// size.
template <size_t n>
void write(PresetTarget& target, const std::array<ParameterValue, n>& values)
{
    for (const auto& v : values)
        target.setParameter(v.param, v.value);
}

// Sets all effect rows to their defaults, turns every section on and selects the first choice of
// the four character parameters. As the sections are on, a sound that wants one out of the way
// lowers its amount: "Direct Pickup" sets compress, reverb and toneMix to 0.
void resetEffects(PresetTarget& target)
{
    for (const auto& row : effectParameterTable)
        target.setParameter(row.param, row.defaultValue);
    for (const auto sectionSwitch : effectSwitchParams)
        target.setParameter(sectionSwitch, 1.0f);
    for (const auto character : {Param::driveType, Param::modType, Param::reverbType, Param::delaySync})
        target.setParameter(character, 0.0f);
}

// Preset names become indices only here. A name that is not in its table becomes -1 and the step
// then changes nothing, so a misspelt name shows up as a section or pedal left in its earlier
// state.
void perform(PresetTarget& target, const SoundStep& step)
{
    switch (step.kind)
    {
    case SoundStep::parameter:
        target.setParameter(step.param, step.value);
        break;
    case SoundStep::effectPreset:
        applyEffectPreset(target, step.group, effectPresetIndex(step.group, step.presetName));
        break;
    case SoundStep::pedalPreset:
        applyPedalPreset(target, step.group, pedalPresetIndex(step.group, step.presetName));
        break;
    case SoundStep::performancePage:
        target.setPerformancePage(step.group);
        break;
    }
}
} // namespace

// Keeps the table's order, so a name's position in the list is the number applyFactorySound
// expects.
juce::StringArray factorySoundNames()
{
    juce::StringArray names;
    for (const auto& sound : factorySounds())
        names.add(sound.name);
    return names;
}

// Gives -1 for a number outside the table, which differs from family 0, a real one.
int factorySoundFamily(int sound) noexcept
{
    if (sound < 0 || sound >= factorySoundCount)
        return -1;
    return factorySounds()[static_cast<size_t>(sound)].family;
}

// Every sound passes through the same full sequence, so the values it writes do not depend on
// which sound was active before. A number outside the table leaves the target untouched.
void applyFactorySound(PresetTarget& target, int sound)
{
    if (sound < 0 || sound >= factorySoundCount)
        return;
    const auto& chosen = factorySounds()[static_cast<size_t>(sound)];

    target.selectFactorySound(sound);
    target.setLegacyDynamics(false);
    write(target, sharedStart);
    target.selectGuitarFamily(chosen.family);
    // The effect reset and the amplifier start come after the guitar choice, so they have the last
    // word on the parameters they write.
    resetEffects(target);
    write(target, playingAndAmpStart);
    // Has to come after all the starting values, or those would wipe out the sound's own. For
    // "Warm Jazz" the gain goes from 12 to 9 and the bass from 0 to 4.
    for (const auto& step : chosen.steps)
        perform(target, step);
    // Written last, so each sound ends with output at 0 whatever the reset or a step put there.
    target.setParameter(Param::output, 0.0f);
}

} // namespace rasmet
