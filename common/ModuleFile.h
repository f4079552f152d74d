#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The file of the module this code is linked into: the plug-in's own DLL or shared object inside
// its bundle, or the program's executable. Any thread.
juce::File ownModuleFile();

} // namespace rasmet
