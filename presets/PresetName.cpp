#include "presets/PresetName.h"

namespace rasmet
{
namespace
{
bool isReservedDeviceName(const juce::String& name)
{
    const auto stem = name.upToFirstOccurrenceOf(".", false, false).toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.length() == 4 && (stem.startsWith("COM") || stem.startsWith("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}
} // namespace

bool isValidPresetName(const juce::String& name)
{
    const int length = name.length();
    if (length < 1 || length > maximumPresetNameLength)
        return false;
    if (juce::CharacterFunctions::isWhitespace(name[0]) ||
        juce::CharacterFunctions::isWhitespace(name[length - 1]))
        return false;
    if (name.endsWithChar('.'))
        return false;
    const juce::String reserved("<>:\"/\\|?*");
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 32 || reserved.containsChar(*p))
            return false;
    return !isReservedDeviceName(name);
}

} // namespace rasmet
