#pragma once

#include "presets/PresetTarget.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// The 27 factory sounds: whole-instrument settings (guitar, amplifier, effects and a few playing
// controls) written as parameters. Tuning, chord, tempo and the other playing choices stay as the
// user set them.

inline constexpr int factorySoundCount = 27;

// Names of the factory sounds, in menu order; the index is the sound's number.
juce::StringArray factorySoundNames();

// Guitar family of a sound (0 archtop .. 4 SG Lead), or -1 for an unknown number.
int factorySoundFamily(int sound) noexcept;

// Resets the instrument's sound to the shared starting point, then writes the sound's own changes.
// Does nothing for a number outside 0..26.
void applyFactorySound(PresetTarget& target, int sound);

} // namespace rasmet
