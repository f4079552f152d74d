#pragma once

#include "common/EffectParameterTable.h"
#include "common/ParameterIds.h"
#include "common/ParameterValues.h"
#include "effects/PedalModels.h"
#include "presets/PresetTarget.h"

#include <array>
#include <vector>

namespace rasmet
{

// The studio sections' own presets and the pedal presets: constant tables, and how they are applied
// and recognised again by the panels.

// One effect row of a preset, named by its parameter.
struct EffectRowValue
{
    Param param;
    float value;
};

// Rows not listed take their defaults. `character` is the choice index of the section's character
// parameter (delay sync for Delay), or -1 for the sections that have none.
struct EffectPreset
{
    const char* name;
    std::vector<EffectRowValue> values;
    int character = -1;
};

inline constexpr int pedalPresetsPerModel = 4;

struct PedalPreset
{
    const char* name;
    float drive;
    float tone;
    float level;
    float mix;
};

// The presets of section 0..6; empty for any other section.
const std::vector<EffectPreset>& effectPresets(int section);

// The four presets of a pedal model; models outside 0..3 read as the nearest one.
const std::array<PedalPreset, pedalPresetsPerModel>& pedalPresets(int model);

// The character parameter of a section (drive type, modulation type, delay sync, reverb type), or
// Param::count when the section has none.
Param presetCharacterParam(int section) noexcept;

// Index of the named preset in a section, or -1.
int effectPresetIndex(int section, const char* name);

// Resets the section's rows, switches it on, then writes the preset's rows and character. Does
// nothing for an unknown section or preset.
void applyEffectPreset(PresetTarget& target, int section, int index);

// Selects the pedal model, writes its four knobs and switches the pedal on. Does nothing unless
// both numbers are in 0..3.
void applyPedalPreset(PresetTarget& target, int model, int index);

// What a panel remembers of a chosen section preset: the section's row values in row order, then
// its switch and its character, if any.
struct EffectPresetSnapshot
{
    int section = -1;
    int presetIndex = -1;
    std::vector<float> values;
};

std::vector<float> effectSectionValues(int section, const ParameterValues& values);

// The preset the panel still shows: the snapshot's, while no value moved by more than 0.001; -1
// ("Custom settings") once one has.
int recognisedEffectPreset(const EffectPresetSnapshot& snapshot, const std::vector<float>& currentValues);

// The pedal preset of `model` whose four knobs all lie within 0.01 of the given ones while the pedal
// is on (the last one when several do), or -1.
int recognisedPedalPreset(bool pedalEnabled, int model, float drive, float tone, float level, float mix);

} // namespace rasmet
