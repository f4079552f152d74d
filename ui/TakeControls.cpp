/*
 * Records a take, shows its state in one status line and hands it out as a file, either through a
 * save dialog or by dragging it into the host. The recording itself lives behind the facade; the
 * controls start and stop it, and refresh() brings the buttons and the line into agreement with
 * it. Both ways out first call collectTake(), then check for notes, render the bytes and write
 * them with writeFileSafely(). Outcomes meant for the user are kept in resultLine, which refresh()
 * weighs against the recorder's own warnings.
 */
#include "ui/TakeControls.h"

#include "common/SafeFileWrite.h"
#include "core/EditorFacade.h"
#include "ui/CorvelLook.h"

namespace rasmet
{
namespace
{
juce::String notesText(std::int64_t n)
{
    return juce::String(n) + (n == 1 ? " note" : " notes");
}

int noteCount(const notation::Take& take)
{
    int count = 0;
    // Only start records count, so a note's other records do not add to the number.
    for (const auto& r : take.records)
        count += r.kind == PlayRecord::Kind::start ? 1 : 0;
    return count;
}
} // namespace

// Dragged out of the editor, it hands the host the take's string MIDI file.
class TakeControls::DragHandle : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit DragHandle(TakeControls& owner) : controls(owner)
    {
        setComponentID("take-drag");
        setMouseCursor(juce::MouseCursor::DraggingHandCursor);
        setTooltip("Drag the string MIDI of the take into the host.");
    }

    void paint(juce::Graphics& g) override
    {
        const auto area = getLocalBounds().toFloat().reduced(1.0f);
        g.setColour(palette::ink.withAlpha(isEnabled() ? 0.12f : 0.05f));
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(isEnabled() ? palette::accent : palette::muted);
        g.setFont(CorvelLook::uiFont(12.0f, true));
        g.drawText("MIDI", getLocalBounds(), juce::Justification::centred, false);
    }

    void mouseDrag(const juce::MouseEvent& event) override
    {
        // Drag events keep arriving while the button is held, so the flag allows one file and one
        // host drag per gesture. The four-pixel threshold keeps a plain click from writing a file.
        if (dragging || event.getDistanceFromDragStart() < 4)
            return;
        juce::String error;
        // The file is written when the drag starts, so it holds the take as it stands then, even
        // during a recording.
        const auto file = controls.writeDragFile(error);
        if (file == juce::File())
        {
            controls.resultLine = error;
            controls.refresh();
            return;
        }
        dragging = true;
        // The host's drag may end after the editor has closed, so the callback checks that the
        // handle still exists.
        juce::Component::SafePointer<DragHandle> self(this);
        juce::DragAndDropContainer::performExternalDragDropOfFiles({file.getFullPathName()}, false, this,
                                                                   [self]
                                                                   {
                                                                       if (self != nullptr)
                                                                           self->dragging = false;
                                                                   });
    }

    void mouseUp(const juce::MouseEvent&) override { dragging = false; }

private:
    TakeControls& controls;
    bool dragging = false;
};

TakeControls::TakeControls(EditorFacade& f) : facade(f), drag(std::make_unique<DragHandle>(*this))
{
    setComponentID("take-controls");
    record.setComponentID("take-record");
    record.setTooltip("Record what you play, for a tab or MIDI file of it (at most one hour).");
    // A take may already be running when these controls are created, so the button starts from the
    // facade's state.
    record.setToggleState(facade.takeRunning(), juce::dontSendNotification);
    record.onClick = [this]
    {
        if (record.getToggleState())
        {
            // A former export's message would otherwise hide the running note count, because
            // refresh() shows resultLine first.
            resultLine = {};
            facade.startTake();
        }
        else
            facade.stopTake();
        refresh();
    };
    exportButton.setComponentID("take-export");
    exportButton.setTooltip("Write what was recorded as MusicXML tab, text tab or string MIDI.");
    exportButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    exportButton.onClick = [this] { showExportMenu(); };
    status.setComponentID("take-status");
    status.setFont(CorvelLook::uiFont(12.0f));
    status.setColour(juce::Label::textColourId, palette::muted);
    status.setInterceptsMouseClicks(false, false);
    for (auto* child : std::initializer_list<juce::Component*>{&record, &exportButton, drag.get(), &status})
        addAndMakeVisible(child);
    refresh();
}

// Defined here, where DragHandle is a complete type, so that the owned handle can be deleted.
TakeControls::~TakeControls() = default;

void TakeControls::resized()
{
    // The fixed parts and gaps take 86 + 4 + 70 + 4 + 44 + 6 = 214 pixels from the left; the
    // status line gets what is left.
    auto area = getLocalBounds();
    record.setBounds(area.removeFromLeft(86));
    area.removeFromLeft(4);
    exportButton.setBounds(area.removeFromLeft(70).reduced(0, 2));
    area.removeFromLeft(4);
    drag->setBounds(area.removeFromLeft(44).reduced(0, 2));
    area.removeFromLeft(6);
    status.setBounds(area);
}

void TakeControls::refresh()
{
    const auto& recorder = facade.takeRecorder();
    const auto& take = recorder.take();
    const bool running = facade.takeRunning();
    // A recording can end without a click, so the button is corrected here. It is done without
    // notification, which would run onClick and start or stop a take.
    if (record.getToggleState() != running)
        record.setToggleState(running, juce::dontSendNotification);
    const bool hasNotes = recorder.hasNotes();
    exportButton.setEnabled(hasNotes);
    drag->setEnabled(hasNotes);

    juce::String line;
    // The order is the priority: a message appears only when none above it applies. Lost notes
    // outrank even a finished export, and with no notes and nothing to report the line is empty.
    if (recorder.lostNotes() > 0)
        line = "Queue full: " + notesText(static_cast<std::int64_t>(recorder.lostNotes())) + " lost.";
    else if (take.reachedLimit)
        line = "Stopped at the one-hour limit.";
    else if (resultLine.isNotEmpty())
        line = resultLine;
    else if (running)
        line = "Recording: " + notesText(noteCount(take));
    else if (hasNotes)
        line = notesText(noteCount(take)) + " recorded";
    if (status.getText() != line)
    {
        status.setText(line, juce::dontSendNotification);
        status.setTooltip(line); // a long line shows whole here
    }
}

void TakeControls::showExportMenu()
{
    juce::PopupMenu menu;
    menu.addItem(1, "MusicXML tab...");
    menu.addItem(2, "Text tab...");
    menu.addItem(3, "String MIDI...");
    juce::Component::SafePointer<TakeControls> self(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&exportButton),
                       [self](int item)
                       {
                           // Closing the menu without a choice gives 0. Items 1 to 3 become format
                           // values 0 to 2, so the menu must keep the order of the TakeFormat
                           // values.
                           if (self == nullptr || item < 1 || item > 3)
                               return;
                           self->chooseFile(static_cast<notation::TakeFormat>(item - 1));
                       });
}

void TakeControls::chooseFile(notation::TakeFormat format)
{
    const juce::String suffix = notation::takeFileSuffix(format);
    // When set, testChooser stands in for the dialog and answers at once, so the export runs
    // before this method returns.
    if (testChooser)
    {
        if (const auto file = testChooser(format); file != juce::File())
            exportTo(format, file);
        return;
    }
    const auto start =
        juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("Take" + suffix);
    // The chooser is a member because launchAsync() returns while the dialog is still open, and
    // destroying the object would end the dialog.
    chooser = std::make_unique<juce::FileChooser>("Export the take", start, "*" + suffix, true);
    juce::Component::SafePointer<TakeControls> self(this);
    chooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                             juce::FileBrowserComponent::warnAboutOverwriting,
                         [self, format, suffix](const juce::FileChooser& chosen)
                         {
                             if (self == nullptr)
                                 return;
                             auto file = chosen.getResult();
                             // An empty file means that the dialog was cancelled; the earlier
                             // status is left as it was.
                             if (file == juce::File())
                                 return;
                             if (!file.hasFileExtension(suffix))
                                 file = file.withFileExtension(suffix);
                             self->exportTo(format, file);
                         });
}

juce::String TakeControls::exportTo(notation::TakeFormat format, const juce::File& file)
{
    // Collecting comes before the check for notes, so that the check and the export both work on
    // the collected take. The returned text is the new resultLine, for failure and success alike.
    facade.collectTake();
    const auto& recorder = facade.takeRecorder();
    if (!recorder.hasNotes())
        resultLine = "Nothing recorded yet.";
    else
    {
        const auto bytes = notation::exportTake(recorder.take(), format);
        const auto result = writeFileSafely(file, bytes.getData(), bytes.getSize());
        if (!result.ok())
            resultLine = result.message();
        else
        {
            resultLine = "Wrote " + file.getFileName() + ".";
            // With three lost notes the text reads "Wrote Take.mid. 3 notes were lost to a full
            // queue."
            if (const auto lost = recorder.lostNotes(); lost > 0)
                resultLine << " " << notesText(static_cast<std::int64_t>(lost))
                           << " were lost to a full queue.";
        }
    }
    refresh();
    return resultLine;
}

juce::File TakeControls::writeDragFile(juce::String& error)
{
    // On failure the result is an empty file and the reason is in error; showing it is left to the
    // caller.
    facade.collectTake();
    if (!facade.takeRecorder().hasNotes())
    {
        error = "Nothing recorded yet.";
        return {};
    }
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Halvern Corvel takes");
    // createDirectory() returns a result that tests as false on failure, and it is only tried when
    // the folder does not exist yet.
    if (!folder.isDirectory() && !folder.createDirectory())
    {
        error = "Cannot create " + folder.getFullPathName() + ".";
        return {};
    }
    // The name is fixed, so each drag replaces the file of the one before. The file is not deleted
    // afterwards, as the host may read it after the drop.
    const auto file = folder.getChildFile("Take.mid");
    const auto bytes = notation::exportTake(facade.takeRecorder().take(), notation::TakeFormat::stringMidi);
    const auto result = writeFileSafely(file, bytes.getData(), bytes.getSize());
    if (!result.ok())
    {
        error = result.message();
        return {};
    }
    return file;
}

} // namespace rasmet
