// corvel-snapshot: writes the editor as a PNG picture (see --help).
#include "corvel-snapshot/SnapshotCommand.h"

#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // The editor, the parameter state and the sample library need the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    return rasmet::snapshot::runSnapshotCommand(arguments);
}
