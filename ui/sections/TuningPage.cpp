/*
 * Lays out the tuning controls and keeps the preset box in step with the open notes. The string
 * combos and the capo are bound to parameters through the facade, while the preset box lists the
 * tuning store's entries. A chosen preset is applied through the facade before onTuningChanged is
 * called. filledFor holds the open notes for which the box was last filled, so refresh refills it
 * only when the notes differ, and code that changes the store alone has to refill it itself.
 */
#include "ui/sections/TuningPage.h"

#include "core/EditorFacade.h"
#include "harmony/NoteNames.h"
#include "harmony/TuningStore.h"
#include "ui/CorvelAlertWindow.h"
#include "ui/CorvelLook.h"
#include "ui/ParameterIdText.h"

namespace rasmet
{
namespace
{
const std::array<const char*, guitarStringCount> stringCaptions{"6 / Low E", "5 / A", "4 / D",
                                                                "3 / G",     "2 / B", "1 / High E"};
const juce::Rectangle<int> tuningPresetBox{19, 7, 208, 31};
const juce::Rectangle<int> saveTuningBox{236, 7, 123, 31};
const juce::Rectangle<int> capoBox{19, 205, 340, 31};
constexpr int saveResult = 1;

// String i's caption and note combo, three strings to a line.
juce::Rectangle<int> stringLabelBox(int i)
{
    return {19 + 116 * (i % 3), 52 + 72 * (i / 3), 106, 20};
}
juce::Rectangle<int> stringTuningBox(int i)
{
    // The combo starts 23 pixels below the caption's top, which leaves 3 pixels under the 20-pixel
    // caption.
    return {19 + 116 * (i % 3), 75 + 72 * (i / 3), 106, 31};
}
} // namespace

TuningPage::TuningPage(EditorFacade& f) : facade(f)
{
    filledFor.fill(-1);

    tuningPreset.setComponentID("tuning-preset");
    tuningPreset.setBounds(tuningPresetBox);
    tuningPreset.setTextWhenNothingSelected("Custom tuning");
    tuningPreset.onChange = [this] { chooseTuningPreset(); };
    addAndMakeVisible(tuningPreset);

    saveTuningButton.setComponentID("save-tuning");
    saveTuningButton.setBounds(saveTuningBox);
    saveTuningButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    saveTuningButton.onClick = [this] { saveTuning(); };
    addAndMakeVisible(saveTuningButton);

    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const int string = static_cast<int>(s);
        auto& label = stringLabel[s];
        label.setText(stringCaptions[s], juce::dontSendNotification);
        label.setFont(CorvelLook::uiFont(13.0f, true));
        label.setInterceptsMouseClicks(false, false);
        label.setBounds(stringLabelBox(string));
        addAndMakeVisible(label);

        // The items are the notes of the parameter's range, lowest first.
        auto& combo = stringTuning[s];
        const auto& range = facade.parameter(stringTuningParams[s]).getNormalisableRange();
        // Item ids count up from 1, because a ComboBox uses id 0 for no selection. If the range
        // began at 40, note 45 would get id 6.
        const int lowest = juce::roundToInt(range.start);
        for (int note = lowest; note <= juce::roundToInt(range.end); ++note)
            combo.addItem(noteNameWithOctave(note), note - lowest + 1);
        combo.setComponentID(parameterIdText(stringTuningParams[s]));
        combo.setBounds(stringTuningBox(string));
        addAndMakeVisible(combo);
        combo.bind(facade, stringTuningParams[s]);
        combo.onChosen = [this]
        {
            tuningChanged();
            // The chord is now shown for this tuning, so no refresh sees a change: name it here.
            fillTuningPresets();
        };
    }

    capo.setComponentID("capo");
    // Id 1 is no capo and fret n has id n + 1, so fret 3 is item 4. Only the upper end of the
    // range is read.
    const auto& capoRange = facade.parameter(Param::capo).getNormalisableRange();
    capo.addItem("No capo", 1);
    for (int fret = 1; fret <= juce::roundToInt(capoRange.end); ++fret)
        capo.addItem("Capo / fret " + juce::String(fret), fret + 1);
    capo.setBounds(capoBox);
    addAndMakeVisible(capo);
    capo.bind(facade, Param::capo);

    fillTuningPresets();
}

void TuningPage::refresh()
{
    if (facade.tuning().openNotes != filledFor)
        fillTuningPresets();
}

// Rebuilds the list and selects the entry that matches the current notes. Ids are the entry index
// plus 1, which chooseTuningPreset undoes. Clearing and selecting stay silent, since a
// notification would run onChange and apply a preset from inside the refill.
void TuningPage::fillTuningPresets()
{
    auto& store = facade.tuningStore();
    const auto& entries = store.entries();
    tuningPreset.clear(juce::dontSendNotification);
    for (size_t i = 0; i < entries.size(); ++i)
        tuningPreset.addItem(entries[i].name, static_cast<int>(i) + 1);
    filledFor = facade.tuning().openNotes;
    // Without a match the cleared box keeps no selection and shows its "Custom tuning" text.
    const int index = store.indexOf(filledFor);
    if (index >= 0)
        tuningPreset.setSelectedId(index + 1, juce::dontSendNotification);
}

void TuningPage::tuningChanged()
{
    if (onTuningChanged)
        onTuningChanged();
}

void TuningPage::chooseTuningPreset()
{
    const int selected = tuningPreset.getSelectedId();
    if (selected <= 0)
        return;
    facade.applyTuning(selected - 1);
    tuningChanged();
}

// Returns while the dialog is still open; the callback does the saving. It reads the open notes at
// that moment, not when the dialog appears.
void TuningPage::saveTuning()
{
    auto* window = new CorvelAlertWindow("Save tuning", "Give this six-string tuning a name.",
                                         juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor("name", "My tuning", "Name");
    window->addButton("Save", saveResult, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    const SafePointer<TuningPage> page(this);
    const SafePointer<juce::AlertWindow> dialog(window);
    // The final argument lets JUCE delete the window after the callback has run, so the name can
    // still be read inside it.
    window->enterModalState(
        true,
        juce::ModalCallbackFunction::create(
            [page, dialog](int result)
            {
                if (page == nullptr || dialog == nullptr || result != saveResult)
                    return;
                const auto name = dialog->getTextEditorContents("name");
                auto& store = page->facade.tuningStore();
                const auto saved = store.trySaveTuning(name, page->facade.tuning().openNotes);
                if (saved.wasOk())
                {
                    // Saving leaves the open notes as they were, so refresh would not notice the
                    // new entry.
                    page->fillTuningPresets();
                    return;
                }
                CorvelAlertWindow::showMessage(juce::MessageBoxIconType::WarningIcon, "Could not save tuning",
                                               saved.getErrorMessage(), page);
            }),
        true);
}

} // namespace rasmet
