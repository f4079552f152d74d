/*
 * One mouse gesture ends either in an external drag or in a save. mouseDown clears dragStarted,
 * mouseDrag sets it once the pointer has moved far enough, and mouseUp opens the save dialog only
 * if it is still clear. Both routes ask the facade for the MIDI bytes at the moment of writing, so
 * the file holds the pattern and chord of that moment. Failures on either route end in the same
 * warning window.
 */
#include "ui/sections/MidiDragHandle.h"

#include "common/SafeFileWrite.h"
#include "core/EditorFacade.h"
#include "ui/CorvelAlertWindow.h"
#include "ui/CorvelLook.h"

namespace rasmet
{
namespace
{
// In pixels: a press that wanders 3 px still counts as a click, at 4 px it becomes a drag.
constexpr int dragDistance = 4;

juce::File dragFolder()
{
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Halvern Corvel patterns");
}

void showWriteError(const FileWriteResult& written, juce::Component* owner)
{
    CorvelAlertWindow::showMessage(juce::MessageBoxIconType::WarningIcon, "Could not write the MIDI file",
                                   written.message(), owner);
}
} // namespace

MidiDragHandle::MidiDragHandle(EditorFacade& f) : facade(f)
{
    setComponentID("rhythm-midi");
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    setTooltip("Drag into a track: the pattern over the current chord as MIDI, one channel per string "
               "(1 = high E ... 6 = low E). Click to save it as a file.");
    startExternalDrag = [this](const juce::File& file) {
        return juce::DragAndDropContainer::performExternalDragDropOfFiles({file.getFullPathName()}, false,
                                                                          this);
    };
}

juce::String MidiDragHandle::fileName() const
{
    // The pattern's name may hold characters a file system refuses; they are dropped, so "Up/Down"
    // gives "UpDown.mid".
    return juce::File::createLegalFileName(facade.rhythmPattern().name) + ".mid";
}

juce::File MidiDragHandle::writeDragFile() const
{
    const auto folder = dragFolder();
    if (!folder.isDirectory() && folder.createDirectory().failed())
        return {};
    // The path depends only on the pattern's name, so dragging the same pattern again writes to
    // the same file.
    const auto file = folder.getChildFile(fileName());
    const auto bytes = facade.rhythmPatternMidiFile();
    const auto written = writeFileSafely(file, bytes.getData(), bytes.getSize(), Durability::unsynced);
    return written.ok() ? file : juce::File();
}

void MidiDragHandle::paint(juce::Graphics& g)
{
    const auto box = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(palette::panel.brighter(0.25f));
    g.fillRoundedRectangle(box, 4.0f);
    g.setColour(palette::accent);
    g.drawRoundedRectangle(box, 4.0f, 1.0f);
    // A grip of three short lines, then the word.
    for (int i = 0; i < 3; ++i)
        g.fillRect(box.getX() + 7.0f, box.getCentreY() - 5.0f + 4.0f * i, 8.0f, 1.5f);
    g.setFont(CorvelLook::uiFont(13.0f, true));
    g.drawText("MIDI", box.withTrimmedLeft(18.0f), juce::Justification::centred, false);
}

void MidiDragHandle::mouseDown(const juce::MouseEvent&)
{
    dragStarted = false;
}

void MidiDragHandle::mouseDrag(const juce::MouseEvent& event)
{
    if (dragStarted || event.getDistanceFromDragStart() < dragDistance)
        return;
    // Set before the write, so a failure is reported once rather than on every further mouse move,
    // and the release that follows doesn't open the save dialog.
    dragStarted = true;
    const auto file = writeDragFile();
    if (file == juce::File())
        showWriteError(
            {WriteStep::open, dragFolder().getChildFile(fileName()), "the temporary folder refused it"},
            this);
    else if (startExternalDrag)
        startExternalDrag(file);
}

void MidiDragHandle::mouseUp(const juce::MouseEvent& event)
{
    // Letting go outside the handle cancels the click.
    if (!dragStarted && getLocalBounds().contains(event.getPosition()))
        saveWithChooser();
}

void MidiDragHandle::saveWithChooser()
{
    // Held in a member because launchAsync returns at once and the chooser must live until the
    // dialog is answered.
    chooser = std::make_unique<juce::FileChooser>(
        "Save the pattern as MIDI",
        juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(fileName()), "*.mid");
    // The editor can be closed while the dialog is open; the safe pointer then reads null and the
    // callback leaves without touching this component.
    const SafePointer<MidiDragHandle> handle(this);
    chooser->launchAsync(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                             juce::FileBrowserComponent::warnAboutOverwriting,
                         [handle](const juce::FileChooser& chosen)
                         {
                             const auto file = chosen.getResult();
                             // A cancelled dialog gives an empty file.
                             if (handle == nullptr || file == juce::File())
                                 return;
                             const auto bytes = handle->facade.rhythmPatternMidiFile();
                             const auto written = writeFileSafely(file, bytes.getData(), bytes.getSize());
                             if (!written.ok())
                                 showWriteError(written, handle.getComponent());
                         });
}

} // namespace rasmet
