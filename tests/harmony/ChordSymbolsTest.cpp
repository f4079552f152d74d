/*
 * Checks both directions between chord text and numbers: note names and typed symbols are parsed
 * into pitch classes and quality numbers, and those are turned back into names. The quality
 * numbers are positions in the default library's list, so reordering it changes the expected
 * values here.
 */
#include "harmony/ChordSymbols.h"
#include "harmony/ChordLibrary.h"
#include "harmony/NoteNames.h"
#include "harmony/ShapeText.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
const ChordLibrary& library()
{
    static const ChordLibrary chords;
    return chords;
}
} // namespace

TEST(NoteNames, NamesAndParsesNotes)
{
    // Any integer is wrapped into one octave, negative ones too: -1 becomes 11 and 27 becomes 3.
    EXPECT_STREQ(noteName(-1), "B");
    EXPECT_STREQ(noteName(-12), "C");
    EXPECT_STREQ(noteName(27), "Eb");
    EXPECT_EQ(noteNameWithOctave(60), "C4");
    EXPECT_EQ(noteNameWithOctave(40), "E2");
    EXPECT_EQ(noteNameWithOctave(0), "C-1");

    // -1 means not a note. The letter may be in either case, but a flat must be a lower-case b, so
    // "bb" is 10 and "CB" fails.
    const std::pair<const char*, int> cases[] = {
        {"C", 0}, {"c", 0},  {"F#", 6},  {"bb", 10},  {"Cb", 11}, {"B#", 0}, {"E#", 5}, {"Fb", 4},
        {"", -1}, {"H", -1}, {"CB", -1}, {"C##", -1}, {"C ", -1}, {"#", -1}, {"Z", -1},
    };
    for (const auto& [text, pitch] : cases)
        EXPECT_EQ(parseNoteName(text), pitch) << "'" << text << "'";
}

TEST(ChordSymbols, ReadsTypedSymbols)
{
    struct Case
    {
        const char* text;
        int root;
        int quality;
        int bass;
    };
    // A slash may belong to the suffix: "C6/9" is quality 23 without a bass, while "Cm6/9/E" is
    // quality 24 over E. Text after the slash that is no note, as in "C/H", leaves the bass at -1.
    const Case accepted[] = {
        {"C", 0, 0, -1},     {"am7", 9, 9, -1},         {"bb", 10, 0, -1},    {"Bbm7", 10, 9, -1},
        {"C6/9", 0, 23, -1}, {"Cm6/9/E", 0, 24, 4},     {"D/F#", 2, 0, 6},    {"C/H", 0, 0, -1},
        {"C #m", 1, 1, -1},  {"  Bbmaj9 ", 10, 26, -1}, {"E#", 5, 0, -1},     {"Fb", 4, 0, -1},
        {"Cb", 11, 0, -1},   {"B#", 0, 0, -1},          {"F#m11", 6, 31, -1}, {"G7/", 7, 7, -1},
    };
    for (const auto& c : accepted)
    {
        SCOPED_TRACE(c.text);
        const auto symbol = parseChordSymbol(library(), c.text);
        ASSERT_TRUE(symbol.has_value());
        EXPECT_EQ(symbol->root, c.root);
        EXPECT_EQ(symbol->quality, c.quality);
        EXPECT_EQ(symbol->bass, c.bass);
    }

    // Suffixes are case-sensitive, so "CM7" is not taken for Cm7, and "Cm/E/" fails although "G7/"
    // is accepted.
    for (const char* text : {"Cmaj", "CM7", "", "   ", "H7", "/E", "Cm/E/", "C7sus", "#m"})
        EXPECT_FALSE(parseChordSymbol(library(), text).has_value()) << "'" << text << "'";
}

TEST(ChordSymbols, NamesChordsWithTheBassWhenItIsNotTheRoot)
{
    const auto shape = [](const char* frets) { return ChordShape::fromFrets(test::frets(frets)); };
    const auto cMajor = shape("x 3 2 0 1 0");
    const auto dOverFSharp = shape("2 x 0 2 3 2");
    const auto silent = ChordShape::empty();
    const auto firstD = library().shapes(2, 0)[0];

    EXPECT_EQ(chordName(library(), 0, 0, &cMajor), "C");
    EXPECT_EQ(chordName(library(), 2, 0, &dOverFSharp), "D/F#");
    EXPECT_EQ(chordName(library(), 0, 8), "Cmaj7");
    EXPECT_EQ(chordName(library(), 2, 0, &firstD), "D");
    EXPECT_EQ(chordName(library(), 0, 0, &silent), "C") << "a silent shape names no bass";
    // The root wraps, 14 to 2, while the quality is clamped.
    EXPECT_EQ(chordName(library(), 14, -3), "D") << "quality clamped to the first";
    EXPECT_EQ(chordName(library(), 0, 99), "Cmaj7add13") << "quality clamped to the last";
}
