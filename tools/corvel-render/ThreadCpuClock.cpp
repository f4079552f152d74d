/*
 * Reads the operating system's CPU clock for the calling thread and returns its time in seconds,
 * or 0.0 when the clock cannot be read.
 */
#include "corvel-render/ThreadCpuClock.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <time.h>
#endif

namespace rasmet::render
{

double threadCpuSeconds()
{
#if JUCE_WINDOWS
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;
    const auto ticks = [](const FILETIME& t)
    { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // Kernel and user time are summed in ticks of 100 ns: 25,000,000 ticks give 2.5 seconds.
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1.0e-7;
#else
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
#endif
}

} // namespace rasmet::render
