/*
 * Hands out one library from a static weak reference, which by itself never keeps the library
 * alive.
 */
#include "core/SharedSampleLibrary.h"

#include "samples/SampleLibrary.h"

#include <juce_core/juce_core.h>

namespace rasmet
{

std::shared_ptr<SampleLibrary> acquireSharedSampleLibrary()
{
    static juce::SpinLock lock;
    static std::weak_ptr<SampleLibrary> shared;

    // Held through creation, so simultaneous first callers cannot build two libraries.
    const juce::SpinLock::ScopedLockType scope(lock);
    if (auto existing = shared.lock())
        return existing;
    auto created = std::make_shared<SampleLibrary>();
    shared = created;
    return created;
}

} // namespace rasmet
