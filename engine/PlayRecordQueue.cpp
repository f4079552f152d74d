/*
 * Passes records through a ring with two running counters: push alone advances writeIndex, pop
 * alone advances readIndex, and the mask turns either into a slot.
 */
#include "engine/PlayRecordQueue.h"

namespace rasmet
{
namespace
{
std::size_t powerOfTwoAtLeast(std::size_t n) noexcept
{
    std::size_t size = 2;
    while (size < n)
        size <<= 1;
    return size;
}
} // namespace

PlayRecordQueue::PlayRecordQueue(std::size_t capacity)
{
    const auto size = powerOfTwoAtLeast(capacity);
    slots = std::make_unique<PlayRecord[]>(size);
    mask = size - 1;
}

bool PlayRecordQueue::push(const PlayRecord& record) noexcept
{
    const auto write = writeIndex.load(std::memory_order_relaxed);
    // The unsigned difference is the number of records waiting, even after a counter wraps. With 8
    // slots the mask is 7, so 8 waiting means full.
    if (write - readIndex.load(std::memory_order_acquire) > mask)
    {
        drops.fetch_add(1, std::memory_order_relaxed);
        if (record.kind == PlayRecord::Kind::start)
            startDrops.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    slots[write & mask] = record;
    // Stored after the slot is written, so a reader that sees the new index also sees the whole
    // record.
    writeIndex.store(write + 1, std::memory_order_release);
    return true;
}

bool PlayRecordQueue::pop(PlayRecord& record) noexcept
{
    const auto read = readIndex.load(std::memory_order_relaxed);
    if (read == writeIndex.load(std::memory_order_acquire))
        return false;
    record = slots[read & mask];
    readIndex.store(read + 1, std::memory_order_release);
    return true;
}

} // namespace rasmet
