#pragma once

#include "common/ValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet
{

// How the editor's dials write and read their values: in the unit of their parameter, as hosts
// show it (ParameterUnits), except that the instrument view's own dials give milliseconds in whole
// numbers. Message thread only.
enum class DialTexts
{
    asHosts,
    wholeMilliseconds
};

juce::String dialValueText(ValueUnit unit, double value, DialTexts style);

// Gives a slider its value texts, replacing the ones a parameter attachment installed, and reads
// typed text back the one way every dial does: the leading number, with or without its unit; text
// without a number leaves the dial where it was.
void useDialTexts(juce::Slider& slider, ValueUnit unit, DialTexts style = DialTexts::asHosts);

} // namespace rasmet
