/*
 * Builds a captioned knob in its constructor and leaves the rest to the parameter attachment,
 * which carries values between knob and parameter. The order matters: colours come before the text
 * box is used, and the view's texts and the reset value come after the attachment.
 */
#include "ui/sections/ParameterDial.h"

#include "common/ParameterUnits.h"
#include "core/EditorFacade.h"
#include "ui/CorvelLook.h"
#include "ui/DialText.h"
#include "ui/ParameterIdText.h"

namespace rasmet
{
namespace
{
// Radians clockwise from the top: the two angles lie 0.78 pi either side of 2 pi, so the middle of
// the travel points straight up.
constexpr float startAngle = 1.22f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.78f * juce::MathConstants<float>::pi;
constexpr int captionHeight = 19;
// Less than captionHeight, so the caption's lowest 3 px overlap the knob.
constexpr int knobTop = 16;
constexpr int textBoxHeight = 20;
constexpr int textBoxInset = 4;
} // namespace

ParameterDial::ParameterDial(EditorFacade& facade, Param parameter, const juce::String& captionText,
                             juce::Rectangle<int> box)
{
    // Widening the component moves its origin left by the overhang; placing the knob at x =
    // captionOverhang puts it back on the box's left edge.
    setBounds(box.expanded(captionOverhang, 0));
    const int width = box.getWidth();

    knob.setComponentID(parameterIdText(parameter));
    knob.setName(captionText);
    knob.setTitle(captionText);
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRotaryParameters(startAngle, endAngle, true);
    knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, width - textBoxInset, textBoxHeight);
    // The text box takes its colours when it is made, before the dial sits in the view.
    knob.setColour(juce::Slider::textBoxTextColourId, palette::accent);
    knob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    knob.setBounds(captionOverhang, knobTop, width, box.getHeight() - knobTop);
    addAndMakeVisible(knob);

    label.setText(captionText, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(CorvelLook::uiFont(13.0f));
    // The label lies over the knob's top edge and would otherwise swallow clicks there.
    label.setInterceptsMouseClicks(false, false);
    label.setBounds(0, 0, getWidth(), captionHeight);
    addAndMakeVisible(label);

    auto& host = facade.parameter(parameter);
    attachment = std::make_unique<juce::SliderParameterAttachment>(host, knob);
    // The attachment installs the parameter's own texts; the dial shows the view's.
    useDialTexts(knob, hostValueUnit(parameter), DialTexts::wholeMilliseconds);
    // The parameter stores its default as 0 to 1, while the slider expects it in the parameter's
    // own range.
    knob.setDoubleClickReturnValue(true, host.convertFrom0to1(host.getDefaultValue()));
}

} // namespace rasmet
