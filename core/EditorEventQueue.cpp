/*
 * Adds single editor events to the ring or empties it unread; the scoped FIFO handles commit each
 * move when they are destroyed.
 */
#include "core/EditorEventQueue.h"

namespace rasmet
{

bool EditorEventQueue::push(const EditorEvent& event) noexcept
{
    const auto scope = fifo.write(1);
    if (scope.blockSize1 > 0)
        slots[static_cast<size_t>(scope.startIndex1)] = event;
    else if (scope.blockSize2 > 0)
        slots[static_cast<size_t>(scope.startIndex2)] = event;
    else
        return false;
    return true;
}

void EditorEventQueue::discardAll() noexcept
{
    // Claiming everything ready and letting the scope end advances the read position; the slots
    // themselves keep their old contents.
    const auto scope = fifo.read(fifo.getNumReady());
    juce::ignoreUnused(scope);
}

} // namespace rasmet
