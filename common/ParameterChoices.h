#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace rasmet
{

// The values of the choice parameters and the texts hosts show for them, in choice order: the one
// list that the parameter layout, the engines and the presets share.

enum class MidiMode : int
{
    notes,
    chordKeys
};
inline constexpr std::array<const char*, 2> midiModeNames{"Notes", "Chord keys"};

enum class StrokeKind : int
{
    strumDown,
    strumUp,
    pickChord
};
inline constexpr std::array<const char*, 3> strokeNames{"Strum down", "Strum up", "Pick chord"};

// The studio sections' characters: the drive curve, the modulation type and the reverb space.
enum class DriveCharacter : int
{
    warmSaturation,
    overdrive,
    fuzz
};
inline constexpr std::array<const char*, 3> driveCharacterNames{"Warm saturation", "Overdrive", "Fuzz"};

enum class ModCharacter : int
{
    chorus,
    flanger,
    phaser
};
inline constexpr std::array<const char*, 3> modCharacterNames{"Chorus", "Flanger", "Phaser"};

enum class ReverbCharacter : int
{
    room,
    hall,
    plate
};
inline constexpr std::array<const char*, 3> reverbCharacterNames{"Room", "Hall", "Plate"};

enum class DelaySync : int
{
    freeTime,
    sixteenth,
    eighth,
    dottedEighth,
    quarter,
    dottedQuarter,
    half
};
inline constexpr std::array<const char*, 7> delaySyncNames{"Free time", "1/16",       "1/8", "1/8 dotted",
                                                           "1/4",       "1/4 dotted", "1/2"};

inline constexpr std::array<const char*, 4> ampTypeNames{"Direct / DI", "Clean", "Crunch", "Lead"};

inline constexpr std::array<const char*, 4> pickingPatternNames{"Ascending", "Descending", "Up and down",
                                                                "Random"};
inline constexpr std::array<const char*, 4> pickingRateNames{"1/4", "1/8", "1/16", "1/8 triplet"};

// The five guitars by family index. The guitarModel choice holds the first two; the other three
// are chosen by their own switches.
inline constexpr int guitarFamilyCount = 5;
inline constexpr std::array<const char*, guitarFamilyCount> guitarFamilyNames{
    "Archtop / Shinyguitar", "Humbucker / Emily", "S-style / Tex-Mex", "T-style / FlameStudios",
    "SG Lead / EG-IPT"};
inline constexpr int guitarModelChoiceCount = 2;

inline constexpr std::array<const char*, 2> tStylePickupNames{"Bridge", "Neck"};
inline constexpr std::array<const char*, 2> tStyleArticulationNames{"Sustain", "Recorded mute"};
// The editor's narrow combo names the recorded mute by its short name.
inline constexpr std::array<const char*, 2> tStyleArticulationShortNames{"Sustain", "Muted"};
inline constexpr std::array<const char*, 4> leadArticulationNames{"Picked", "Slide", "Legato",
                                                                  "Natural harmonic"};

// The rhythm player's step grid: a pattern's cell length.
enum class RhythmGrid : int
{
    quarter,
    eighth,
    sixteenth,
    eighthTriplet,
    sixteenthTriplet
};
inline constexpr std::array<const char*, 5> rhythmGridNames{"1/4", "1/8", "1/16", "1/8 triplet",
                                                            "1/16 triplet"};

// When a chord played on the keys reaches the rhythm player.
enum class RhythmChordChange : int
{
    nextStep,
    atOnce
};
inline constexpr std::array<const char*, 2> rhythmChordChangeNames{"Next step", "At once"};

inline constexpr int pedalModelCount = 4;
inline constexpr std::array<const char*, pedalModelCount> pedalModelNames{
    "808 Overdrive / TS808", "DS Distortion / DS-1", "Rodent / RAT", "Pi Fuzz / Big Muff"};

// The highest choice index of a list, for clamping values that arrive from outside.
template <size_t count>
constexpr int lastChoiceIndex(const std::array<const char*, count>&) noexcept
{
    return static_cast<int>(count) - 1;
}

// The choice index of a value, as parameters and presets store it.
template <typename Choice>
constexpr int choiceIndex(Choice choice) noexcept
{
    return static_cast<int>(choice);
}

template <size_t count>
juce::StringArray choiceTexts(const std::array<const char*, count>& names, size_t first = 0,
                              size_t end = count)
{
    juce::StringArray texts;
    for (size_t i = first; i < end && i < count; ++i)
        texts.add(names[i]);
    return texts;
}

} // namespace rasmet
