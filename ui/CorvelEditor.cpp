#include "ui/CorvelEditor.h"

#include "core/CorvelProcessor.h"

namespace rasmet
{

CorvelEditor::CorvelEditor(CorvelProcessor& p) : juce::AudioProcessorEditor(p), parameterView(p)
{
    addAndMakeVisible(parameterView);
    setResizable(true, true);
    setResizeLimits(designWidth / 2, designHeight / 2, designWidth * 2, designHeight * 2);
    setSize(designWidth, designHeight);
}

CorvelEditor::~CorvelEditor() = default;

void CorvelEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff15181c));
}

void CorvelEditor::resized()
{
    parameterView.setBounds(getLocalBounds().reduced(12));
}

} // namespace rasmet
