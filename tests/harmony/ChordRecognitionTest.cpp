#include "harmony/ChordRecognition.h"
#include "harmony/ChordLibrary.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace rasmet;

namespace
{
struct Case
{
    std::initializer_list<int> keys; // lowest first
    const char* name;                // nullptr: not named
};
} // namespace

TEST(ChordRecognition, NamesHeldKeysByItsFixedRule)
{
    const ChordLibrary library;
    const ChordRecognizer recognizer(library);
    const Case cases[] = {
        {{48, 52, 55}, "C"},
        {{52, 55, 60}, "C/E"}, // an inversion is a slash chord
        {{43, 48, 52}, "C/G"},
        {{45, 48, 52}, "Am"},
        {{48, 52, 55, 58}, "C7"},
        {{48, 52, 55, 59}, "Cmaj7"},
        {{48, 51, 55, 58}, "Cm7"},
        {{48, 52, 55, 57}, "C6"},  // C E G A: the root in the bass wins over Am7/C
        {{45, 48, 52, 55}, "Am7"}, // A C E G
        {{48, 52, 58}, "C7"},      // no quality fits: the fifth may be left out
        {{48, 55}, "C5"},          // two notes: only a fifth is a chord
        {{43, 48}, "C5/G"},
        {{48, 51, 54, 57}, "Cdim7"}, // symmetric chords take the lowest note as root
        {{48, 52, 56}, "Caug"},
        {{50, 54, 57, 60, 64}, "D9"},
        {{47, 50, 53, 57}, "Bm7b5"},  // not Dm6/B
        {{40, 44, 47, 50, 64}, "E7"}, // doublings change nothing
        {{48, 52}, nullptr},          // a third alone
        {{48}, nullptr},
        {{48, 49, 50}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases)
    {
        int mask = 0;
        for (int key : c.keys)
            mask |= 1 << (key % 12);
        const int lowest = c.keys.size() > 0 ? *c.keys.begin() % 12 : 0;
        ChordSymbol chord;
        const bool named = recognizer.name(mask, lowest, chord);
        SCOPED_TRACE(c.name != nullptr ? c.name : "(none)");
        ASSERT_EQ(named, c.name != nullptr);
        if (named)
        {
            EXPECT_EQ(recognisedChordName(library, chord), c.name);
        }
    }
}
