/*
 * Converts between chord symbols and text, using the quality suffixes of the library in both
 * directions. Parsing takes the root off the front, then looks up the remainder as a suffix, with
 * a bass note split off only if that fails.
 */
#include "harmony/ChordSymbols.h"

#include "harmony/NoteNames.h"
#include "harmony/VoicingSearch.h"

namespace rasmet
{
namespace
{
// The first quality with the suffix wins; an empty suffix finds a quality whose suffix is empty.
int qualityWithSuffix(const ChordLibrary& library, const juce::String& suffix)
{
    const auto& qualities = library.qualities();
    for (size_t q = 0; q < qualities.size(); ++q)
        if (qualities[q].suffix == suffix) // case-sensitive: "M7" is not "m7"
            return static_cast<int>(q);
    return -1;
}
} // namespace

juce::String chordName(const ChordLibrary& library, int root, int quality, const ChordShape* shape)
{
    juce::String name(noteName(root));
    if (const auto* q = library.quality(quality))
        name << q->suffix;
    // A silent shape has bass pitch class 0, which would otherwise show as "/C" on a D chord.
    if (shape != nullptr && playedStringCount(*shape) > 0 && ((root % 12) + 12) % 12 != shape->bassPitchClass)
        name << "/" << noteName(shape->bassPitchClass);
    return name;
}

std::optional<ChordSymbol> parseChordSymbol(const ChordLibrary& library, const juce::String& text)
{
    const auto compact = text.trim().removeCharacters(" ");

    const bool accidental = compact.length() >= 2 && (compact[1] == '#' || compact[1] == 'b');
    const int rootLength = accidental ? 2 : 1;
    // Empty text gives an empty root here, which parseNoteName refuses.
    const int root = parseNoteName(compact.substring(0, rootLength));
    if (root < 0)
        return std::nullopt;

    const auto rest = compact.substring(rootLength);
    ChordSymbol symbol;
    symbol.root = root;
    symbol.quality = qualityWithSuffix(library, rest);

    // The whole remainder was tried first so that a suffix containing a slash stays intact. "D/F#"
    // leaves "/F#", which splits into an empty suffix and bass 6.
    if (symbol.quality < 0)
    {
        const int slash = rest.lastIndexOfChar('/');
        if (slash < 0)
            return std::nullopt;
        symbol.quality = qualityWithSuffix(library, rest.substring(0, slash));
        symbol.bass = parseNoteName(rest.substring(slash + 1));
    }

    if (symbol.quality < 0)
        return std::nullopt;
    return symbol;
}

} // namespace rasmet
