#pragma once

#include "common/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace rasmet
{

class EditorFacade;

// A combo box bound to a choice or whole-number parameter: item id (value - lowest + 1) shows the
// value, where lowest is the start of the parameter's range, and choosing an item sets the value as
// one complete gesture, then calls onChosen. The owner adds the items (addChoicesOf for the
// parameter's own texts) and then binds. Message thread only.
class ParameterCombo : public juce::ComboBox
{
public:
    ParameterCombo() = default;

    // The parameter's choice texts, items 1..n in choice order.
    static juce::StringArray choicesOf(const juce::RangedAudioParameter& parameter);

    // Shows the parameter's value now and whenever it changes.
    void bind(EditorFacade& facade, Param parameter);

    std::function<void()> onChosen;

private:
    std::unique_ptr<juce::ParameterAttachment> attachment;
    int lowest = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterCombo)
};

} // namespace rasmet
