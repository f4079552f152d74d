#include "core/CorvelProcessor.h"
#include "ui/CorvelEditor.h"

// The plug-in module's factory entry: one processor per instance, with the instrument's editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    rasmet::CorvelProcessor::setEditorFactory(
        [](rasmet::CorvelProcessor& processor) -> juce::AudioProcessorEditor*
        { return new rasmet::CorvelEditor(processor); });
    return new rasmet::CorvelProcessor();
}
