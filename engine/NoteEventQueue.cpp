/*
 * Inserts an event by shifting later ones back from the end, and removes the first by shifting the
 * rest forward, so the next event due stays at index 0.
 */
#include "engine/NoteEventQueue.h"

namespace rasmet
{

bool NoteEventQueue::push(const NoteEvent& event) noexcept
{
    if (count >= engineConfig::queueCapacity)
        return false;
    int slot = count;
    // With times 10, 20 and 30 queued, a new 20 lands in slot 2.
    while (slot > 0 && events[static_cast<std::size_t>(slot - 1)].time > event.time)
    {
        events[static_cast<std::size_t>(slot)] = events[static_cast<std::size_t>(slot - 1)];
        --slot;
    }
    events[static_cast<std::size_t>(slot)] = event;
    ++count;
    return true;
}

void NoteEventQueue::popFront() noexcept
{
    for (int i = 1; i < count; ++i)
        events[static_cast<std::size_t>(i - 1)] = events[static_cast<std::size_t>(i)];
    if (count > 0)
        --count;
}

} // namespace rasmet
