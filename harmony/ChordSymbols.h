#pragma once

#include "harmony/ChordLibrary.h"
#include "harmony/ChordShape.h"

#include <optional>

namespace rasmet
{

// A chord read from a typed symbol: root pitch class, quality index and bass pitch class (-1 = any).
struct ChordSymbol
{
    int root = 0;
    int quality = 0;
    int bass = -1;
};

// Display name of a chord: root name and quality suffix, plus "/bass" when the shape's lowest note is not
// the root. The quality index is clamped into the library's range.
juce::String chordName(const ChordLibrary& library, int root, int quality, const ChordShape* shape = nullptr);

// Reads 'Bbmaj9', 'D/F#', 'c #m' and the like; nothing when the root or the quality is not recognised.
// An unreadable bass note alone does not reject the symbol; it reads as any bass.
std::optional<ChordSymbol> parseChordSymbol(const ChordLibrary& library, const juce::String& text);

} // namespace rasmet
