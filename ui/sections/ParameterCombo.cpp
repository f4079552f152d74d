/*
 * Keeps a combo box and one parameter in step, translating between item ids and parameter values
 * in both directions.
 */
#include "ui/sections/ParameterCombo.h"

#include "core/EditorFacade.h"

namespace rasmet
{

juce::StringArray ParameterCombo::choicesOf(const juce::RangedAudioParameter& parameter)
{
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
        return choice->choices;
    return {};
}

void ParameterCombo::bind(EditorFacade& facade, Param parameter)
{
    auto& host = facade.parameter(parameter);
    lowest = juce::roundToInt(host.getNormalisableRange().start);
    // Ids start at 1 because 0 means no selection: with a range from -2, value 0 selects id 3.
    // Selecting silently keeps a host change from coming back through onChange as a new gesture.
    attachment = std::make_unique<juce::ParameterAttachment>(
        host, [this](float value)
        { setSelectedId(static_cast<int>(value) - lowest + 1, juce::dontSendNotification); });
    attachment->sendInitialUpdate();
    onChange = [this]
    {
        if (getSelectedId() <= 0)
            return;
        attachment->setValueAsCompleteGesture(static_cast<float>(lowest + getSelectedId() - 1));
        if (onChosen)
            onChosen();
    };
}

} // namespace rasmet
