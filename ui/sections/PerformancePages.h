#pragma once

#include <array>

namespace rasmet
{

// The performance card's pages in tab order: the tab's text, its component ID and its width. The
// index is what the processor keeps as the performance page, so pages are only ever appended; the
// tabs run left to right from the card's left padding, 6 px apart, and must end inside the card.
struct PerformancePageTab
{
    const char* name;
    const char* componentId;
    int width;
};

inline constexpr std::array<PerformancePageTab, 5> performancePageTabs{{
    {"Playing", "performance-playing", 68},
    {"Tuning", "performance-tuning", 60},
    {"Amp", "performance-amp", 46},
    {"Distortion", "performance-pedals", 85},
    {"Noises", "performance-gestures", 61},
}};

inline constexpr int performancePageCount = static_cast<int>(performancePageTabs.size());

enum class PerformancePage : int
{
    playing,
    tuning,
    amp,
    distortion,
    noises
};

} // namespace rasmet
