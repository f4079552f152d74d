// corvel-render: renders the instrument offline into a WAV file (see --help).
#include "corvel-render/RenderCommand.h"
#include "samples/SampleLibrary.h"

#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // The parameter state and the sample library need the framework's message manager.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A render holds only the guitars its passes play.
    rasmet::SampleLibrary::loadOnlyWhatIsWaitedFor();
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));
    return rasmet::render::runRenderCommand(arguments);
}
