/*
 * Steps through eight parameter combinations, pedal model and amplifier type moving together, and
 * compares the latency reported after each with the first one read.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace rasmet;

// Hosts compensate a fixed delay, so no pedal or amplifier setting may change it.
TEST(PedalAmpChain, ReportedLatencyIsIndependentOfPedalAndAmpSettings)
{
    test::ProcessorHarness h(44100.0, 256);
    const int reference = h.processor.getLatencySamples();
    EXPECT_GT(reference, 0);
    for (float enabled : {0.0f, 1.0f})
        for (float type : {0.0f, 1.0f, 2.0f, 3.0f})
        {
            h.set("pedalEnabled", enabled);
            h.set("pedalModel", type);
            h.set("ampType", type);
            // Prepared after the settings, so a latency derived from them would show here.
            h.processor.prepareToPlay(44100.0, 256);
            EXPECT_EQ(h.processor.getLatencySamples(), reference)
                << "pedal " << enabled << " amp type " << type;
            h.process();
        }
}
