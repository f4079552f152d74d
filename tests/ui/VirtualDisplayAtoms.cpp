// Without a window manager (a bare virtual display under test) the X server lacks the window
// manager's atoms, and the framework then sends requests naming atom 0, which end the process.
// Interning them before the framework opens its own connection makes windows usable in tests;
// the connection stays open for the life of the process so that the server does not reset and
// forget them, and is closed at its very end (the leak check would count it otherwise).

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>

namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return;
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;
        using OpenDisplay = void* (*)(const char*);
        using InternAtom = unsigned long (*)(void*, const char*, int);
        auto* open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        auto* intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
        close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
        if (open == nullptr || intern == nullptr || close == nullptr)
            return;
        connection = open(display);
        if (connection == nullptr)
            return;
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE",
                                 "WM_STATE", "_NET_WM_PING", "_NET_WM_WINDOW_TYPE",
                                 "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
                                 "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
                                 "_NET_WORKAREA", "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS"})
            intern(connection, name, 0);
    }

    ~WindowManagerAtoms()
    {
        if (connection != nullptr)
            close(connection);
    }

    using CloseDisplay = int (*)(void*);
    CloseDisplay close = nullptr;
    void* connection = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
#endif
