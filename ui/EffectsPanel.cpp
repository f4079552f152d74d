/*
 * Shows one effect section at a time on a card with tabs, a preset list, an on/off switch and
 * dials. All dials are built and attached once; selectSection then shows those of the chosen
 * section and reattaches the shared switch and character box to its parameters. The current page
 * lives in the facade, and a timer follows changes to it made outside the panel. The same timer
 * greys out the delay time dial while the delay is synced and drops a preset's name once its
 * values have moved.
 */
#include "ui/EffectsPanel.h"

#include "common/ParameterUnits.h"
#include "core/EditorFacade.h"
#include "ui/CorvelLook.h"
#include "ui/DialText.h"
#include "ui/EffectDialText.h"
#include "ui/ParameterIdText.h"

namespace rasmet
{
namespace
{
// These numbers are compared with the section index, so they must follow the order of the effect
// sections.
constexpr int outputSection = 6;
constexpr int delaySection = 4;

// Layout in the card's own pixels.
constexpr int tabLeft = 16, tabStep = 63, tabTop = 47, tabWidth = 60, tabHeight = 30;
const juce::Rectangle<int> switchBounds{352, 13, 103, 25};
const juce::Rectangle<int> characterBounds{292, 86, 162, 30};
const juce::Rectangle<int> presetBoundsBesideCharacter{16, 86, 266, 30};
const juce::Rectangle<int> presetBoundsAlone{16, 86, 438, 30};
constexpr int gridWidth = 446, gridGap = 8, gridLineStep = 98;
constexpr int captionLeft = 14, captionTop = 122, captionHeight = 18;
constexpr int dialLeft = 16, dialTop = 139, dialHeight = 80, dialTextHeight = 20;
// The sweep covers 1.56 pi, about 281 degrees, and is symmetrical about 2 pi, so the middle value
// points straight up.
constexpr float rotaryStart = 1.22f * juce::MathConstants<float>::pi;
constexpr float rotaryEnd = 2.78f * juce::MathConstants<float>::pi;
constexpr float cardCorner = 12.0f;
constexpr float disabledAlpha = 0.4f; // the look draws dials alike whether enabled or not
const juce::Colour cardOutline{0xff3a495e};

const char* const presetTooltip = "Factory presets for this effect only. Other effects, guitar tuning and "
                                  "chord choices stay as you set them.";
const char* const delayCharacterTooltip = "Delay timing: free milliseconds or host-synced beat division.";
const char* const characterTooltip =
    "Select the effect character. The preset sets its controls; every control remains editable.";

int rowsOf(int section)
{
    int n = 0;
    for (const auto& row : effectParameterTable)
        n += row.group == section ? 1 : 0;
    return n;
}
} // namespace

// The dials must exist before selectSection lays them out, and the timer starts last, once there
// is a complete panel to update.
EffectsPanel::EffectsPanel(EditorFacade& f) : facade(f)
{
    setComponentID("effects");
    setSize(width, height);

    for (int i = 0; i < effectSectionCount; ++i)
    {
        auto& tab = tabs[static_cast<size_t>(i)];
        tab.setButtonText(effectSectionName(i));
        tab.setComponentID("fx-tab-" + juce::String(i));
        tab.setBounds(tabLeft + tabStep * i, tabTop, tabWidth, tabHeight);
        tab.setMouseCursor(juce::MouseCursor::PointingHandCursor);
        tab.onClick = [this, i] { selectSection(i); };
        addAndMakeVisible(tab);
    }

    presetBox.setComponentID("fx-preset");
    presetBox.setTooltip(presetTooltip);
    presetBox.onChange = [this] { choosePreset(); };
    addAndMakeVisible(presetBox);
    addChildComponent(characterBox);
    switchToggle.setBounds(switchBounds);
    switchToggle.setComponentID("fx-enabled");
    addAndMakeVisible(switchToggle);

    for (const auto& row : effectParameterTable)
        addDial(row);

    // Taking the page from the facade lets a newly built panel open on the page it holds;
    // selectSection limits it to the valid range.
    selectSection(facade.fxPage());
    startTimerHz(refreshHz);
}

EffectsPanel::~EffectsPanel()
{
    stopTimer();
}

// Builds one hidden dial with its caption. Each Dial is allocated separately, so the slider
// addresses held by its attachment and by delayTimeDial stay valid while the vector grows.
void EffectsPanel::addDial(const EffectParameterRow& row)
{
    auto dial = std::make_unique<Dial>(row);
    auto& slider = dial->slider;
    slider.setComponentID(parameterIdText(row.param));
    slider.setName(juce::String(effectSectionName(row.group)) + " " + row.rowName);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRotaryParameters(rotaryStart, rotaryEnd, true);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 0, dialTextHeight);
    slider.setColour(juce::Slider::textBoxTextColourId, palette::accent);
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);

    auto& caption = dial->caption;
    caption.setText(row.rowName, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setFont(CorvelLook::uiFont(13.0f));
    caption.setInterceptsMouseClicks(false, false);
    caption.setColour(juce::Label::textColourId, isDryWetRow(row) ? palette::accent : palette::ink);

    // The attachment installs the host's texts; the dial's own come after it.
    dial->attachment = std::make_unique<juce::SliderParameterAttachment>(facade.parameter(row.param), slider);
    useDialTexts(slider, hostValueUnit(row.param));
    slider.setDoubleClickReturnValue(true, row.defaultValue);
    slider.setTooltip(effectDialTooltip(row));

    addChildComponent(caption);
    addChildComponent(slider);
    if (row.param == Param::delayTime)
        delayTimeDial = &slider;
    dials.push_back(std::move(dial));
}

// Switches the card to a section, whether called by a tab, the timer or the constructor. An index
// outside the range is limited to the nearest section, and the result is stored in the facade so
// that the next timer tick sees no difference.
void EffectsPanel::selectSection(int index)
{
    section = juce::jlimit(0, effectSectionCount - 1, index);
    facade.setFxPage(section);
    for (int i = 0; i < effectSectionCount; ++i)
        tabs[static_cast<size_t>(i)].setToggleState(i == section, juce::dontSendNotification);

    layOutDials();

    // The old attachment goes first. Otherwise the new one would set the toggle to its own
    // parameter's value while the old one still listened, and that value would be written into the
    // previous section's switch.
    switchAttachment.reset();
    switchToggle.setButtonText(section == outputSection ? "Limiter" : "Enabled");
    switchAttachment = std::make_unique<juce::ButtonParameterAttachment>(
        facade.parameter(effectSwitchParams[static_cast<size_t>(section)]), switchToggle);
    // Released for the same reason, before showCharacterChoice empties and refills the box it
    // listens to.
    characterAttachment.reset();

    showCharacterChoice();
    fillPresetBox();
    updateDelayTimeDial();
    repaint();
}

// Arranges the section's dials in at most two lines, the first taking the extra one when the
// number is odd. Seven dials give 4 per line and a width of (446 - 8 * 4) / 4 = 103. A section
// needs at least one row, because perLine is a divisor.
void EffectsPanel::layOutDials()
{
    const int perLine = (rowsOf(section) + 1) / 2;
    const int w = (gridWidth - gridGap * perLine) / perLine;
    int k = 0;
    for (auto& dial : dials)
    {
        const bool shown = dial->row.group == section;
        dial->slider.setVisible(shown);
        dial->caption.setVisible(shown);
        if (!shown)
            continue;
        const int col = k % perLine, line = k / perLine;
        dial->caption.setBounds(captionLeft + col * (w + gridGap), captionTop + line * gridLineStep, w + 4,
                                captionHeight);
        dial->slider.setBounds(dialLeft + col * (w + gridGap), dialTop + line * gridLineStep, w, dialHeight);
        // Set again here because the text box width follows the dial width, which differs between
        // sections.
        dial->slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, w - 4, dialTextHeight);
        ++k;
    }
}

// Offers the character choice where the section has one. Param::count stands for none, and a
// parameter that is not a choice gives a null cast; both hide the box and let the preset list take
// the full width.
void EffectsPanel::showCharacterChoice()
{
    characterBox.clear(juce::dontSendNotification);
    const auto character = presetCharacterParam(section);
    auto* choice = character == Param::count
                       ? nullptr
                       : dynamic_cast<juce::AudioParameterChoice*>(&facade.parameter(character));
    if (choice == nullptr)
    {
        // Clears the id so that the hidden box no longer carries the previous section's parameter
        // id.
        characterBox.setComponentID({});
        characterBox.setVisible(false);
        presetBox.setBounds(presetBoundsAlone);
        return;
    }
    characterBox.setBounds(characterBounds);
    presetBox.setBounds(presetBoundsBesideCharacter);
    // The items must be in place before the attachment is made, because it selects the current
    // value by item position as soon as it exists.
    characterBox.addItemList(choice->choices, 1);
    characterBox.setComponentID(parameterIdText(character));
    characterAttachment = std::make_unique<juce::ComboBoxParameterAttachment>(*choice, characterBox);
    characterBox.setTooltip(section == delaySection ? delayCharacterTooltip : characterTooltip);
    characterBox.setVisible(true);
}

// Item ids are preset indices plus one, which choosePreset undoes. The chosen preset is remembered
// per section, so coming back to a tab shows its name again.
void EffectsPanel::fillPresetBox()
{
    presetBox.clear(juce::dontSendNotification);
    int id = 1;
    for (const auto& preset : effectPresets(section))
        presetBox.addItem(preset.name, id++);
    presetBox.setTextWhenNothingSelected("Choose " + juce::String(effectSectionName(section)) + " preset");
    const int chosen = chosenPresets[static_cast<size_t>(section)].presetIndex;
    // Selected silently, since a notification would run choosePreset and apply the preset a second
    // time.
    if (chosen >= 0)
        presetBox.setSelectedId(chosen + 1, juce::dontSendNotification);
}

void EffectsPanel::choosePreset()
{
    const int id = presetBox.getSelectedId();
    // An id of 0 means nothing is selected, so there is no preset to apply.
    if (id <= 0)
        return;
    facade.applyEffectPreset(section, id - 1);
    auto& chosen = chosenPresets[static_cast<size_t>(section)];
    chosen.section = section;
    chosen.presetIndex = id - 1;
    // Read back after applying, so later comparisons use the values the parameters actually hold.
    chosen.values = effectSectionValues(section, facade.parameterValues());
}

void EffectsPanel::updateDelayTimeDial()
{
    // A synced delay takes its time from the tempo; the dial would change nothing.
    if (delayTimeDial == nullptr)
        return;
    const bool free = facade.value(Param::delaySync) < 0.5f;
    // This runs on every timer tick, so it stops here unless the state has changed.
    if (delayTimeDial->isEnabled() == free)
        return;
    delayTimeDial->setEnabled(free);
    delayTimeDial->setAlpha(free ? 1.0f : disabledAlpha);
}

// Compares the section's values with those remembered when its preset was chosen and shows "Custom
// settings" once they are no longer recognised. Only the section on display is checked; another
// one has its turn when it is shown.
void EffectsPanel::forgetMovedPreset()
{
    auto& chosen = chosenPresets[static_cast<size_t>(section)];
    if (chosen.presetIndex < 0)
        return;
    if (recognisedEffectPreset(chosen, effectSectionValues(section, facade.parameterValues())) >= 0)
        return;
    // From here on the early return above applies, so turning the dials back does not bring the
    // preset's name back.
    chosen.presetIndex = -1;
    presetBox.setSelectedId(0, juce::dontSendNotification);
    presetBox.setTextWhenNothingSelected("Custom settings");
}

void EffectsPanel::timerCallback()
{
    // Limited to the same range as in selectSection, so that the two numbers can be compared.
    const int page = juce::jlimit(0, effectSectionCount - 1, facade.fxPage());
    if (page != section)
    {
        // Selecting a section already updates the delay dial, and the preset check can wait for
        // the next tick.
        selectSection(page);
        return;
    }
    updateDelayTimeDial();
    forgetMovedPreset();
}

// Paints only the card and its heading; the controls are child components that JUCE draws on top.
void EffectsPanel::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(palette::panel);
    g.fillRoundedRectangle(bounds, cardCorner);
    g.setColour(cardOutline);
    g.drawRoundedRectangle(bounds.reduced(0.5f), cardCorner, 1.0f);

    g.setColour(palette::accent);
    g.setFont(CorvelLook::uiFont(12.0f, true));
    g.drawText("03", juce::Rectangle<int>(18, 14, 30, 24), juce::Justification::centredLeft);
    g.setColour(palette::ink);
    g.setFont(CorvelLook::uiFont(17.0f, true));
    g.drawText("STUDIO EFFECTS", juce::Rectangle<int>(52, 12, 280, 28), juce::Justification::centredLeft);
}

} // namespace rasmet
