// corvel-tail-length: the tail, in seconds, that a new instrument reports to its host at the
// default settings and 120 BPM, as the VST3 wrapper passes it on. The LV2 description carries it,
// since an LV2 host has no call to ask for it.
#include "core/CorvelProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main()
{
    // The parameter state and the sample library need the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    const rasmet::CorvelProcessor processor;
    std::printf("%.3f\n", processor.getTailLengthSeconds());
    return 0;
}
