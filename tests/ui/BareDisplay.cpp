#include "BareDisplay.h"

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

namespace rasmet::test
{

void prepareBareDisplay()
{
#if JUCE_LINUX
    // A window manager creates these atoms; a virtual display without one has none, and the
    // framework sets window properties with them unchecked. This connection stays open for the
    // life of the process so that the server keeps them.
    static ::Display* const keeper = [] { return XOpenDisplay(nullptr); }();
    if (keeper == nullptr)
        return;
    for (const char* name :
         {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
          "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"})
        XInternAtom(keeper, name, False);
    XFlush(keeper);
#endif
}

} // namespace rasmet::test
