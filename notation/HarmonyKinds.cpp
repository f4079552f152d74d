/*
 * Looks up a chord suffix in a fixed table and returns the MusicXML kind with the degrees that
 * kind lacks. Where a kind alone does not cover a quality, the table takes a related one and adds
 * or alters degrees: 7sus4 becomes suspended-fourth with add7. The degree tokens are split by the
 * code that writes the harmony element, so a new entry has to keep to the add and alter pattern
 * with its optional signed number.
 */
#include "notation/HarmonyKinds.h"

namespace rasmet::notation
{
namespace
{
// The strings are literals, so a returned HarmonyKind stays valid for as long as the program runs.
struct Entry
{
    const char* suffix;
    HarmonyKind kind;
};

// Every quality of the chord database, by its suffix.
const Entry entries[] = {
    {"", {"major", ""}},
    {"m", {"minor", ""}},
    {"sus2", {"suspended-second", ""}},
    {"sus4", {"suspended-fourth", ""}},
    {"dim", {"diminished", ""}},
    {"aug", {"augmented", ""}},
    {"5", {"power", ""}},
    {"7", {"dominant", ""}},
    {"maj7", {"major-seventh", ""}},
    {"m7", {"minor-seventh", ""}},
    {"mMaj7", {"major-minor", ""}},
    {"m7b5", {"half-diminished", ""}},
    {"dim7", {"diminished-seventh", ""}},
    {"7#5", {"augmented-seventh", ""}},
    {"maj7#5", {"major-seventh", "alter5+1"}},
    {"7sus4", {"suspended-fourth", "add7"}},
    {"7sus2", {"suspended-second", "add7"}},
    {"6", {"major-sixth", ""}},
    {"m6", {"minor-sixth", ""}},
    {"add9", {"major", "add9"}},
    {"madd9", {"minor", "add9"}},
    {"add11", {"major", "add11"}},
    {"madd11", {"minor", "add11"}},
    {"6/9", {"major-sixth", "add9"}},
    {"m6/9", {"minor-sixth", "add9"}},
    {"9", {"dominant-ninth", ""}},
    {"maj9", {"major-ninth", ""}},
    {"m9", {"minor-ninth", ""}},
    {"mMaj9", {"major-minor", "add9"}},
    {"9sus4", {"suspended-fourth", "add7 add9"}},
    {"11", {"dominant-11th", ""}},
    {"m11", {"minor-11th", ""}},
    {"13", {"dominant-13th", ""}},
    {"maj13", {"major-13th", ""}},
    {"m13", {"minor-13th", ""}},
    {"7b9", {"dominant", "add9-1"}},
    {"7#9", {"dominant", "add9+1"}},
    {"7b5", {"dominant", "alter5-1"}},
    {"7#11", {"dominant", "add11+1"}},
    {"7b13", {"dominant", "add13-1"}},
    {"maj7#11", {"major-seventh", "add11+1"}},
    {"9b5", {"dominant-ninth", "alter5-1"}},
    {"9#5", {"dominant-ninth", "alter5+1"}},
    {"7b9#5", {"augmented-seventh", "add9-1"}},
    {"7#9#5", {"augmented-seventh", "add9+1"}},
    {"maj7b5", {"major-seventh", "alter5-1"}},
    {"m7add11", {"minor-seventh", "add11"}},
    {"maj7add13", {"major-seventh", "add13"}},
};
} // namespace

HarmonyKind harmonyKindForSuffix(const juce::String& suffix)
{
    // The whole suffix must match, letter case included, so m7 and maj7 stay apart and table order
    // does not matter. An empty suffix finds the plain major entry.
    for (const auto& entry : entries)
        if (suffix == entry.suffix)
            return entry.kind;
    return {"other", ""};
}

} // namespace rasmet::notation
