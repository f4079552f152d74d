#include "harmony/VoicingSearch.h"
#include "harmony/ChordLibrary.h"
#include "harmony/ShapeText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;

namespace
{
const ChordLibrary& library()
{
    static const ChordLibrary chords;
    return chords;
}

constexpr int anyBass = -1;
constexpr int cMajor = 0;

StringTuning tuning(std::array<int, 6> notes, int capo = 0)
{
    StringTuning t;
    t.openNotes = notes;
    t.capo = capo;
    return t;
}

const StringTuning standard{};
const StringTuning dropD = tuning({38, 45, 50, 55, 59, 64});

float meanPitch(const ChordShape& shape)
{
    float sum = 0.0f;
    int played = 0;
    for (size_t s = 0; s < 6; ++s)
        if (shape.frets[s] >= 0)
        {
            sum += static_cast<float>(shape.frets[s] + shape.openNotes[s]);
            ++played;
        }
    return sum / static_cast<float>(played);
}
} // namespace

TEST(VoicingSearch, StepsThroughTheFittingShapesOfAChord)
{
    struct Case
    {
        const char* what;
        int root;
        int voicing;
        int bass;
        StringTuning tuning;
        int count;
        const char* frets;
    };
    const Case cases[] = {
        {"C voicing 0", 0, 0, anyBass, standard, 104, "x 3 2 0 1 0"},
        {"C voicing 1", 0, 1, anyBass, standard, 104, "x 3 2 0 1 3"},
        {"C voicing -1 is the last", 0, -1, anyBass, standard, 104, "0 15 17 x x x"},
        {"C voicing 104 wraps to 0", 0, 104, anyBass, standard, 104, "x 3 2 0 1 0"},
        {"C voicing -105 wraps to -1", 0, -105, anyBass, standard, 104, "0 15 17 x x x"},
        {"C voicing 2047 wraps", 0, 2047, anyBass, standard, 104, nullptr},
        {"capo 2 rejects strings below it", 0, 0, anyBass, tuning(standardOpenNotes, 2), 47, "x 3 5 5 5 3"},
        {"drop D keeps C", 0, 0, anyBass, dropD, 78, "x 3 2 0 1 0"},
        {"drop D D major", 2, 0, anyBass, dropD, -1, "x x 0 2 3 2"},
        {"bass E", 0, 0, 4, standard, -1, "x x 2 0 1 0"},
        {"root clamped to B", 40, 0, anyBass, standard, -1, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto shape = getShape(library(), c.root, cMajor, c.voicing, c.bass, c.tuning);
        if (c.count >= 0)
        {
            EXPECT_EQ(countShapes(library(), c.root, cMajor, c.bass, c.tuning), c.count);
        }
        if (c.frets != nullptr)
        {
            EXPECT_EQ(test::text(shape.frets), c.frets);
        }
        EXPECT_EQ(shape.openNotes, c.tuning.openNotes);
        EXPECT_GT(playedStringCount(shape), 0);
        if (c.bass >= 0)
        {
            EXPECT_EQ(shape.bassPitchClass, c.bass);
        }
    }

    const auto wrapped = getShape(library(), 0, cMajor, 2047, anyBass, standard);
    EXPECT_EQ(wrapped, getShape(library(), 0, cMajor, 2047 % 104, anyBass, standard));
    EXPECT_EQ(getShape(library(), 40, cMajor, 0, anyBass, standard),
              getShape(library(), 11, cMajor, 0, anyBass, standard));
}

TEST(VoicingSearch, FittedShapesReportTheirTuning)
{
    const auto capoTwo = getShape(library(), 0, cMajor, 0, anyBass, tuning(standardOpenNotes, 2));
    EXPECT_EQ(capoTwo.baseFret, 3);
    EXPECT_EQ(capoTwo.bassPitchClass, 0);

    // Drop D moves the low string two frets up and keeps the sounding pitches.
    const auto lowG = ChordShape::fromFrets(test::frets("3 2 0 0 0 3"));
    const auto fitted = fitShape(lowG, dropD, 0);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(test::text(fitted->frets), "5 2 0 0 0 3");
    EXPECT_EQ(fitted->openNotes, dropD.openNotes);
    EXPECT_EQ(fitted->bassPitchClass, 7);
    // An open low string fretted at 2 now counts in the span; one at 18 runs off the neck.
    const auto openLow = ChordShape::fromFrets(test::frets("0 6 6 x x x"));
    EXPECT_TRUE(fitShape(openLow, standard, 0).has_value());
    EXPECT_FALSE(fitShape(openLow, dropD, 0).has_value());
    EXPECT_FALSE(fitShape(ChordShape::fromFrets(test::frets("18 x x x x x")), dropD, 0).has_value());
}

TEST(VoicingSearch, FitShapeKeepsTheNeckLimits)
{
    struct Case
    {
        const char* frets;
        int capo;
        int shift;
        const char* expected; // nullptr: does not fit
        int baseFret;
    };
    const Case cases[] = {
        {"x 3 2 0 1 0", 0, 12, "x 15 14 12 13 12", 12},
        {"x 3 2 0 1 0", 0, 24, nullptr, 0},      // beyond the neck
        {"x 3 2 0 1 0", 0, -12, nullptr, 0},     // below the nut
        {"x 3 2 0 1 0", 1, 0, nullptr, 0},       // open strings under the capo
        {"x x x 2 2 2", 2, 0, "x x x 2 2 2", 2}, // every string on the capo
        {"x x x 5 3 2", 2, 0, "x x x 5 3 2", 3}, // the capo fret is not part of the span
        {"x x x 7 3 2", 2, 0, nullptr, 0},       // span 3..6 above the capo
        {"19 x x x x x", 0, 0, "19 x x x x x", 19},
        {"x 18 x x x 19", 0, 0, "x 18 x x x 19", 18},
        {"x 19 x x x x", 0, 0, nullptr, 0}, // middle strings stop at 18
        {"x x x x x x", 3, 0, "x x x x x x", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.frets) + " capo " + juce::String(c.capo) + " shift " +
                     juce::String(c.shift));
        const auto fitted =
            fitShape(ChordShape::fromFrets(test::frets(c.frets)), tuning(standardOpenNotes, c.capo), c.shift);
        if (c.expected == nullptr)
        {
            EXPECT_FALSE(fitted.has_value());
            continue;
        }
        ASSERT_TRUE(fitted.has_value());
        EXPECT_EQ(test::text(fitted->frets), c.expected);
        EXPECT_EQ(fitted->baseFret, c.baseFret);
    }
}

TEST(VoicingSearch, ShapeNearMovesTheVoicingIntoTheKeysOctaveOrFindsTheClosest)
{
    struct Case
    {
        int note;
        const char* frets;
    };
    const Case cases[] = {
        {60, "x 15 14 12 13 12"}, // moved up an octave
        {72, "x x x 17 17 15"},   // two octaves up does not fit: closest to a mean of 79.8
        {36, "3 3 2 x x x"},      // an octave down does not fit
        {48, "x 3 2 0 1 0"},      // the chosen voicing as it is
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(test::text(shapeNear(library(), c.note, cMajor, 0, anyBass, standard).frets), c.frets);
    }

    const auto high = shapeNear(library(), 72, cMajor, 0, anyBass, standard);
    const float cost = 10.0f * std::abs(meanPitch(high) - 79.8f) + 0.35f * 2.0f;
    EXPECT_NEAR(cost, 42.03f, 0.01f);
}

TEST(VoicingSearch, ATuningWhereNothingFitsGivesTheEmptyShape)
{
    // Strings an octave up alone are not enough: shapes from fret 12 upwards still fit an octave lower.
    // With a capo at 8 as well a shape would need frets above 19.
    auto high = standardOpenNotes;
    for (auto& n : high)
        n += 12;
    EXPECT_GT(countShapes(library(), 0, cMajor, anyBass, tuning(high)), 0);
    const auto nothing = tuning(high, 8);

    EXPECT_EQ(countShapes(library(), 0, cMajor, anyBass, nothing), 0);
    EXPECT_EQ(getShape(library(), 0, cMajor, 5, anyBass, nothing), ChordShape::empty(high));
    EXPECT_EQ(shapeNear(library(), 60, cMajor, 0, anyBass, nothing), ChordShape::empty(high));

    // A bass that the chord does not contain filters out every shape too.
    EXPECT_EQ(countShapes(library(), 0, cMajor, 1, standard), 0);
    EXPECT_EQ(playedStringCount(shapeNear(library(), 60, cMajor, 0, 1, standard)), 0);
}
