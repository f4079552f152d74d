#include "engine/StringPlacement.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
PlacementRequest request(std::initializer_list<int> notes, int capo = 0, int baseFret = 0)
{
    PlacementRequest r;
    r.openNotes = {40, 45, 50, 55, 59, 64};
    r.capo = capo;
    r.baseFret = baseFret;
    for (int n : notes)
        r.notes[static_cast<std::size_t>(r.count++)] = n;
    return r;
}

std::vector<int> placed(const PlacementRequest& r)
{
    const auto strings = placeOnStrings(r);
    return {strings.begin(), strings.begin() + r.count};
}
} // namespace

TEST(StringPlacement, ChoosesStringsAsAGuitaristWould)
{
    struct Case
    {
        const char* what;
        PlacementRequest request;
        std::vector<int> strings;
    };
    const Case cases[] = {
        {"open E major chord", request({40, 47, 52, 56, 59, 64}), {0, 1, 2, 3, 4, 5}},
        {"two notes only on the low string: one is dropped", request({40, 41}, 0, 1), {-1, 0}},
        {"below the lowest open string", request({39}), {-1}},
        {"below the capo", request({41}, 2), {-1}},
        {"above fret 20 on every string", request({85}), {-1}},
        {"a single note near the chord's position", request({64}, 0, 7), {4}},
        {"a single note with no position goes low on the neck", request({64}), {5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placed(c.request), c.strings) << c.what;
}

TEST(StringPlacement, AvoidsStringsThatHoldANote)
{
    auto r = request({64});
    r.stringPenalty[5] = heldStringPenalty;
    EXPECT_EQ(placed(r), (std::vector<int>{4})); // B string fret 5 instead of the held open E

    r.stringPenalty[5] = soundingStringPenalty;
    r.stringPenalty[4] = soundingStringPenalty;
    EXPECT_EQ(placed(r), (std::vector<int>{3})); // G string fret 9

    // Placing a note always beats leaving it out, even on a held string.
    auto low = request({40});
    low.stringPenalty[0] = heldStringPenalty;
    EXPECT_EQ(placed(low), (std::vector<int>{0}));
}

TEST(StringPlacement, PrefersACompactHandOverLowFrets)
{
    // A major at base fret 5: the open shape (frets 0 2 2 2, no spread) beats the barre at the
    // fifth fret (frets 5 7 7 6), whose spread of 2 costs 48.
    EXPECT_EQ(placed(request({45, 52, 57, 61}, 0, 5)), (std::vector<int>{1, 2, 3, 4}));
    // With a capo at 4 the open strings are out of reach, and the hand stays within three frets.
    EXPECT_EQ(placed(request({45, 52, 57, 61}, 4, 5)), (std::vector<int>{0, 1, 2, 3}));
}
