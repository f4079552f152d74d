#pragma once

#include "engine/PlayRecord.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace rasmet
{

// A single-producer single-consumer ring of play records between the audio thread (which pushes)
// and one reader thread (which pops). Built with its capacity on the reader's side; push never
// allocates, locks or waits: on a full ring the record is dropped and counted.
class PlayRecordQueue
{
public:
    // Capacity is rounded up to a power of two, at least 2.
    explicit PlayRecordQueue(std::size_t capacity);

    // Audio thread. False when the ring was full and the record was dropped.
    bool push(const PlayRecord& record) noexcept;

    // Reader thread. False when the ring is empty.
    bool pop(PlayRecord& record) noexcept;

    std::uint64_t dropped() const noexcept { return drops.load(std::memory_order_relaxed); }
    // Dropped records that started a voice: the notes a reader lost.
    std::uint64_t droppedStarts() const noexcept { return startDrops.load(std::memory_order_relaxed); }
    std::size_t capacity() const noexcept { return mask + 1; }

private:
    std::unique_ptr<PlayRecord[]> slots;
    std::size_t mask = 0;
    std::atomic<std::size_t> writeIndex{0};
    std::atomic<std::size_t> readIndex{0};
    std::atomic<std::uint64_t> drops{0};
    std::atomic<std::uint64_t> startDrops{0};
};

} // namespace rasmet
