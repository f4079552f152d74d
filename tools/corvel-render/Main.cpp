// corvel-render: renders the instrument offline into a WAV file (see --help).
#include "corvel-render/ArgumentList.h"
#include "corvel-render/RenderCommand.h"
#include "samples/SampleLibrary.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main(int argc, char** argv)
{
    // The parameter state and the sample library need the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A render holds only the guitars its passes play.
    rasmet::SampleLibrary::loadOnlyWhatIsWaitedFor();
    juce::String error;
    const auto arguments = rasmet::render::ArgumentList::fromCommandLine(argc, argv, error);
    if (error.isNotEmpty())
    {
        std::fprintf(stderr, "%s: %s\n", "corvel-render", error.toRawUTF8());
        return 2;
    }
    return rasmet::render::runRenderCommand(arguments);
}
