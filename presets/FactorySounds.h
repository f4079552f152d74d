#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// Names of the factory sounds, in menu order.
juce::StringArray factorySoundNames();

} // namespace rasmet
