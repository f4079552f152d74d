#include "harmony/ChordLibrary.h"

#include <array>

namespace rasmet
{
namespace
{
constexpr std::array<const char*, 48> qualityNames{"Major",
                                                   "Minor",
                                                   "Suspended 2",
                                                   "Suspended 4",
                                                   "Diminished",
                                                   "Augmented",
                                                   "Power fifth",
                                                   "Dominant seventh",
                                                   "Major seventh",
                                                   "Minor seventh",
                                                   "Minor major seventh",
                                                   "Half diminished",
                                                   "Diminished seventh",
                                                   "Augmented seventh",
                                                   "Augmented major seventh",
                                                   "Seventh suspended 4",
                                                   "Seventh suspended 2",
                                                   "Major sixth",
                                                   "Minor sixth",
                                                   "Add ninth",
                                                   "Minor add ninth",
                                                   "Add eleventh",
                                                   "Minor add eleventh",
                                                   "Six nine",
                                                   "Minor six nine",
                                                   "Dominant ninth",
                                                   "Major ninth",
                                                   "Minor ninth",
                                                   "Minor major ninth",
                                                   "Ninth suspended 4",
                                                   "Dominant eleventh",
                                                   "Minor eleventh",
                                                   "Dominant thirteen (no 5, 11)",
                                                   "Major thirteen (no 5, 11)",
                                                   "Minor thirteen (no 5, 11)",
                                                   "Seventh flat ninth",
                                                   "Seventh sharp ninth",
                                                   "Seventh flat fifth",
                                                   "Seventh sharp eleventh",
                                                   "Seventh flat thirteen",
                                                   "Major seventh sharp eleventh",
                                                   "Ninth flat fifth",
                                                   "Ninth sharp fifth",
                                                   "Seventh flat ninth sharp fifth",
                                                   "Seventh sharp ninth sharp fifth",
                                                   "Major seventh flat fifth",
                                                   "Minor seventh add eleventh",
                                                   "Major seventh add thirteenth"};
} // namespace

ChordLibrary::ChordLibrary() = default;

int ChordLibrary::qualityCount() const noexcept
{
    return static_cast<int>(qualityNames.size());
}

juce::String ChordLibrary::qualityName(int quality) const
{
    if (quality < 0 || quality >= qualityCount())
        return {};
    return qualityNames[static_cast<size_t>(quality)];
}

} // namespace rasmet
