#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// Which take plays next: one counter per table note for sustained notes and for release noises, one
// per string and note for string-mapped sets, one per gesture. They belong to the note, not to a
// voice or a key, so repeated notes cycle through the recorded takes.
struct RoundRobin
{
    std::array<unsigned, engineConfig::noteCount> sustain{};
    std::array<unsigned, engineConfig::noteCount> release{};
    std::array<std::array<unsigned, engineConfig::noteCount>, engineConfig::stringCount> strings{};
    std::array<unsigned, engineConfig::gestureSlotCount> gestures{};

    // Returns counter mod takes, then advances the counter.
    static int next(unsigned& counter, int takes) noexcept
    {
        const int take = static_cast<int>(counter % static_cast<unsigned>(takes));
        ++counter;
        return take;
    }

    void clearNotes() noexcept
    {
        sustain.fill(0);
        release.fill(0);
        for (auto& s : strings)
            s.fill(0);
    }
    void clearAll() noexcept
    {
        clearNotes();
        gestures.fill(0);
    }
};

} // namespace rasmet
