#pragma once

#include "corvel-render/SoundOptions.h"

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// Checks every `--set` against the processor's parameters (ID known, value in range and on the
// parameter's grid; choices also by their text, switches also as on/off) and, only when all pass,
// sets them in order as the editor does. Returns an error text, empty on success.
juce::String applyAssignments(CorvelProcessor& processor,
                              const std::vector<ParameterAssignment>& assignments);

// Factory sound by name (letter case ignored) or index; -1 with `error` set when there is none.
int resolveSoundIndex(const juce::String& text, const juce::StringArray& names, juce::String& error);

} // namespace rasmet::render
