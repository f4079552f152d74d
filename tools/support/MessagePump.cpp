#include "tools/support/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own message-loop step (the modal loop that would expose it is disabled here).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace rasmet
{

bool pumpMessagesUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // Past the time, what was already queued is still delivered: on a busy machine this thread may
    // not run at all before the time is up. The bound keeps a queue that never empties from holding
    // the caller for ever.
    constexpr int lateMessages = 1000;
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    int late = 0;
    while (!condition())
    {
        const bool delivered = juce::dispatchNextMessageOnSystemQueue(true);
        if (juce::Time::getMillisecondCounter() > end && (!delivered || ++late > lateMessages))
            return condition();
        if (!delivered)
            juce::Thread::sleep(1);
    }
    return true;
}

} // namespace rasmet
