#include "rhythm/PatternRecord.h"

#include <array>

namespace rasmet
{
namespace
{
constexpr std::array<const char*, 5> shortNames{"1/4", "1/8", "1/16", "1/8t", "1/16t"};
static_assert(shortNames.size() == rhythmGridNames.size());
} // namespace

juce::String gridShortName(RhythmGrid grid)
{
    return shortNames[static_cast<size_t>(
        juce::jlimit(0, lastChoiceIndex(rhythmGridNames), choiceIndex(grid)))];
}

bool gridFromName(const juce::String& text, RhythmGrid& grid)
{
    const auto trimmed = text.trim();
    for (size_t i = 0; i < shortNames.size(); ++i)
        if (trimmed == shortNames[i] || trimmed == rhythmGridNames[i])
        {
            grid = static_cast<RhythmGrid>(i);
            return true;
        }
    return false;
}

} // namespace rasmet
