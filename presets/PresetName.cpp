/*
 * Applies the name rules in turn, length first, because the look at the first and last characters
 * needs a name that is not empty.
 */
#include "presets/PresetName.h"

#include "common/WindowsFileNames.h"

namespace rasmet
{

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
    // Walks whole characters, not bytes, so accented letters pass.
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 32 || reserved.containsChar(*p))
            return false;
    return !isWindowsDeviceName(name);
}

} // namespace rasmet
