#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// How many threads the process runs now, or -1 where the platform does not say (Linux lists them
// in /proc/self/task).
inline int processThreadCount()
{
#if JUCE_LINUX
    return juce::File("/proc/self/task").getNumberOfChildFiles(juce::File::findDirectories);
#else
    return -1;
#endif
}

} // namespace rasmet::test
