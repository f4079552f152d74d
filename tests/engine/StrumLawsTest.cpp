/*
 * Checks the arithmetic that turns a chord shape into timed strokes: which strings sound and in
 * what order, how far each entry is delayed, how loud and bright it is, and how long an
 * arpeggiator step lasts. Expected values are written out as numbers, so a change to a curve or
 * limit shows up here. The random cases rely on a default-constructed generator starting from a
 * fixed seed, which lets a second instance replay the first.
 */
#include "engine/StrumLaws.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;

namespace
{
const std::array<int, 6> standard{40, 45, 50, 55, 59, 64};
const std::array<int, 6> allOpen{0, 0, 0, 0, 0, 0};
// Frets run from the lowest string up: -1 leaves a string out, 0 plays it open.
const std::array<int, 6> cMajor{-1, 3, 2, 0, 1, 0};

std::vector<int> entries(const StringOrder& order)
{
    return {order.strings.begin(), order.strings.begin() + order.count};
}
} // namespace

TEST(EngineRandom, FollowsTheXorshiftSequenceFromItsSeed)
{
    EngineRandom random;
    std::uint32_t s = 0x6C616365u;
    for (int i = 0; i < 5; ++i)
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        EXPECT_DOUBLE_EQ(random.next(), (s % 65536u) / 65535.0);
    }
}

TEST(StrumLaws, SixStringSpreadOf70MsAt48kHzStartsAtTheRecordedOffsets)
{
    const double spread = 70.0 * 0.001 * 48000.0;
    // The gaps shrink from 841 to 587 frames, so the strum speeds up, and the last entry lands on
    // the full spread of 3360.
    const int expected[] = {0, 841, 1527, 2165, 2773, 3360};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<int>(strumOffset(spread, i, 6)), expected[i]) << "entry " << i;
    // A lone string has no later entry to spread towards, so it starts at once.
    EXPECT_EQ(strumOffset(spread, 0, 1), 0.0);
}

TEST(StrumLaws, LoudnessAndBrightnessPerStroke)
{
    EXPECT_FLOAT_EQ(strokeLoudness(StrokeKind::strumUp, 0, 5), 1.01f);
    EXPECT_FLOAT_EQ(strokeLoudness(StrokeKind::strumDown, 0, 5), 1.0f - 0.115f);
    EXPECT_FLOAT_EQ(strokeLoudness(StrokeKind::pickChord, 0, 3), 1.0f);
    EXPECT_FLOAT_EQ(strokeLoudness(StrokeKind::pickChord, 1, 3), 0.92f);
    EXPECT_FLOAT_EQ(strokeBrightness(StrokeKind::strumUp), 0.08f);
    EXPECT_FLOAT_EQ(strokeBrightness(StrokeKind::strumDown), -0.035f);
    EXPECT_FLOAT_EQ(strokeBrightness(StrokeKind::pickChord), 0.0f);
}

TEST(StrumLaws, OrdersSkipUnplayedStrings)
{
    EngineRandom random;
    EXPECT_EQ(entries(strumOrder(cMajor, standard, +1)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(entries(strumOrder(cMajor, standard, -1)), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(entries(pickOrder(cMajor, standard, 1, random)), (std::vector<int>{5, 4, 3, 2, 1}));
    // Up and down again without repeating either end: ten entries for six strings, so a looping
    // pattern never strikes string 0 or 5 twice in a row.
    EXPECT_EQ(entries(pickOrder(allOpen, standard, 2, random)),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 4, 3, 2, 1}));
    // A note below MIDI 0 does not sound.
    const std::array<int, 6> lowTuning{-3, 45, 50, 55, 59, 64};
    EXPECT_EQ(entries(strumOrder({1, -1, -1, -1, -1, 0}, lowTuning, +1)), (std::vector<int>{5}));
}

TEST(StrumLaws, RandomPatternIsAShuffleDrivenByTheSharedGenerator)
{
    EngineRandom random;
    EngineRandom replay;
    const auto order = entries(pickOrder(allOpen, standard, 3, random));
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Five draws, one per swap.
    for (int i = 0; i < 5; ++i)
        replay.next();
    EXPECT_EQ(random.currentState(), replay.currentState());
}

TEST(StrumLaws, StepLengthFollowsTempoAndDivision)
{
    EXPECT_DOUBLE_EQ(arpeggiatorStepLength(48000.0, 120.0, 1), 12000.0);
    EXPECT_DOUBLE_EQ(arpeggiatorStepLength(48000.0, 120.0, 0), 24000.0);
    EXPECT_DOUBLE_EQ(arpeggiatorStepLength(48000.0, 120.0, 3), 8000.0);
    // Out-of-range input is limited: 1000 bpm counts as 300 and division 9 as 3, giving 9600 / 3 =
    // 3200 frames.
    EXPECT_DOUBLE_EQ(arpeggiatorStepLength(48000.0, 1000.0, 9), 48000.0 * 60.0 / 300.0 / 3.0);
    // 96000 frames is one quarter at 30 bpm, the lower tempo limit, undivided.
    EXPECT_DOUBLE_EQ(arpeggiatorStepLength(48000.0, 10.0, -2), 96000.0);
}
