#pragma once

#include "rhythm/PatternRecord.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

// A user pattern file: UTF-8 text, a first line "halvern-corvel-pattern 1", then one "key: value"
// line each for name, style, grid, bars, swing and steps (name and steps required, the others
// default to "User", 1/8, 1 and 0). At most 8 KiB. Any thread; pure functions of their input.
inline constexpr int maximumPatternFileBytes = 8 * 1024;
inline constexpr const char* patternFileExtension = ".hcpattern";

struct PatternFileResult
{
    PatternRecord pattern;
    juce::String error; // one sentence naming the first fault; empty when the file was read

    bool ok() const noexcept { return error.isEmpty(); }
};

// Reads the file's bytes field by field; nothing of a faulty file is taken.
PatternFileResult readPatternFile(const void* data, size_t size);

juce::String writePatternFile(const PatternRecord& pattern);

// A pattern name or style: 1 to 64 printable characters without surrounding spaces.
bool isValidPatternLabel(const juce::String& text);

} // namespace rasmet
