/*
 * Lays out the pedal page once at fixed coordinates, ties its controls to the plug-in's parameters
 * and then keeps the texts in step by polling. Edits reach the parameters through the attachments,
 * while a choice in the preset box goes to the facade as a model and preset index. A timer calls
 * update(), which reads the values back, rebuilds the model's texts when the index differs from
 * shownModel and selects the preset that the values match. That selection is made silently, so
 * recognising a preset does not apply it again.
 */
#include "ui/PedalPanel.h"

#include "common/ParameterUnits.h"
#include "core/EditorFacade.h"
#include "core/SettingsGathering.h"
#include "effects/PedalModels.h"
#include "presets/EffectPresets.h"
#include "ui/CorvelLook.h"
#include "ui/DialText.h"
#include "ui/ParameterIdText.h"
#include "ui/sections/ParameterCombo.h"

namespace rasmet
{
namespace
{
constexpr int refreshHz = 24;
// Angles run clockwise from twelve o'clock in radians. The two ends add up to 4 pi, so the sweep
// of 1.56 pi, about 281 degrees, is symmetrical about the top.
constexpr double rotaryStart = 1.22 * juce::MathConstants<double>::pi;
constexpr double rotaryEnd = 2.78 * juce::MathConstants<double>::pi;

struct KnobSpec
{
    Param parameter;
    const char* componentId;
};
// The rows must stay in the order of PedalPanel::Knob: the constructor pairs row i with dials[i],
// and update() fills captions, titles and tooltips by the same index. The component ID here goes
// to the caption; the slider is named by its parameter ID.
constexpr std::array<KnobSpec, PedalPanel::knobCount> knobSpecs{{
    {Param::pedalDrive, "pedal-drive-label"},
    {Param::pedalTone, "pedal-tone-label"},
    {Param::pedalLevel, "pedal-level-label"},
}};

const char* const modelTooltip =
    "Independent Halvern models following the TS808, DS-1, RAT and Big Muff circuit "
    "characters. Pedal runs before the amplifier. Model changes crossfade smoothly.";
const char* const presetTooltip =
    "Four presets for each circuit. A pedal preset enables this pedal and changes "
    "only its controls; guitar, amplifier, FX and MIDI performance stay as set.";
const char* const mixTooltip =
    "0%: latency-aligned dry guitar. 100%: pedal only. Amp and studio FX follow this "
    "blend. Pedal bypass has exactly the same latency.";
const char* const sustainTooltip =
    "Sustain sets how strongly the two feedback-diode stages compress and distort the note.";
// The default quoted here, like the range and default in the level text, is written by hand, while
// the knob takes its own from the parameter. A change to the parameter must be repeated in these
// texts.
const char* const driveTooltip =
    "Gain into this model's clipping and filtering stages. Double-click restores 45%.";
const char* const filterTooltip =
    "Filter follows the RAT direction: turn up to cut more treble, from bright to dark.";
const char* const toneTooltip =
    "Tone follows this circuit's low/high frequency balance. Turn up for a brighter sound.";
const char* const levelTooltip =
    "Pedal output level, -30 to +12 dB. Raising it pushes the amplifier harder. Double-click restores -6 dB.";

constexpr int bigMuffModel = 3, ratModel = 2;

// The real default of a parameter, where double-click and Alt-click take a knob.
double defaultOf(const juce::RangedAudioParameter& parameter)
{
    // The parameter keeps its default normalised to 0..1, but the slider works in the parameter's
    // own units.
    return parameter.convertFrom0to1(parameter.getDefaultValue());
}

const PedalModelInfo& modelInfo(int model)
{
    // The clamp keeps the table lookup in range: -1 gives the first model and pedalModelCount
    // gives the last.
    return pedalModels[static_cast<size_t>(juce::jlimit(0, pedalModelCount - 1, model))];
}
} // namespace

PedalPanel::PedalPanel(EditorFacade& f) : facade(f)
{
    setComponentID("distortion-pedals");
    setSize(380, 244);

    // The items must be in the box before the attachment is made, because the attachment sends the
    // current value at once and turns it into a row by the number of items.
    modelBox.addItemList(ParameterCombo::choicesOf(facade.parameter(Param::pedalModel)), 1);
    modelBox.setComponentID("pedal-model");
    modelBox.setBounds(16, 3, 240, 29);
    modelBox.setTooltip(modelTooltip);
    addAndMakeVisible(modelBox);
    modelAttachment =
        std::make_unique<juce::ComboBoxParameterAttachment>(facade.parameter(Param::pedalModel), modelBox);

    enabledToggle.setComponentID("pedal-enabled");
    enabledToggle.setBounds(264, 3, 100, 29);
    addAndMakeVisible(enabledToggle);
    enabledAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        facade.parameter(Param::pedalEnabled), enabledToggle);

    presetBox.setComponentID("pedal-preset");
    presetBox.setBounds(16, 39, 348, 29);
    presetBox.setTooltip(presetTooltip);
    presetBox.setTextWhenNothingSelected(customPresetText);
    presetBox.onChange = [this]
    {
        // Id 0 means that nothing is selected, so it applies nothing. Ids are one above the preset
        // index: choosing id 1 applies preset 0 of the current model.
        if (presetBox.getSelectedId() > 0)
            facade.applyPedalPreset(facade.integer(Param::pedalModel), presetBox.getSelectedId() - 1);
    };
    addAndMakeVisible(presetBox);

    for (size_t i = 0; i < dials.size(); ++i)
    {
        auto& dial = dials[i];
        const auto& knobSpec = knobSpecs[i];
        // Each column is 110 wide with a gap of 7, so the three start at x = 9, 126 and 243.
        const int x = 9 + 117 * static_cast<int>(i);
        dial.caption.setComponentID(knobSpec.componentId);
        dial.caption.setFont(CorvelLook::uiFont(13.0f));
        dial.caption.setJustificationType(juce::Justification::centred);
        dial.caption.setInterceptsMouseClicks(false, false);
        dial.caption.setBounds(x, 84, 110, 18);
        addAndMakeVisible(dial.caption);

        auto& s = dial.slider;
        const auto id = parameterIdText(knobSpec.parameter);
        s.setComponentID(id);
        s.setName(id);
        s.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        s.setRotaryParameters(static_cast<float>(rotaryStart), static_cast<float>(rotaryEnd), true);
        s.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 106, 20);
        s.setBounds(x, 101, 110, 84);
        addAndMakeVisible(s);
        auto& host = facade.parameter(knobSpec.parameter);
        dial.attachment = std::make_unique<juce::SliderParameterAttachment>(host, s);
        // The attachment installs the host's texts; the knob shows the editor's.
        useDialTexts(s, hostValueUnit(knobSpec.parameter));
        // This follows the attachment because the attachment sets a double-click value of its own.
        s.setDoubleClickReturnValue(true, defaultOf(host), juce::ModifierKeys::altModifier);
    }

    mixSlider.setComponentID(parameterIdText(Param::pedalMix));
    mixSlider.setName("Pedal dry / wet");
    mixSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    mixSlider.setTextBoxStyle(juce::Slider::TextBoxRight, false, 55, 22);
    mixSlider.setBounds(84, 187, 280, 32);
    mixSlider.setTooltip(mixTooltip);
    addAndMakeVisible(mixSlider);
    auto& mix = facade.parameter(Param::pedalMix);
    mixAttachment = std::make_unique<juce::SliderParameterAttachment>(mix, mixSlider);
    useDialTexts(mixSlider, hostValueUnit(Param::pedalMix));
    mixSlider.setDoubleClickReturnValue(true, defaultOf(mix), juce::ModifierKeys::altModifier);

    mixLabel.setText("Dry / Wet", juce::dontSendNotification);
    mixLabel.setFont(CorvelLook::uiFont(13.0f));
    mixLabel.setBounds(16, 192, 74, 22);
    addAndMakeVisible(mixLabel);

    // shownModel starts at -1, which currentModel() cannot return, so this first call builds the
    // preset list and texts before the timer starts.
    update();
    startTimerHz(refreshHz);
}

PedalPanel::~PedalPanel()
{
    // The timer base outlives the members during destruction, so ticks end here, before anything
    // update() uses is gone.
    stopTimer();
}

int PedalPanel::currentModel() const
{
    return juce::jlimit(0, pedalModelCount - 1, facade.integer(Param::pedalModel));
}

void PedalPanel::update()
{
    const int model = currentModel();
    // Only a new model rebuilds the texts; doing so on each tick would empty the preset list 24
    // times a second.
    if (model != shownModel)
    {
        shownModel = model;
        const auto& info = modelInfo(model);
        // Clearing also resets the selected id to 0, so the comparison at the end selects a
        // matching preset again even when its number is the same as under the former model.
        presetBox.clear(juce::dontSendNotification);
        const auto& presets = pedalPresets(model);
        for (size_t k = 0; k < presets.size(); ++k)
            presetBox.addItem(presets[k].name, static_cast<int>(k) + 1);

        const std::array<juce::String, knobCount> captions{info.driveLabel, info.toneLabel, "Level"};
        // Titles are what accessibility clients read out, so the last knob is named in full where
        // its visible caption is just "Level".
        const std::array<juce::String, knobCount> titles{info.driveLabel, info.toneLabel, "Pedal level"};
        const std::array<juce::String, knobCount> tooltips{
            model == bigMuffModel ? sustainTooltip : driveTooltip,
            model == ratModel ? filterTooltip : toneTooltip, levelTooltip};
        for (size_t i = 0; i < dials.size(); ++i)
        {
            dials[i].caption.setText(captions[i], juce::dontSendNotification);
            dials[i].slider.setTitle(titles[i]);
            dials[i].slider.setTooltip(tooltips[i]);
            dials[i].slider.setColour(juce::Slider::textBoxTextColourId, juce::Colour(info.colour));
        }
        // The knob area is painted in the model's colour, and the timer itself repaints only the
        // strip at the bottom.
        repaint();
    }

    const auto settings = gatherPedalSettings(facade.parameterValues());
    const int preset = recognisedPedalPreset(settings.enabled, model, settings.drive, settings.tone,
                                             settings.level, settings.mix);
    // Preset 2 selects id 3, and a result of -1 gives id 0, which shows customPresetText. Sending
    // no notification keeps onChange from applying the preset over the user's values.
    if (presetBox.getSelectedId() != preset + 1)
        presetBox.setSelectedId(preset + 1, juce::dontSendNotification);
}

// A parent installs its look before it adds the panel: the knobs' text boxes, made at construction,
// must be rebuilt in that look.
void PedalPanel::parentHierarchyChanged()
{
    sendLookAndFeelChange();
}

void PedalPanel::timerCallback()
{
    update();
    // The strip from y = 220 to 244 holds the subtitle that paint() draws at 223 to 241.
    repaint(0, 220, getWidth(), 24);
}

juce::String PedalPanel::subtitleText() const
{
    return juce::String(modelInfo(currentModel()).subtitle) + " / before amp";
}

void PedalPanel::paint(juce::Graphics& g)
{
    const juce::Colour c(modelInfo(currentModel()).colour);
    const juce::Rectangle<float> knobArea{6.0f, 76.0f, 368.0f, 108.0f};
    g.setColour(c.withAlpha(0.06f));
    g.fillRoundedRectangle(knobArea, 9.0f);
    g.setColour(c.withAlpha(0.5f));
    g.drawRoundedRectangle(knobArea, 9.0f, 1.0f);
    g.setColour(c);
    g.setFont(CorvelLook::uiFont(12.0f));
    g.drawText(subtitleText(), juce::Rectangle<float>(16.0f, 223.0f, 348.0f, 18.0f),
               juce::Justification::centredLeft, true);
}

} // namespace rasmet
