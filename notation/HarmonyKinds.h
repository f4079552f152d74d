#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::notation
{

// A chord quality as MusicXML names it: a `kind` value and the degrees added to or altered in it,
// written as tokens such as "add9-1" or "alter5+1" (a seventh degree is the minor seventh).
struct HarmonyKind
{
    const char* kind;
    const char* degrees;
};

// The MusicXML form of a chord library quality suffix; "other" for one it does not know.
HarmonyKind harmonyKindForSuffix(const juce::String& suffix);

} // namespace rasmet::notation
