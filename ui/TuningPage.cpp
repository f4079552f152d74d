// The tuning page of the instrument view's performance card: presets, the six string combos, the
// capo and the save-tuning dialog.
#include "core/CorvelProcessor.h"
#include "harmony/NoteNames.h"
#include "ui/InstrumentView.h"
#include "ui/ParameterIdText.h"
#include "ui/ViewLayout.h"

namespace rasmet
{
namespace
{
constexpr int notesBelowAndAbove = 12; // each string tunes an octave either way
// Index 0 is the low E captioned "6", index 5 the high E captioned "1". The labels, combos,
// parameters, standard notes and layout boxes are all read with this same index, so their orders
// must agree.
const std::array<const char*, 6> stringCaptions{"6 / Low E", "5 / A", "4 / D",
                                                "3 / G",     "2 / B", "1 / High E"};
constexpr int highestCapo = 12;
// Must differ from the 0 that Cancel returns, because the dialog's callback tells the two buttons
// apart by this number alone.
constexpr int saveResult = 1;
} // namespace

// Every control is added hidden with addChildComponent, so building the page shows nothing by
// itself. The presets are filled last, once the string combos and the capo exist.
void InstrumentView::buildTuningPage()
{
    tuningPreset.setComponentID("tuning-preset");
    tuningPreset.setBounds(layout::tuningPreset);
    tuningPreset.setTextWhenNothingSelected("Custom tuning");
    tuningPreset.onChange = [this] { chooseTuningPreset(); };
    addChildComponent(tuningPreset);

    saveTuningButton.setComponentID("save-tuning");
    saveTuningButton.setBounds(layout::saveTuning);
    saveTuningButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    saveTuningButton.onClick = [this] { saveTuning(); };
    addChildComponent(saveTuningButton);

    for (size_t s = 0; s < 6; ++s)
    {
        auto& label = stringLabel[s];
        label.setText(stringCaptions[s], juce::dontSendNotification);
        label.setFont(CorvelLook::uiFont(13.0f, true));
        label.setInterceptsMouseClicks(false, false);
        label.setBounds(layout::stringLabel(static_cast<int>(s)));
        addChildComponent(label);

        auto& combo = stringTuning[s];
        // Twelve semitones down to twelve up gives 25 items with IDs 1 to 25. If a string's
        // standard note is 40, lowest is 28 and the standard note has ID 13.
        const int lowest = standardOpenNotes[s] - notesBelowAndAbove;
        for (int k = 0; k <= 2 * notesBelowAndAbove; ++k)
            combo.addItem(noteNameWithOctave(lowest + k), k + 1);
        const auto tuneId = parameterIdText(stringTuningParams[s]);
        combo.setComponentID(tuneId);
        combo.setBounds(layout::stringTuning(static_cast<int>(s)));
        addChildComponent(combo);

        // Turns the parameter's note back into an item ID: with lowest 28, note 40 gives 40 - 28 +
        // 1 = 13. The selection is silent, otherwise onChange would write the value straight back
        // to the parameter.
        auto attachment = std::make_unique<juce::ParameterAttachment>(
            *processor.parameterState().getParameter(tuneId), [&combo, lowest](float value)
            { combo.setSelectedId(static_cast<int>(value) - lowest + 1, juce::dontSendNotification); });
        attachment->sendInitialUpdate();
        // Moving the unique_ptr into comboAttachments leaves the attachment where it is, so this
        // pointer holds for as long as that list keeps its entry.
        auto* raw = attachment.get();
        combo.onChange = [this, &combo, raw, lowest]
        {
            // The index is -1 when nothing is selected, which would otherwise be written as a note
            // below the string's range.
            if (combo.getSelectedItemIndex() < 0)
                return;
            raw->setValueAsCompleteGesture(static_cast<float>(lowest + combo.getSelectedItemIndex()));
            refreshShapes();
            // The shapes are now shown for this tuning, so the timer sees no change: name it here.
            fillTuningPresets();
        };
        comboAttachments.push_back(std::move(attachment));
    }

    capo.setComponentID("capo");
    capo.addItem("No capo", 1);
    // Fret n has ID n + 1, since 0 means "no selection" in a ComboBox; fret 12 is ID 13.
    for (int fret = 1; fret <= highestCapo; ++fret)
        capo.addItem("Capo / fret " + juce::String(fret), fret + 1);
    capo.setBounds(layout::capo);
    addChildComponent(capo);
    bindCombo(capo, parameterIdText(Param::capo), false);

    fillTuningPresets();
}

// Rebuilds the list from the store and selects the entry whose open notes match the current ones,
// whatever its name. Without a match nothing is selected and the box reads "Custom tuning". Both
// steps are silent, so filling the list never applies a tuning.
void InstrumentView::fillTuningPresets()
{
    const auto& entries = processor.tuningStore().entries();
    tuningPreset.clear(juce::dontSendNotification);
    for (size_t i = 0; i < entries.size(); ++i)
        tuningPreset.addItem(entries[i].name, static_cast<int>(i) + 1);
    const int index = processor.tuningStore().indexOf(processor.currentTuning().openNotes);
    if (index >= 0)
        tuningPreset.setSelectedId(index + 1, juce::dontSendNotification);
}

void InstrumentView::chooseTuningPreset()
{
    // IDs are the store's index plus one, so 0 means that no preset is selected and there is
    // nothing to apply.
    const int selected = tuningPreset.getSelectedId();
    if (selected <= 0)
        return;
    processor.tuningStore().applyTuning(selected - 1, processor.parameterState());
    refreshShapes();
}

void InstrumentView::saveTuning()
{
    // The dialog deletes itself when dismissed, through the final true passed to enterModalState,
    // so nobody else may delete it.
    auto* window = new juce::AlertWindow("Save tuning", "Give this six-string tuning a name.",
                                         juce::MessageBoxIconType::NoIcon);
    window->addTextEditor("name", "My tuning", "Name");
    window->addButton("Save", saveResult, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    // The dialog runs asynchronously and the view may be gone before it is answered; the safe
    // pointer then reads as null.
    juce::Component::SafePointer<InstrumentView> safe(this);
    window->enterModalState(
        true,
        juce::ModalCallbackFunction::create(
            [safe, window](int result)
            {
                if (safe == nullptr || result != saveResult)
                    return;
                const auto name = window->getTextEditorContents("name");
                // Read when Save is pressed, so a tuning changed while the dialog was open is
                // saved as it is now.
                const auto notes = safe->processor.currentTuning().openNotes;
                const auto saved = safe->processor.tuningStore().trySaveTuning(name, notes);
                if (saved.wasOk())
                {
                    // The refill lists the new entry and selects an entry with the current notes.
                    safe->fillTuningPresets();
                    return;
                }
                juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                                 .withIconType(juce::MessageBoxIconType::WarningIcon)
                                                 .withTitle("Could not save tuning")
                                                 .withMessage(saved.getErrorMessage())
                                                 .withButton("OK"),
                                             nullptr);
            }),
        true);
}

} // namespace rasmet
