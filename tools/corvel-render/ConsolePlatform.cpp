#include "corvel-render/ConsolePlatform.h"

#include <csignal>
#include <cstdlib>

#if JUCE_WINDOWS
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rasmet::render
{
namespace
{
// A signal handler receives only the signal number, so it reaches the caller's flag through this
// pointer.
std::atomic<bool>* interruptFlag = nullptr;

extern "C" void onInterruptSignal(int);
extern "C" void onInterruptSignal(int)
{
    if (interruptFlag != nullptr)
        interruptFlag->store(true);
}
} // namespace

bool isTerminal(std::FILE* stream)
{
#if JUCE_WINDOWS
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

bool setEnvironmentVariable(const char* name, const char* value)
{
#if JUCE_WINDOWS
    return _putenv_s(name, value) == 0;
#else
    // The last argument makes setenv replace a value that is already set, as _putenv_s does.
    return setenv(name, value, 1) == 0;
#endif
}

void raiseOnInterrupt(std::atomic<bool>& flag)
{
    // Set before the handlers are installed, so the first signal already finds the flag. The flag
    // must live as long as signals can arrive.
    interruptFlag = &flag;
#if JUCE_WINDOWS
    // Windows resets the handler before calling it, so a second Ctrl+C kills.
    std::signal(SIGINT, onInterruptSignal);
    std::signal(SIGTERM, onInterruptSignal);
#else
    struct sigaction action
    {
    };
    action.sa_handler = onInterruptSignal;
    // Without SA_RESTART, a blocking system call may return early with EINTR when the signal
    // comes.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
#endif
}

} // namespace rasmet::render
