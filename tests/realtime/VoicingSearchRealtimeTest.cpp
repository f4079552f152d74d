/*
 * Runs the chord shape searches for each quality and root, without and with a capo, inside one
 * real-time scope, and sums their results so that they can be checked once the scope has closed.
 */
#include "harmony/ChordLibrary.h"
#include "harmony/VoicingSearch.h"
#include "realtime/RealtimeCheck.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

TEST(VoicingSearchRealtime, SearchesNeitherAllocateNorLock)
{
    const ChordLibrary chords;
    StringTuning capoFive;
    capoFive.capo = 5;
    int played = 0;
    {
        ScopedRealtimeCheck realtime;
        for (const auto& tuning : {StringTuning{}, capoFive})
            for (int quality = 0; quality < chords.qualityCount(); ++quality)
                for (int root = 0; root < 12; ++root)
                {
                    played += playedStringCount(getShape(chords, root, quality, 3, -1, tuning));
                    played += countShapes(chords, root, quality, root, tuning);
                    // The second argument goes from 36 at root 0 to 80 at root 11.
                    played += playedStringCount(shapeNear(chords, 36 + root * 4, quality, -2, -1, tuning));
                }
    }
    EXPECT_GT(played, 0);
}
