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
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}

} // namespace rasmet
