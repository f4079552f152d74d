#pragma once

#include "ui/sections/ViewSection.h"

#include <memory>

namespace rasmet
{

class EditorFacade;

// The line along the bottom: the sample library's status with the chord database's size, and
// "Locate samples", enabled while the library is not loading. Message thread only; the folder
// chooser is asynchronous and does nothing once the line is gone.
class StatusLine : public ViewSection
{
public:
    explicit StatusLine(EditorFacade& facade);

    void refresh() override;

private:
    void locateSamplesFolder();

    EditorFacade& facade;
    juce::Label libraryStatus;
    juce::TextButton locateSamples{"Locate samples"};
    std::unique_ptr<juce::FileChooser> folderChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StatusLine)
};

} // namespace rasmet
