#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The text a dial of the instrument view shows for a parameter's value, in the parameter's units.
juce::String dialValueText(const juce::String& parameterId, double value);

} // namespace rasmet
