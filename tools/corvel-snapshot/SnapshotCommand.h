#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::snapshot
{

// The whole program after start-up: reads the command line, builds the instrument and its editor,
// waits for the sample library and one tick of the view, and writes the picture. Returns the exit
// code (0 success, 1 a failure, 2 a bad command line).
int runSnapshotCommand(const juce::StringArray& arguments);

} // namespace rasmet::snapshot
