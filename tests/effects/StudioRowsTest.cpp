/*
 * Each StudioRow name is paired at compile time with the Param of the same spelling, and the table
 * row it indexes is compared with it at run time; two closing count checks cover what a list of
 * names can't.
 */
#include "effects/StudioRows.h"
#include "common/EffectParameterTable.h"

#include <gtest/gtest.h>

using namespace rasmet;

// The studio chain reads its lanes by row name; each name must index the table row of the parameter
// with the same name, or a section would quietly read another knob.
TEST(StudioRows, EveryRowNameIndexesThatParameterInTheEffectTable)
{
// The one bare name serves as StudioRow enumerator, Param enumerator and failure text, so a check
// can't pair two different names. EXPECT rather than ASSERT lets one run report every shifted row.
#define CORVEL_CHECK_ROW(name)                                                                               \
    EXPECT_EQ(effectParameterTable[rowIndex(StudioRow::name)].param, Param::name) << #name
    CORVEL_CHECK_ROW(tone);
    CORVEL_CHECK_ROW(body);
    CORVEL_CHECK_ROW(air);
    CORVEL_CHECK_ROW(lowCut);
    CORVEL_CHECK_ROW(bodyFreq);
    CORVEL_CHECK_ROW(toneMix);
    CORVEL_CHECK_ROW(compress);
    CORVEL_CHECK_ROW(compThreshold);
    CORVEL_CHECK_ROW(compRatio);
    CORVEL_CHECK_ROW(compAttack);
    CORVEL_CHECK_ROW(compRelease);
    CORVEL_CHECK_ROW(compMakeup);
    CORVEL_CHECK_ROW(driveMix);
    CORVEL_CHECK_ROW(driveGain);
    CORVEL_CHECK_ROW(driveTone);
    CORVEL_CHECK_ROW(driveBias);
    CORVEL_CHECK_ROW(cabinet);
    CORVEL_CHECK_ROW(driveLevel);
    // The mod section's mix goes by the name chorus, without the mod prefix of its other rows.
    CORVEL_CHECK_ROW(chorus);
    CORVEL_CHECK_ROW(modRate);
    CORVEL_CHECK_ROW(modDepth);
    CORVEL_CHECK_ROW(modCentre);
    CORVEL_CHECK_ROW(modFeedback);
    CORVEL_CHECK_ROW(modWidth);
    CORVEL_CHECK_ROW(delay);
    CORVEL_CHECK_ROW(delayTime);
    CORVEL_CHECK_ROW(feedback);
    CORVEL_CHECK_ROW(crossfeed);
    CORVEL_CHECK_ROW(delayLow);
    CORVEL_CHECK_ROW(delayHigh);
    CORVEL_CHECK_ROW(delayColour);
    CORVEL_CHECK_ROW(delayWidth);
    CORVEL_CHECK_ROW(reverb);
    CORVEL_CHECK_ROW(reverbDecay);
    CORVEL_CHECK_ROW(preDelay);
    CORVEL_CHECK_ROW(room);
    CORVEL_CHECK_ROW(damping);
    CORVEL_CHECK_ROW(reverbWidth);
    CORVEL_CHECK_ROW(reverbLow);
    CORVEL_CHECK_ROW(reverbHigh);
    CORVEL_CHECK_ROW(output);
    CORVEL_CHECK_ROW(pan);
    CORVEL_CHECK_ROW(width);
    CORVEL_CHECK_ROW(fxMix);
    CORVEL_CHECK_ROW(ceiling);
    CORVEL_CHECK_ROW(limitRelease);
#undef CORVEL_CHECK_ROW
    // A table row added without a StudioRow name passes every check above but breaks this
    // equality. A row added to both keeps it, so it needs its own line above.
    EXPECT_EQ(static_cast<int>(StudioRow::count), effectRowCount);
    EXPECT_EQ(static_cast<int>(StudioSection::count), effectSectionCount);
}
