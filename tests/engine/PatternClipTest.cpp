#include "engine/PatternClip.h"
#include "rhythm/PatternText.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
ChordShape cMajor()
{
    ChordShape shape;
    shape.frets = {-1, 3, 2, 0, 1, 0};
    return shape;
}

PatternClip clipOf(const char* steps, float human = 0.0f)
{
    PerformanceSettings settings;
    settings.human = human;
    settings.strumMs = 0.0f; // the strings of a strum together, to read the times easily
    return patternClip(readPatternText(steps).steps, cMajor(), settings, 120.0);
}
} // namespace

TEST(PatternClip, WritesDownEveryStepAsThePlayerStrikesIt)
{
    // At 120 BPM an eighth is 0.25 s; a bar of 4/4 is 2 s.
    const auto clip = clipOf("D.U.XB-1");
    EXPECT_DOUBLE_EQ(clip.lengthSeconds, 2.0);
    ASSERT_EQ(clip.notes.size(), 5u + 5u + 5u + 1u + 1u);

    // The down strum rings until the up strum strikes its strings again.
    for (int i = 0; i < 5; ++i)
    {
        const auto& down = clip.notes[static_cast<size_t>(i)];
        EXPECT_EQ(down.startSeconds, 0.0);
        EXPECT_EQ(down.endSeconds, 0.5);
        EXPECT_EQ(down.direction, StrokeDirection::down);
    }
    EXPECT_EQ(clip.notes[5].string, 5); // the up strum from the high E
    EXPECT_EQ(clip.notes[5].direction, StrokeDirection::up);
    // The chucka's notes are short; the bass (A string, fret 3) then rings to the stop.
    EXPECT_NEAR(clip.notes[10].endSeconds - clip.notes[10].startSeconds, 0.06, 1e-9);
    const auto& bass = clip.notes[15];
    EXPECT_EQ(bass.startSeconds, 1.25);
    EXPECT_EQ(bass.string, 1);
    EXPECT_EQ(bass.fret, 3);
    EXPECT_EQ(bass.endSeconds, 1.5);
    // String 1, the high E open, to the end of the pass.
    EXPECT_EQ(clip.notes[16].string, 5);
    EXPECT_EQ(clip.notes[16].endSeconds, 2.0);

    // Humanising changes it, but the same clip comes out every time.
    EXPECT_EQ(clipOf("D.DU.UDU", 0.5f).notes.size(), clipOf("D.DU.UDU", 0.5f).notes.size());
    EXPECT_EQ(clipOf("D.DU.UDU", 0.5f).notes[3].velocity, clipOf("D.DU.UDU", 0.5f).notes[3].velocity);
}
