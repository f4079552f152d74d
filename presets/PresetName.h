#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

inline constexpr int maximumPresetNameLength = 48;

// A preset name is also a file name on every platform the module runs on: 1 to 48 characters,
// no surrounding white space, no trailing dot, no control or path characters, and not one of the
// device names Windows reserves (with or without an extension).
bool isValidPresetName(const juce::String& name);

} // namespace rasmet
