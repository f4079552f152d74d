#pragma once

#include <array>
#include <atomic>

namespace rasmet
{

// Hands the latest of a plain record from one writer thread to the audio thread: a triple buffer.
// The writer fills its own slot and swaps it with the shared one; the reader swaps the shared one
// in when it is newer. Neither side waits, locks or allocates; writers on several threads must take
// a lock of their own around `write`.
template <typename Record>
class LatestRecord
{
public:
    explicit LatestRecord(const Record& initial = {}) { slots.fill(initial); }

    // Writer thread.
    void write(const Record& record) noexcept
    {
        slots[static_cast<size_t>(back)] = record;
        back = shared.exchange(back | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    // Audio thread: true when a newer record was taken; `latest` is then the newest written.
    bool take() noexcept
    {
        if ((shared.load(std::memory_order_acquire) & freshBit) == 0)
            return false;
        front = shared.exchange(front, std::memory_order_acq_rel) & indexMask;
        return true;
    }
    const Record& latest() const noexcept { return slots[static_cast<size_t>(front)]; }

private:
    static constexpr int freshBit = 4;
    static constexpr int indexMask = 3;
    std::array<Record, 3> slots;
    int back = 0;  // the writer's
    int front = 1; // the reader's
    std::atomic<int> shared{2};
};

} // namespace rasmet
