#pragma once

#include "core/EditorEvent.h"

#include <juce_core/juce_core.h>

#include <array>

namespace rasmet
{

// Single-producer (message thread), single-consumer (audio thread) ring of editor events.
// 128 slots hold at most 127 pending events. Lock-free and allocation-free on both sides.
class EditorEventQueue
{
public:
    static constexpr int slotCount = 128;

    // Message thread. False when the ring is full.
    bool push(const EditorEvent& event) noexcept;

    // Audio thread: hands every pending event, in order, to the callback and completes the read.
    template <typename Callback>
    void drain(Callback&& callback)
    {
        const auto scope = fifo.read(fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            callback(slots[static_cast<size_t>(scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            callback(slots[static_cast<size_t>(scope.startIndex2 + i)]);
    }

    // Audio thread: drops every pending event unread.
    void discardAll() noexcept;

    int pending() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo{slotCount};
    std::array<EditorEvent, slotCount> slots{};
};

} // namespace rasmet
