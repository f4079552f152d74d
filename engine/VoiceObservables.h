#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace rasmet
{

// What the editor polls from the voice layer: each value a single atomic word, written by the audio
// thread only.
struct VoiceObservables
{
    std::array<std::atomic<int>, engineConfig::stringCount> shownFret{};
    std::atomic<int> activeVoices{0};
    std::atomic<std::int64_t> voicesStarted{0};
    std::atomic<int> lastString{-1};
    std::atomic<int> lastGesture{-1};
    std::atomic<std::int64_t> gesturesTriggered{0};
    std::array<std::atomic<std::int64_t>, engineConfig::gestureSlotCount> gestureCounts{};

    VoiceObservables() noexcept
    {
        for (auto& f : shownFret)
            f.store(-1, std::memory_order_relaxed);
    }

    void setShownFret(int string, int fret) noexcept
    {
        shownFret[static_cast<std::size_t>(string)].store(fret, std::memory_order_relaxed);
    }
    // What a string shows, -1 while it is silent or for no string; how often a gesture has started.
    int fretShownOn(int string) const noexcept
    {
        if (string < 0 || string >= engineConfig::stringCount)
            return -1;
        return shownFret[static_cast<std::size_t>(string)].load(std::memory_order_relaxed);
    }
    std::int64_t gestureStarts(int gesture) const noexcept
    {
        if (gesture < 0 || gesture >= engineConfig::gestureSlotCount)
            return 0;
        return gestureCounts[static_cast<std::size_t>(gesture)].load(std::memory_order_relaxed);
    }

    void clearGestureCounts() noexcept
    {
        for (auto& c : gestureCounts)
            c.store(0, std::memory_order_relaxed);
    }
};

} // namespace rasmet
