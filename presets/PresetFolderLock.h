#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace rasmet
{

// Serialises writers of one preset folder across every instance of the module: a system-wide
// named lock (a named mutex on Windows, a locked file on Linux and macOS) whose name every
// instance derives the same way from the folder. The POSIX file lock does not exclude threads of
// one process, so a process-wide mutex is taken first.
class PresetFolderLock
{
public:
    static constexpr int defaultTimeoutMs = 2000;

    PresetFolderLock(const juce::String& productName, const juce::File& folder);
    ~PresetFolderLock();

    // Waits at most `timeoutMs` in all; false when the lock was not obtained.
    bool enter(int timeoutMs = defaultTimeoutMs);
    void exit();

    // productName + "-" + the hexadecimal 64-bit hash (× 101 + code point) of the lower-cased path.
    static juce::String lockName(const juce::String& productName, const juce::File& folder);

private:
    juce::InterProcessLock systemLock;
    bool holdsProcessLock = false;
    bool holdsSystemLock = false;

    JUCE_DECLARE_NON_COPYABLE(PresetFolderLock)
};

} // namespace rasmet
