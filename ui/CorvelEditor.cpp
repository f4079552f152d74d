#include "ui/CorvelEditor.h"

#include "core/CorvelProcessor.h"
#include "samples/SampleLibrary.h"
#include "ui/CorvelLook.h"

namespace rasmet
{
namespace
{
using namespace palette;
constexpr int playBarHeight = 56;
} // namespace

CorvelEditor::CorvelEditor(CorvelProcessor& p) : juce::AudioProcessorEditor(p), corvel(p), parameterView(p)
{
    addStrokeButton(strumDown, "strum-down", EditorEvent::StrumDown);
    addStrokeButton(strumUp, "strum-up", EditorEvent::StrumUp);
    addStrokeButton(pickChord, "pick-chord", EditorEvent::PickChord);
    addStrokeButton(stop, "stop", EditorEvent::Stop);

    status.setColour(juce::Label::textColourId, muted);
    status.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(status);
    addAndMakeVisible(parameterView);

    setResizable(true, true);
    setResizeLimits(designWidth / 2, designHeight / 2, designWidth * 2, designHeight * 2);
    setSize(designWidth, designHeight);
    timerCallback();
    startTimerHz(5);
}

CorvelEditor::~CorvelEditor() = default;

void CorvelEditor::addStrokeButton(juce::TextButton& button, const juce::String& componentId, int kind)
{
    button.setComponentID(componentId);
    button.setColour(juce::TextButton::buttonColourId, panel);
    button.setColour(juce::TextButton::textColourOffId, ink);
    button.onClick = [this, kind]
    {
        EditorEvent event;
        event.kind = kind;
        event.velocity = 0.8f;
        corvel.postEditorEvent(event);
    };
    addAndMakeVisible(button);
}

void CorvelEditor::timerCallback()
{
    status.setText(corvel.sampleLibrary().getStatus(), juce::dontSendNotification);
}

void CorvelEditor::paint(juce::Graphics& g)
{
    g.fillAll(background);
    g.setColour(accent);
    g.fillRect(0, playBarHeight - 2, getWidth(), 2);
}

void CorvelEditor::resized()
{
    auto area = getLocalBounds();
    auto bar = area.removeFromTop(playBarHeight).reduced(12, 8);
    bar.removeFromBottom(2);
    for (auto* button : {&strumDown, &strumUp, &pickChord})
    {
        button->setBounds(bar.removeFromLeft(130));
        bar.removeFromLeft(8);
    }
    stop.setBounds(bar.removeFromLeft(82));
    status.setBounds(bar.withTrimmedLeft(16));
    parameterView.setBounds(area.reduced(12));
}

} // namespace rasmet
