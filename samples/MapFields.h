#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// Reading the JSON map files of the optional banks: size-limited, and each field checked for its
// type, so a missing or mistyped field never turns into a silent zero.
inline constexpr juce::int64 maxMapFileBytes = juce::int64(4) * 1024 * 1024;

// The parsed document, or a void var when the file is missing, not a regular file, too large, or
// not JSON that passes the guard (nesting, number length, nothing after the closing bracket).
juce::var parseMapFile(const juce::File& file);
juce::var parseMapText(const juce::String& text);

// An integer-typed field.
bool readInt(const juce::var& object, const juce::Identifier& key, int& out);
// Any finite or non-finite number; callers check the range.
bool readNumber(const juce::var& object, const juce::Identifier& key, double& out);
bool readString(const juce::var& object, const juce::Identifier& key, juce::String& out);

} // namespace rasmet
