#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace rasmet
{

// A fixed array of voices with a high-water count (one past the highest slot in use), so that
// rendering visits only the part of the pool that can sound.
template <typename Voice, std::size_t Size>
class VoicePool
{
public:
    static constexpr int size = static_cast<int>(Size);

    Voice& operator[](int slot) noexcept { return voices[static_cast<std::size_t>(slot)]; }
    const Voice& operator[](int slot) const noexcept { return voices[static_cast<std::size_t>(slot)]; }

    int highWater() const noexcept { return top; }

    // The first free slot, or -1 when every slot sounds.
    int firstFree() const noexcept
    {
        for (int i = 0; i < size; ++i)
            if (voices[static_cast<std::size_t>(i)].isFree())
                return i;
        return -1;
    }

    void markUsed(int slot) noexcept
    {
        if (slot + 1 > top)
            top = slot + 1;
    }

    void free(int slot) noexcept { voices[static_cast<std::size_t>(slot)] = Voice{}; }

    void shrink() noexcept
    {
        while (top > 0 && voices[static_cast<std::size_t>(top - 1)].isFree())
            --top;
    }

    void clear() noexcept
    {
        voices.fill(Voice{});
        top = 0;
    }

    // Copies the slots in use, and the count, from `from`. The slots above stay as they were, so
    // this is for keeping a snapshot and for restoring one into the pool it was taken from while no
    // voice has started since (voices only end meanwhile, so the slots above are free in both).
    void copyUsed(const VoicePool& from) noexcept
    {
        std::copy(from.voices.begin(), from.voices.begin() + from.top, voices.begin());
        top = from.top;
    }

private:
    std::array<Voice, Size> voices{};
    int top = 0;
};

} // namespace rasmet
