#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::render
{

// The whole program after start-up: reads the command line, builds the instrument, renders or
// reports, and returns the exit code (0 success, 1 a failed render, 2 a bad command line).
int runRenderCommand(const juce::StringArray& arguments);

} // namespace rasmet::render
