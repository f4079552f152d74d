#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// Lets the framework open windows (dialogs, message boxes) on a virtual display that runs no window
// manager. Call before the first window of the process opens.
void prepareBareDisplay();

} // namespace rasmet::test
