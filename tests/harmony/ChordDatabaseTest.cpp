/*
 * Checks the chord data of a default-constructed ChordLibrary from three sides. A table of
 * expected rows fixes the order, names, intervals and shape counts of its qualities. A walk over
 * the shapes of each quality and root then recomputes playability and sounded notes from the
 * frets. Last, the chordgen tool runs as a child process, and its output must equal the committed
 * chords.json. The first two tests share one read-only library and can run in either order.
 */
#include "harmony/ChordLibrary.h"
#include "harmony/ShapeText.h"
#include "support/ChildOutput.h"

#include <gtest/gtest.h>

#include <set>

using namespace rasmet;

namespace
{
// Built on the first call and then reused, so the large database is loaded once per process; being
// const, it carries no changes from one test to the next.
const ChordLibrary& library()
{
    static const ChordLibrary chords;
    return chords;
}

// Rows are matched to library().qualities() by position, so their order is part of what is
// checked.
struct QualityRow
{
    const char* name;
    const char* suffix;
    const char* group;
    // Semitones above the root, separated by single spaces, in the order the library stores them.
    const char* intervals;
    // Summed over the shape lists of all roots, not the count for one root.
    int totalShapes;
    // Frets of the first shape listed for root 0, lowest string first, with x for a silent string.
    const char* firstAtC;
};

// A row's position is its quality number: m7 is 9 and 6/9 is 23, the numbers the symbol tests
// expect from parsing. A row inserted in the middle shifts those numbers for every later row.
const std::vector<QualityRow> qualityTable{
    {"Major", "", "Triads", "0 4 7", 1076, "x 3 2 0 1 0"},
    {"Minor", "m", "Triads", "0 3 7", 1058, "x 3 1 0 1 3"},
    {"Suspended 2", "sus2", "Triads", "0 2 7", 1118, "x 3 0 0 3 3"},
    {"Suspended 4", "sus4", "Triads", "0 5 7", 1118, "x 3 3 0 1 1"},
    {"Diminished", "dim", "Triads", "0 3 6", 624, "x 3 4 5 4 2"},
    {"Augmented", "aug", "Triads", "0 4 8", 1221, "x 3 2 1 1 0"},
    {"Power fifth", "5", "Triads", "0 7", 284, "x 3 5 0 x x"},
    {"Dominant seventh", "7", "Sevenths", "0 4 7 10", 1238, "0 1 2 0 1 0"},
    {"Major seventh", "maj7", "Sevenths", "0 4 7 11", 1377, "x 3 2 0 0 0"},
    {"Minor seventh", "m7", "Sevenths", "0 3 7 10", 1387, "x 3 1 3 1 3"},
    {"Minor major seventh", "mMaj7", "Sevenths", "0 3 7 11", 1142, "x 3 1 0 0 3"},
    {"Half diminished", "m7b5", "Sevenths", "0 3 6 10", 1263, "x 3 1 3 1 2"},
    {"Diminished seventh", "dim7", "Sevenths", "0 3 6 9", 1068, "x 3 1 2 1 2"},
    {"Augmented seventh", "7#5", "Sevenths", "0 4 8 10", 1010, "0 1 2 1 1 0"},
    {"Augmented major seventh", "maj7#5", "Sevenths", "0 4 8 11", 1097, "x 3 2 1 0 0"},
    {"Seventh suspended 4", "7sus4", "Sevenths", "0 5 7 10", 1409, "x 3 3 3 1 3"},
    {"Seventh suspended 2", "7sus2", "Sevenths", "0 2 7 10", 1214, "x 3 0 3 3 3"},
    {"Major sixth", "6", "Sixths & added tones", "0 4 7 9", 1387, "0 0 2 0 1 0"},
    {"Minor sixth", "m6", "Sixths & added tones", "0 3 7 9", 1263, "x 3 1 2 1 3"},
    {"Add ninth", "add9", "Sixths & added tones", "0 2 4 7", 1238, "x 3 0 0 3 0"},
    {"Minor add ninth", "madd9", "Sixths & added tones", "0 2 3 7", 904, "x 3 1 0 3 3"},
    {"Add eleventh", "add11", "Sixths & added tones", "0 4 5 7", 940, "x 3 3 0 1 0"},
    {"Minor add eleventh", "madd11", "Sixths & added tones", "0 3 5 7", 1214, "x 3 1 0 1 1"},
    {"Six nine", "6/9", "Sixths & added tones", "0 2 4 7 9", 1211, "0 0 0 0 1 0"},
    {"Minor six nine", "m6/9", "Sixths & added tones", "0 2 3 7 9", 1044, "x 3 1 2 3 3"},
    {"Dominant ninth", "9", "Extensions", "0 2 4 7 10", 974, "0 1 0 0 1 0"},
    {"Major ninth", "maj9", "Extensions", "0 2 4 7 11", 1039, "x 3 0 0 0 0"},
    {"Minor ninth", "m9", "Extensions", "0 2 3 7 10", 968, "x 3 1 3 3 3"},
    {"Minor major ninth", "mMaj9", "Extensions", "0 2 3 7 11", 611, "x 3 0 4 4 3"},
    {"Ninth suspended 4", "9sus4", "Extensions", "0 2 5 7 10", 1211, "x 3 3 3 3 3"},
    {"Dominant eleventh", "11", "Extensions", "0 2 4 5 7 10", 382, "0 1 0 0 1 1"},
    {"Minor eleventh", "m11", "Extensions", "0 2 3 5 7 10", 380, "1 3 1 3 3 3"},
    {"Dominant thirteen (no 5, 11)", "13", "Extensions", "0 2 4 9 10", 810, "0 1 0 2 1 0"},
    {"Major thirteen (no 5, 11)", "maj13", "Extensions", "0 2 4 9 11", 818, "x 3 0 2 0 0"},
    {"Minor thirteen (no 5, 11)", "m13", "Extensions", "0 2 3 9 10", 274, "x 3 0 3 4 5"},
    {"Seventh flat ninth", "7b9", "Altered", "0 1 4 7 10", 742, "x 3 2 3 2 3"},
    {"Seventh sharp ninth", "7#9", "Altered", "0 3 4 7 10", 1004, "0 1 1 0 1 0"},
    {"Seventh flat fifth", "7b5", "Altered", "0 4 6 10", 1002, "x 3 4 3 1 0"},
    {"Seventh sharp eleventh", "7#11", "Altered", "0 4 6 7 10", 706, "0 1 2 0 1 2"},
    {"Seventh flat thirteen", "7b13", "Altered", "0 4 7 8 10", 809, "0 1 2 1 1 3"},
    {"Major seventh sharp eleventh", "maj7#11", "Altered", "0 4 6 7 11", 1173, "x 3 2 0 0 2"},
    {"Ninth flat fifth", "9b5", "Altered", "0 2 4 6 10", 636, "x 3 2 3 3 2"},
    {"Ninth sharp fifth", "9#5", "Altered", "0 2 4 8 10", 636, "0 1 0 1 1 0"},
    {"Seventh flat ninth sharp fifth", "7b9#5", "Altered", "0 1 4 8 10", 717, "x 3 2 3 2 4"},
    {"Seventh sharp ninth sharp fifth", "7#9#5", "Altered", "0 3 4 8 10", 933, "0 1 1 1 1 0"},
    {"Major seventh flat fifth", "maj7b5", "Altered", "0 4 6 11", 1219, "x 3 4 4 0 0"},
    {"Minor seventh add eleventh", "m7add11", "Extensions", "0 3 5 7 10", 1211, "1 1 1 0 1 1"},
    {"Major seventh add thirteenth", "maj7add13", "Extensions", "0 4 7 9 11", 968, "x 3 2 2 0 3"},
};
} // namespace

TEST(ChordDatabase, KeepsTheQualityTableRowForRow)
{
    // Stops the test on a mismatch, because the loop below indexes the library with positions
    // taken from the table.
    ASSERT_EQ(library().qualityCount(), static_cast<int>(qualityTable.size()));
    // This is the sum of the totalShapes column, so a changed row total changes it too.
    EXPECT_EQ(library().shapeCount(), 47128);

    for (size_t q = 0; q < qualityTable.size(); ++q)
    {
        const auto& row = qualityTable[q];
        const auto& quality = library().qualities()[q];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(quality.name, row.name);
        EXPECT_EQ(quality.suffix, row.suffix);
        EXPECT_EQ(quality.group, row.group);

        // Joined into text such as "0 4 7" so that a failure prints both whole lists, and so that
        // order counts as well as content.
        juce::StringArray intervals;
        for (const int i : quality.intervals)
            intervals.add(juce::String(i));
        EXPECT_EQ(intervals.joinIntoString(" "), row.intervals);

        int total = 0;
        for (const auto& list : quality.shapes)
            total += static_cast<int>(list.size());
        EXPECT_EQ(total, row.totalShapes);
        // Has to stop here when the list is empty, since front() on an empty list is undefined.
        ASSERT_FALSE(quality.shapes[0].empty());
        EXPECT_EQ(test::text(quality.shapes[0].front().frets), row.firstAtC);
    }
}

// Each rule is worked out again from the frets and the standard tuning, so the test does not
// depend on how the shapes were generated.
TEST(ChordDatabase, EveryShapeKeepsTheShapeRules)
{
    for (const auto& quality : library().qualities())
        for (int root = 0; root < 12; ++root)
        {
            const auto& list = quality.shapes[static_cast<size_t>(root)];
            SCOPED_TRACE(quality.name + " root " + juce::String(root));
            EXPECT_GE(list.size(), 3u);
            EXPECT_LE(list.size(), 146u);

            // Pitch classes the chord must sound, wrapped into 0 to 11: root 9 with intervals 0 3
            // 7 wants 9, 0 and 4.
            std::set<int> wanted;
            for (const int i : quality.intervals)
                wanted.insert((root + i) % 12);

            // Starts afresh for each quality and root, so the same frets may still be listed under
            // another chord, as C6 and Am7 share their notes.
            std::set<std::array<int, 6>> seen;
            for (const auto& shape : list)
            {
                SCOPED_TRACE(test::text(shape.frets));
                EXPECT_TRUE(seen.insert(shape.frets).second) << "listed twice";
                std::set<int> sounded;
                // The start values mean "none yet": -1 for the strings, and 100 for the lowest
                // fret, which no real fret reaches.
                int first = -1, last = -1, played = 0, lo = 100, hi = 0;
                for (int s = 0; s < 6; ++s)
                {
                    // A negative fret is a silent string and takes no part in any of the rules.
                    const int f = shape.frets[static_cast<size_t>(s)];
                    if (f < 0)
                        continue;
                    // Strings 1 to 4 stop at fret 18 so that every shape fits standard tuning unchanged.
                    EXPECT_LE(f, (s == 0 || s == 5) ? 19 : 18);
                    first = first < 0 ? s : first;
                    last = s;
                    ++played;
                    // The A string (pitch class 9) at fret 3 gives 12 % 12 = 0, a C.
                    sounded.insert((standardOpenNotes[static_cast<size_t>(s)] + f) % 12);
                    // Open strings need no finger, so they are left out of the stretch.
                    if (f > 0)
                    {
                        lo = std::min(lo, f);
                        hi = std::max(hi, f);
                    }
                }
                // Equal sets mean no chord note is missing and no foreign note sounds: x 3 2 0 1 0
                // gives C E G C E, so 0, 4 and 7.
                EXPECT_EQ(sounded, wanted);
                // Strings 1 to 5 played give 5 - 1 + 1 = 5; a gap makes the span larger than the
                // count.
                EXPECT_EQ(last - first + 1, played) << "a silent string between played ones";
                EXPECT_GE(played, 3);
                // Fretted notes span at most three frets, so 3 2 0 1 gives 3 - 1 = 2. With only
                // open strings lo is still 100, and hi is subtracted from itself to give 0.
                EXPECT_LE(hi - (lo == 100 ? hi : lo), 3);
            }
        }
}

// Needs the chordgen tool built beforehand in the same build tree.
TEST(ChordDatabase, GeneratorRebuildsTheEmbeddedDatabaseExactly)
{
#if JUCE_WINDOWS
    const juce::File generator(CORVEL_BINARY_DIR "/tools/chordgen/chordgen.exe");
#else
    const juce::File generator(CORVEL_BINARY_DIR "/tools/chordgen/chordgen");
#endif
    ASSERT_TRUE(generator.existsAsFile()) << "build the chordgen tool first";
    // The file is deleted when this object goes out of scope, also when an assertion leaves the
    // test early.
    const juce::TemporaryFile output(".json");

    const auto run = test::runChild({generator.getFullPathName(), output.getFile().getFullPathName()});
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    juce::MemoryBlock rebuilt, committed;
    ASSERT_TRUE(output.getFile().loadFileAsData(rebuilt));
    // Read from the source tree and compared as raw bytes, so even a change in whitespace or line
    // endings fails.
    ASSERT_TRUE(juce::File(CORVEL_SOURCE_DIR "/harmony/resources/chords.json").loadFileAsData(committed));
    EXPECT_TRUE(rebuilt == committed)
        << "regenerate it: build/<dir>/tools/chordgen/chordgen harmony/resources/chords.json";
}
