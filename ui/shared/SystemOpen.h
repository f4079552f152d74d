#pragma once

#include <juce_core/juce_core.h>

namespace halvern
{

// Hands a web address to the system's browser, or a folder to its file browser. Nothing passes
// through a command shell, so no character of the address or path is ever interpreted.

// Only absolute https addresses made of plain URL characters are opened; others return false.
bool openInBrowser(const juce::String& address);

// False when the folder does not exist or the file browser could not be started.
bool openInFileBrowser(const juce::File& folder);

} // namespace halvern
