/*
 * Plays the fretboard with a simulated mouse and checks the notes that reach the processor, then
 * renders the board and checks its pixels. A gesture goes from the board through the facade to the
 * processor as events, and played() turns these into string and fret pairs. Taking the events
 * removes them, so each check sees only what was played since the one before. Strings count from
 * the low E, 0, to the high E, 5, while on screen the high E is at the top.
 */
#include "ui/Fretboard.h"
#include "harmony/VoicingSearch.h"
#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"
#include "ui/CorvelLook.h"
#include "ui/UserInput.h"

#include <gtest/gtest.h>

#include "core/EditorFacade.h"
#include <optional>

namespace rasmet
{
namespace
{
constexpr int boardWidth = 1272, boardHeight = 250;
constexpr int lowE = 0, stringA = 1, stringD = 2, stringG = 3, stringB = 4, highE = 5;

struct Played
{
    int string;
    int fret;
    bool operator==(const Played& o) const { return string == o.string && fret == o.fret; }
};

// Lets GoogleTest print string and fret in a failure instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Played& p)
{
    return out << "(string " << p.string << ", fret " << p.fret << ")";
}

class FretboardTest : public ::testing::Test
{
protected:
    FretboardTest()
    {
        // Fret positions depend on the width, so the board needs its size before a test asks for
        // one.
        board.setSize(boardWidth, boardHeight);
        setChord(4, 0); // E major: the open shape sounds on all six strings
    }

    // Roots count in semitones from C, so 0 is C and 4 is E; quality 0 is major. Voicing goes back
    // to the first shape, so a test knows which frets to expect.
    void setChord(int root, int quality)
    {
        processor().setParameterFromEditor("root", static_cast<float>(root));
        processor().setParameterFromEditor("quality", static_cast<float>(quality));
        processor().setParameterFromEditor("voicing", 0.0f);
    }

    CorvelProcessor& processor() { return harness.processor; }

    std::vector<Played> played()
    {
        std::vector<Played> notes;
        for (const auto& e : test::takeEditorEvents(processor()))
        {
            EXPECT_EQ(e.kind, EditorEvent::FretNote);
            EXPECT_EQ(e.sampleSetFilter, -1);
            notes.push_back({e.index, e.fret});
        }
        return notes;
    }

    // The cell of a fret lies between the wire before it and its own, so fret must be at least 1;
    // cell 1 begins at the nut, fretX(0).
    float cellMid(int fret) const { return 0.5f * (board.fretX(fret - 1) + board.fretX(fret)); }
    // At 1217, right of fret 20's wire at 1161: the area where a drag strums instead of playing
    // single cells.
    float strumX() const { return static_cast<float>(boardWidth) - 55.0f; }
    static float y(int string) { return Fretboard::stringY(string); }

    test::ProcessorHarness harness;
    EditorFacade facade{harness.processor};
    Fretboard board{facade};
    test::MouseDriver mouse{board};
};

TEST_F(FretboardTest, GeometryPlacesNutFretTwentyAndStrings)
{
    EXPECT_FLOAT_EQ(board.fretX(0), 146.0f);
    EXPECT_NEAR(board.fretX(20), boardWidth - 111.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Fretboard::stringY(highE), 54.0f);
    EXPECT_FLOAT_EQ(Fretboard::stringY(lowE), 199.0f);
    EXPECT_EQ(board.getComponentID(), "fretboard");
    EXPECT_EQ(board.getTitle(), "Playable guitar fretboard");
    EXPECT_TRUE(board.getWantsKeyboardFocus());
}

TEST_F(FretboardTest, AClickPlaysTheCellUnderTheMouse)
{
    struct Case
    {
        const char* what;
        int capo;
        float x, y;
        // Empty where the click must play nothing.
        std::optional<Played> expected;
    };
    // The strings are 29 pixels apart: high E at 54, B at 83, G at 112. A click goes to the
    // nearest, so y 100 is G, 12 away against 17 for B. Heights 30 and 220 are over half a spacing
    // outside the outer strings and play nothing. With a capo the open column sounds the capo's
    // fret.
    const Case cases[] = {
        {"open column, capo 3", 3, 50.0f, y(stringD), Played{stringD, 3}},
        {"between the nut and the capo bar", 3, cellMid(2), y(stringD), std::nullopt},
        {"the first fret past the capo", 3, cellMid(4), y(stringD), Played{stringD, 4}},
        {"open column, no capo", 0, 50.0f, y(lowE), Played{lowE, 0}},
        {"fret 5 on the A string", 0, cellMid(5), y(stringA), Played{stringA, 5}},
        {"fret 20", 0, cellMid(20), y(highE), Played{highE, 20}},
        {"just left of the nut", 0, 140.0f, y(highE), Played{highE, 0}},
        {"above the strings", 0, cellMid(5), 30.0f, std::nullopt},
        {"below the strings", 0, cellMid(5), 220.0f, std::nullopt},
        {"between the column and the neck", 0, 120.0f, y(stringG), std::nullopt},
        {"y 83 is the B string", 0, cellMid(3), 83.0f, Played{stringB, 3}},
        {"y 100 rounds to the G string", 0, cellMid(3), 100.0f, Played{stringG, 3}},
    };
    processor().setParameterFromEditor("velocity", 64.0f);
    for (const auto& c : cases)
    {
        processor().setParameterFromEditor("capo", static_cast<float>(c.capo));
        mouse.click({c.x, c.y});
        const auto events = test::takeEditorEvents(processor());
        if (!c.expected)
        {
            EXPECT_TRUE(events.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.what;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((Played{events[0].index, events[0].fret}), *c.expected) << c.what;
        EXPECT_EQ(events[0].kind, EditorEvent::FretNote) << c.what;
        EXPECT_FLOAT_EQ(events[0].velocity, 64.0f / 127.0f) << c.what;
        EXPECT_EQ(events[0].sampleSetFilter, -1) << c.what;
    }
}

TEST_F(FretboardTest, ADragAlongAStringPlaysEachNewCellOnce)
{
    mouse.press({cellMid(2), y(stringG)});
    // Steps of 4 pixels put many moves in each cell, and only a change of cell may play. The 3
    // pixels of drift stay well within the string's 14.5 on either side.
    for (float x = cellMid(2); x <= cellMid(5); x += 4.0f)
        mouse.drag({x, y(stringG) + 3.0f});
    mouse.drag({cellMid(4), y(stringG)}); // back one fret: a change from the last cell plays again
    mouse.drag({cellMid(4), y(stringG) - 2.0f});
    mouse.release({cellMid(4), y(stringG)});

    // The first entry comes from the press itself, before the mouse has moved.
    const std::vector<Played> expected{{stringG, 2}, {stringG, 3}, {stringG, 4}, {stringG, 5}, {stringG, 4}};
    EXPECT_EQ(played(), expected);

    mouse.click({cellMid(4), y(stringG)}); // a new gesture plays the same cell again
    EXPECT_EQ(played(), (std::vector<Played>{{stringG, 4}}));
}

TEST_F(FretboardTest, AStrumPlaysEveryCrossedStringOnceInCrossingOrder)
{
    const auto shape = processor().currentChordShape();
    const auto fretOf = [&](int s) { return shape.frets[static_cast<size_t>(s)]; };
    ASSERT_EQ(playedStringCount(shape), 6) << "E major's first shape sounds on every string";

    // Slowly from the high E down to the low E, then back up within the same gesture.
    mouse.press({strumX(), y(highE)});
    for (float py = y(highE); py <= y(lowE); py += 5.0f)
        mouse.drag({strumX(), py});
    // Back over strings that this gesture has already played, so nothing is added to the list.
    mouse.drag({strumX(), y(stringG)});
    mouse.release({strumX(), y(stringG)});
    std::vector<Played> downwards;
    for (int s = highE; s >= lowE; --s)
        downwards.push_back({s, fretOf(s)});
    EXPECT_EQ(played(), downwards);

    // One fast jump crosses every string between; a later gesture plays again.
    mouse.stroke({{strumX(), y(highE)}, {strumX(), y(lowE)}});
    EXPECT_EQ(played(), downwards);

    // 100 is nearest to G and 130 to D, 11 away against 18, so these points play B, G and D in
    // turn.
    mouse.stroke({{strumX(), 83.0f}, {strumX(), 100.0f}, {strumX(), 130.0f}});
    EXPECT_EQ(played(),
              (std::vector<Played>{
                  {stringB, fretOf(stringB)}, {stringG, fretOf(stringG)}, {stringD, fretOf(stringD)}}));

    // Both points lie off the strings, so nothing sounds although the jump passes all six.
    mouse.stroke({{strumX(), 30.0f}, {strumX(), 225.0f}});
    EXPECT_TRUE(played().empty()) << "outside the strings nothing plays";
}

TEST_F(FretboardTest, AStrumSkipsMutedAndSwitchedOffStrings)
{
    setChord(0, 0); // C major's first shape leaves the low E silent
    const auto shape = processor().currentChordShape();
    // A negative fret marks a string that the shape leaves silent.
    ASSERT_LT(shape.frets[lowE], 0);
    ASSERT_GE(shape.frets[stringD], 0);
    // The shape does have a fret for the D string, as just checked, so only this switch can keep
    // it quiet.
    processor().setParameterFromEditor("stringD", 0.0f);

    mouse.stroke({{strumX(), y(highE)}, {strumX(), y(lowE)}});
    std::vector<Played> expected;
    for (int s = highE; s >= lowE; --s)
        if (shape.frets[static_cast<size_t>(s)] >= 0 && s != stringD)
            expected.push_back({s, shape.frets[static_cast<size_t>(s)]});
    EXPECT_EQ(played(), expected);
}

//==============================================================================
// Where a fill drawn at some alpha over a known background lands between the two, 0..1.
float coverage(juce::Colour drawn, juce::Colour over, juce::Colour pixel)
{
    const float d[] = {drawn.getFloatRed(), drawn.getFloatGreen(), drawn.getFloatBlue()};
    const float b[] = {over.getFloatRed(), over.getFloatGreen(), over.getFloatBlue()};
    const float p[] = {pixel.getFloatRed(), pixel.getFloatGreen(), pixel.getFloatBlue()};
    // Measures on the channel where the two colours differ most, as dividing by a small difference
    // would magnify the rounding of 8-bit pixels. The colours must differ somewhere, or the
    // division is by zero. With 0.9 drawn over 0.1, a pixel of 0.852 gives 0.752 / 0.8 = 0.94.
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(d[i] - b[i]) > std::abs(d[widest] - b[widest]))
            widest = i;
    return (p[widest] - b[widest]) / (d[widest] - b[widest]);
}

TEST_F(FretboardTest, PaintLightsChordNotesByRootAndDimsSwitchedOffStrings)
{
    // E major (0 2 2 1 0 0): open E strings are roots, the open B is not; string A frets a B.
    processor().setParameterFromEditor("stringG", 0.0f);
    processor().setParameterFromEditor("stringHighE", 0.0f);
    const auto image = test::render(board);
    const auto markerPixel = [&](int s) { return image.getPixelAt(68, static_cast<int>(y(s))); };
    EXPECT_EQ(markerPixel(lowE), palette::accent);
    EXPECT_EQ(markerPixel(stringB), palette::brass);
    EXPECT_EQ(markerPixel(stringA), juce::Colour(0xff242a2e)) << "a fretted string's open marker is unlit";
    EXPECT_EQ(markerPixel(highE), juce::Colour(0xff242a2e)) << "a switched-off open string is unlit";

    // Inside a note circle, left of its name: the shadow (black at 0.4) lies over the board.
    const auto boardAt = [](float py) {
        // The board's vertical gradient, starting at y 33 and 188 pixels long, taken at the
        // pixel's middle: row 127 gives 94.5 / 188, about half way.
        return juce::Colour(0xff414955)
            .interpolatedWith(juce::Colour(0xff12151b), (py + 0.5f - 33.0f) / 188.0f);
    };
    const auto circleFill = [&](int s, int fret, juce::Colour fill)
    {
        const auto c = board.noteCentre(s, fret, 0);
        const int px = static_cast<int>(c.x - 6.0f), py = static_cast<int>(c.y - 6.0f);
        // The shadow is part of the background here; left out, the measured coverage would be off.
        const auto under = boardAt(static_cast<float>(py)).interpolatedWith(juce::Colours::black, 0.4f);
        return coverage(fill, under, image.getPixelAt(px, py));
    };
    // A sounding string's note is nearly opaque, that of a switched-off one only faint.
    EXPECT_NEAR(circleFill(stringA, 2, palette::brass), 0.94f, 0.04f);
    EXPECT_NEAR(circleFill(stringG, 1, palette::brass), 0.22f, 0.04f) << "G# of a switched-off string";
}

TEST_F(FretboardTest, PaintRingsTheFretEachStringSoundsNow)
{
    test::TinySampleSet guitar;
    processor().overrideSampleSet(guitar.set.get());
    const auto c = board.noteCentre(stringD, 7, 0);
    // Takes the brightest of six pixels to the right of the note and 6 above its centre, about 13
    // to 18 pixels away from it, so the check does not hang on the ring's exact radius.
    const auto ringColumnBrightness = [&]
    {
        const auto image = test::render(board);
        float brightest = 0.0f;
        for (int px = static_cast<int>(c.x) + 12; px <= static_cast<int>(c.x) + 17; ++px)
            brightest = std::max(brightest, image.getPixelAt(px, static_cast<int>(c.y) - 6).getBrightness());
        return brightest;
    };
    // Measured before the click, as the baseline for the same pixels.
    const float silent = ringColumnBrightness();

    mouse.click({c.x, c.y});
    // The click only queues the note; processing a block starts it, and the live fret is there to
    // draw after that.
    harness.process();
    ASSERT_EQ(processor().liveFret(stringD), 7);
    EXPECT_GT(ringColumnBrightness(), silent + 0.3f);
}

} // namespace
} // namespace rasmet
