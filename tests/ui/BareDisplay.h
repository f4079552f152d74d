#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// Lets the framework open windows (dialogs, message boxes, menus) on a virtual display that runs no
// window manager. Every test process of the editor's tests does this once as it loads; calling it
// again does nothing.
void prepareBareDisplay();

} // namespace rasmet::test
