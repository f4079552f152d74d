#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The framework needs its message manager for parameters, plug-in hosting and timers.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
