#pragma once

#include "engine/EngineConfig.h"
#include "engine/NoteEvent.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// The pending notes, sorted by time; an event goes behind queued ones of the same time. A fixed
// array: when it is full, new events are dropped. Audio thread only.
class NoteEventQueue
{
public:
    // False when the queue was full and the event was dropped.
    bool push(const NoteEvent& event) noexcept;

    bool empty() const noexcept { return count == 0; }
    int size() const noexcept { return count; }
    const NoteEvent& front() const noexcept { return events[0]; }
    const NoteEvent& operator[](int index) const noexcept { return events[static_cast<std::size_t>(index)]; }
    void popFront() noexcept;
    void clear() noexcept { count = 0; }

    // Removes every event the predicate selects, keeping the order of the rest.
    template <typename Predicate>
    void removeIf(Predicate&& shouldRemove) noexcept
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (!shouldRemove(events[static_cast<std::size_t>(i)]))
                events[static_cast<std::size_t>(kept++)] = events[static_cast<std::size_t>(i)];
        count = kept;
    }

    // Changes events in place; the change must keep their times.
    template <typename Change>
    void forEach(Change&& change) noexcept
    {
        for (int i = 0; i < count; ++i)
            change(events[static_cast<std::size_t>(i)]);
    }

private:
    std::array<NoteEvent, engineConfig::queueCapacity> events{};
    int count = 0;
};

} // namespace rasmet
