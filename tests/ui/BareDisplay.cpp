#include "BareDisplay.h"

#if JUCE_LINUX
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#endif

namespace rasmet::test
{
#if JUCE_LINUX
namespace
{
// A server without a window manager resets when its last client leaves, and drops the connections
// that arrive while it does: the previous test process has often only just gone. A connection
// opened during the reset fails, and the next one finds the server as new.
::Display* openDisplay()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return nullptr;
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (auto* display = XOpenDisplay(name))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}
} // namespace
#endif

void prepareBareDisplay()
{
#if JUCE_LINUX
    // A window manager creates these atoms; a bare display has none, and the framework sets window
    // properties with them unchecked (naming atom 0, an error that ends the process). Interned
    // here, on a connection that stays open for the life of the process so that the server never
    // resets and forgets them, they exist before the framework opens its own connection. It closes
    // at the very end of the process, where the leak check would count it otherwise.
    struct Keeper
    {
        ::Display* display = openDisplay();
        Keeper()
        {
            if (display != nullptr)
                for (const char* name :
                     {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                      "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                      "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                      "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS"})
                    XInternAtom(display, name, False);
        }
        ~Keeper()
        {
            if (display != nullptr)
                XCloseDisplay(display);
        }
    };
    static const Keeper keeper;
#endif
}

namespace
{
// As the process loads: the framework may open its connection in any test, before any fixture.
[[maybe_unused]] const bool preparedAtLoad = (prepareBareDisplay(), true);
} // namespace

} // namespace rasmet::test
