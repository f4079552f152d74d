#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The file-name and path rules of Windows, as plain text checks: usable, and testable, on every
// system. Any thread.

// "CON", "PRN", "AUX", "NUL", "COM1".."COM9", "LPT1".."LPT9", in any letter case, with or without an
// extension: Windows opens the device instead of a file of that name.
bool isWindowsDeviceName(const juce::String& fileName);

// Why Windows would refuse the path, or write it somewhere else than it says, as one sentence; empty
// when it is a plain path. Refused: more than 260 characters, network (UNC) and device paths,
// drive-relative paths ("C:notes.wav"), and file or folder names that are device names, hold one of
// <>:"|?* or a control character, or end with a dot or a space.
juce::String windowsPathProblem(const juce::String& path);

// windowsPathProblem on Windows; empty on other systems, whose paths those rules do not bind.
juce::String pathProblemOnThisSystem(const juce::String& path);

} // namespace rasmet
