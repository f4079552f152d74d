/*
 * Shows the sample library's state and lets the user point the library at another folder.
 * refresh() reads the status afresh on each call, so the text is only as recent as the last
 * refresh. A click opens an asynchronous chooser, whose result goes to the library's locate().
 */
#include "ui/sections/StatusLine.h"

#include "core/EditorFacade.h"
#include "harmony/ChordLibrary.h"
#include "samples/SampleLibrary.h"
#include "ui/CorvelLook.h"

namespace rasmet
{
namespace
{
const juce::Rectangle<int> libraryStatusBox{0, 2, 760, 22};
const juce::Rectangle<int> locateSamplesBox{1122, 0, 150, 25};
} // namespace

StatusLine::StatusLine(EditorFacade& f) : facade(f)
{
    libraryStatus.setComponentID("library-status");
    libraryStatus.setFont(CorvelLook::uiFont(12.0f));
    libraryStatus.setInterceptsMouseClicks(false, false);
    libraryStatus.setColour(juce::Label::textColourId, palette::muted);
    libraryStatus.setBounds(libraryStatusBox);
    addAndMakeVisible(libraryStatus);

    locateSamples.setComponentID("locate-samples");
    locateSamples.setBounds(locateSamplesBox);
    locateSamples.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    locateSamples.onClick = [this] { locateSamplesFolder(); };
    addAndMakeVisible(locateSamples);
}

void StatusLine::refresh()
{
    auto& library = facade.sampleLibrary();
    libraryStatus.setText(library.getStatus() + "  /  " + juce::String(facade.chordLibrary().shapeCount()) +
                              " chord shapes",
                          juce::dontSendNotification);
    // Disabling the button during a load keeps a click from starting a second locate on top of it.
    locateSamples.setEnabled(!library.isLoading());
}

void StatusLine::locateSamplesFolder()
{
    // The chooser is kept in a member because launchAsync() returns at once and the chooser must
    // stay alive until the user answers.
    folderChooser = std::make_unique<juce::FileChooser>(
        "Choose the Samples folder", facade.sampleLibrary().getSamplesFolder(), juce::String(), true);
    const SafePointer<StatusLine> line(this);
    folderChooser->launchAsync(juce::FileBrowserComponent::openMode |
                                   juce::FileBrowserComponent::canSelectDirectories,
                               [line](const juce::FileChooser& chooser)
                               {
                                   const auto folder = chooser.getResult();
                                   // Cancelling yields an empty file, which is not a directory, so
                                   // the library keeps its current folder.
                                   if (line == nullptr || !folder.isDirectory())
                                       return;
                                   line->facade.sampleLibrary().locate(folder, true);
                               });
}

} // namespace rasmet
