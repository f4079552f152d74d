#pragma once

#include "common/InstrumentState.h"

#include <array>

namespace rasmet
{

// The performance card's pages in tab order: the tab's text, its component ID and its width. The
// index is what the processor keeps as the performance page, so pages are only ever appended; the
// tabs run left to right from the card's left padding, 4 px apart, and must end inside the card.
struct PerformancePageTab
{
    const char* name;
    const char* componentId;
    int width;
};

inline constexpr std::array<PerformancePageTab, performancePageCount> performancePageTabs{{
    {"Playing", "performance-playing", 56},
    {"Tuning", "performance-tuning", 52},
    {"Amp", "performance-amp", 40},
    {"Distortion", "performance-pedals", 70},
    {"Noises", "performance-gestures", 52},
    {"Rhythm", "performance-rhythm", 56},
}};

enum class PerformancePage : int
{
    playing,
    tuning,
    amp,
    distortion,
    noises,
    rhythm
};

} // namespace rasmet
