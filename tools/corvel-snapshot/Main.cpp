// corvel-snapshot: writes the editor as a PNG picture (see --help).
#include "corvel-render/ArgumentList.h"
#include "corvel-snapshot/SnapshotCommand.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // The editor, the parameter state and the sample library need the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::String error;
    const auto arguments = rasmet::render::ArgumentList::fromCommandLine(argc, argv, error);
    if (error.isNotEmpty())
    {
        std::fprintf(stderr, "%s: %s\n", "corvel-snapshot", error.toRawUTF8());
        return 2;
    }
    return rasmet::snapshot::runSnapshotCommand(arguments);
}
