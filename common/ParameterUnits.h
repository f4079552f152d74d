#pragma once

#include "common/ParameterIds.h"
#include "common/ValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace rasmet
{

// The unit a host shows a float parameter in: the effect table's code for its rows, the editor's
// dial units for the instrument's own parameters.
ValueUnit hostValueUnit(Param p);

// Text to and from value for a float parameter as hosts show it; automation values are untouched.
juce::AudioParameterFloatAttributes hostTextAttributes(Param p, float defaultValue);

} // namespace rasmet
