#pragma once

#include "notation/TakeExport.h"
#include "ui/sections/ViewSection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The record switch and what follows from it: "Record" takes what the instrument plays, "Export..."
// writes it as MusicXML tab, text tab or string MIDI through a file chooser, the "MIDI" handle drags
// the string MIDI file to the host, and a line says how the take stands (notes, notes lost to a
// full queue, the one-hour limit). Message thread only.
class TakeControls : public ViewSection
{
public:
    explicit TakeControls(EditorFacade& facade);
    ~TakeControls() override;

    void resized() override;
    void refresh() override;

    // Writes the take in `format` to `file` through the safe write; the line it then shows.
    juce::String exportTo(notation::TakeFormat format, const juce::File& file);

    // Tests: answers the file chooser instead of the user (an empty file cancels).
    void chooseFilesWith(std::function<juce::File(notation::TakeFormat)> answer)
    {
        testChooser = std::move(answer);
    }

    // The string MIDI file the drag handle hands out, written afresh; empty with the reason in
    // `error` when it could not be written.
    juce::File writeDragFile(juce::String& error);

private:
    class DragHandle;

    void showExportMenu();
    void chooseFile(notation::TakeFormat format);

    EditorFacade& facade;
    juce::ToggleButton record{"Record"};
    juce::TextButton exportButton{"Export..."};
    std::unique_ptr<DragHandle> drag;
    juce::Label status;
    juce::String resultLine; // the last export's outcome, shown until the next take
    std::unique_ptr<juce::FileChooser> chooser;
    std::function<juce::File(notation::TakeFormat)> testChooser;
};

} // namespace rasmet
