/*
 * Feeds ChordLibrary small hand-written texts to check that damaged entries are dropped singly and
 * that a library without qualities still answers lookups, naming and parsing. A separate table
 * checks the base fret and bass that ChordShape derives from six frets.
 */
#include "harmony/ChordLibrary.h"
#include "harmony/ChordSymbols.h"
#include "harmony/ShapeText.h"
#include "harmony/VoicingSearch.h"

#include <gtest/gtest.h>

using namespace rasmet;

TEST(ChordLibrary, SkipsMalformedShapesOneByOneAndReadsMissingKeysAsEmpty)
{
    // Of the six entries for root 0, only the first and last are six integers. Eleven empty roots
    // follow, then a thirteenth with a well-formed shape, so the expected count of 2 shows it is
    // left out.
    const ChordLibrary chords(R"({"qualities": [
        {"suffix": "x", "intervals": [0, 7],
         "roots": [[[0, 2, 2, -1, -1, -1], [1, 2, 3], "shape", [0, 0, 0, 0, 0, "a"], [0, 0, 0, 0, 0, 0, 0],
                    [-1, 3, 5, 5, -1, -1]],
                   [], [], [], [], [], [], [], [], [], [], [], [[0, 0, 0, 0, 0, 0]]]},
        {"name": "Second"}]})");

    ASSERT_EQ(chords.qualityCount(), 2);
    EXPECT_EQ(chords.shapeCount(), 2) << "the thirteenth root is ignored";
    EXPECT_EQ(chords.qualityName(0), "");
    EXPECT_EQ(chords.qualityName(1), "Second");
    // A name past the end is empty, whereas shapes() below clamps its quality.
    EXPECT_EQ(chords.qualityName(2), "");
    EXPECT_EQ(chords.quality(0)->intervals, (std::vector<int>{0, 7}));

    const auto list = chords.shapes(0, 0);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].frets, test::frets("x 3 5 5 x x"));
    EXPECT_EQ(list[1].openNotes, standardOpenNotes);
    EXPECT_EQ(list[1].baseFret, 3);
    EXPECT_EQ(list[1].bassPitchClass, 0);

    // Root and quality are clamped into range rather than read out of bounds.
    EXPECT_EQ(chords.shapes(-5, -1).first, list.first);
    EXPECT_TRUE(chords.shapes(40, 9).isEmpty());
}

TEST(ChordLibrary, TextThatIsNotADatabaseGivesAnEmptyLibraryThatStillAnswers)
{
    for (const char* text : {"", "not json", "[1, 2]", R"({"qualities": 5})", R"({"tuning": []})"})
    {
        SCOPED_TRACE(text);
        const ChordLibrary chords{juce::String(text)};
        EXPECT_EQ(chords.qualityCount(), 0);
        EXPECT_EQ(chords.shapeCount(), 0);
        EXPECT_TRUE(chords.shapes(0, 0).isEmpty());
        // Callers have to check for null, as there is no quality to clamp to.
        EXPECT_EQ(chords.quality(0), nullptr);
        EXPECT_EQ(playedStringCount(getShape(chords, 0, 0, 0, -1, StringTuning{})), 0);
        EXPECT_EQ(chordName(chords, 2, 5), "D");
        // Even a bare "C" needs a quality with an empty suffix to match.
        EXPECT_FALSE(parseChordSymbol(chords, "C").has_value());
    }
}

TEST(ChordShape, BaseFretAndBassComeFromThePlayedStrings)
{
    struct Case
    {
        const char* frets;
        int baseFret;
        // Pitch class of the bass, and 0 also when nothing is played. In the row with frets 30 and
        // 14 it comes from the G string, (7 + 14) % 12 = 9, although the D string lies below it.
        int bass;
    };
    // Frets of 30 or more do not set the base fret.
    const Case cases[] = {
        {"x 3 2 0 1 0", 1, 0},    {"0 0 0 0 0 0", 0, 4}, {"2 x 0 2 3 2", 2, 6},
        {"x x 30 14 x x", 14, 9}, {"x x x x x x", 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frets);
        const auto shape = ChordShape::fromFrets(test::frets(c.frets));
        EXPECT_EQ(shape.baseFret, c.baseFret);
        EXPECT_EQ(shape.bassPitchClass, c.bass);
    }
}
