#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace rasmet
{

class EditorFacade;

// The "MIDI" handle of the rhythm page: dragged, it hands the host the current pattern over the
// current chord as a per-string MIDI file (written first into a folder of the system's temporary
// folder); clicked, it saves that file where the user chooses. Message thread only.
class MidiDragHandle : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit MidiDragHandle(EditorFacade& facade);

    // Writes the file a drag carries; the file, or an empty one when it could not be written.
    juce::File writeDragFile() const;

    // Starts the drag of a file out of the editor; tests replace it.
    std::function<bool(const juce::File&)> startExternalDrag;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    juce::String fileName() const;
    void saveWithChooser();

    EditorFacade& facade;
    bool dragStarted = false;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiDragHandle)
};

} // namespace rasmet
