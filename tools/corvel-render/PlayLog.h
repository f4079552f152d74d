#pragma once

#include "engine/PlayRecordQueue.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace rasmet
{
class CorvelProcessor;
}

namespace rasmet::render
{

// What the engine plays during an offline render: attaches a record queue to the processor for its
// lifetime and moves the records out after every block, on the render thread.
class PlayLog
{
public:
    // Far more records than a block of the largest size can start and end.
    static constexpr std::size_t defaultCapacity = 16384;

    explicit PlayLog(CorvelProcessor& processor, std::size_t capacity = defaultCapacity);
    ~PlayLog();

    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    void drain();
    const std::vector<PlayRecord>& records() const noexcept { return collected; }
    std::uint64_t dropped() const noexcept { return queue.dropped(); }
    // Why the records cannot be used: what was dropped; empty when nothing was.
    juce::String droppedError() const;

private:
    CorvelProcessor& processor;
    PlayRecordQueue queue;
    std::vector<PlayRecord> collected;
};

} // namespace rasmet::render
