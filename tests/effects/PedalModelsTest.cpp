#include "effects/PedalModels.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace rasmet;

// The pedal panel labels each model by this table, the host by the parameter's choices.
TEST(PedalModels, TableNamesAreThePedalModelChoices)
{
    test::ProcessorHarness h;
    auto* choice =
        dynamic_cast<juce::AudioParameterChoice*>(h.processor.parameterState().getParameter("pedalModel"));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->choices.size(), pedalModelCount);
    for (int i = 0; i < pedalModelCount; ++i)
        EXPECT_EQ(choice->choices[i], juce::String(pedalModels[static_cast<size_t>(i)].name));
    EXPECT_STREQ(pedalModels[2].toneLabel, "Filter");
}
