/*
 * Takes the process mutex, then the system-wide lock, within one time budget. Two flags record
 * what is held, so exit can follow a partial enter, or run twice.
 */
#include "presets/PresetFolderLock.h"

#include <chrono>
#include <mutex>

namespace rasmet
{
namespace
{
std::timed_mutex& processWideSaveMutex()
{
    static std::timed_mutex mutex;
    return mutex;
}
} // namespace

juce::String PresetFolderLock::lockName(const juce::String& productName, const juce::File& folder)
{
    // Unsigned arithmetic wraps on long paths. For "ab" the hash is 97 * 101 + 98 = 9895.
    juce::uint64 hash = 0;
    const auto path = folder.getFullPathName().toLowerCase();
    for (auto p = path.getCharPointer(); !p.isEmpty(); ++p)
        hash = hash * 101u + static_cast<juce::uint64>(*p);
    return productName + "-" + juce::String::toHexString(static_cast<juce::int64>(hash));
}

PresetFolderLock::PresetFolderLock(const juce::String& productName, const juce::File& folder)
    : systemLock(lockName(productName, folder))
{
}

PresetFolderLock::~PresetFolderLock()
{
    exit();
}

bool PresetFolderLock::enter(int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    holdsProcessLock = processWideSaveMutex().try_lock_for(std::chrono::milliseconds(timeoutMs));
    if (!holdsProcessLock)
        return false;
    const auto elapsed = static_cast<int>(juce::Time::getMillisecondCounter() - start);
    // After 500 of 2000 ms, 1500 remain. The floor of 0 matters: JUCE takes a negative timeout as
    // waiting forever.
    holdsSystemLock = systemLock.enter(juce::jmax(0, timeoutMs - elapsed));
    if (!holdsSystemLock)
        exit();
    return holdsSystemLock;
}

void PresetFolderLock::exit()
{
    if (holdsSystemLock)
        systemLock.exit();
    // A std::timed_mutex must be unlocked by the thread that locked it, so enter and exit belong
    // on one thread.
    if (holdsProcessLock)
        processWideSaveMutex().unlock();
    holdsSystemLock = holdsProcessLock = false;
}

} // namespace rasmet
