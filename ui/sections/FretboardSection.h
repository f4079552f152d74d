#pragma once

#include "ui/Fretboard.h"
#include "ui/sections/StringsShown.h"
#include "ui/sections/ViewSection.h"

namespace rasmet
{

class EditorFacade;

// The fretboard with its caption and hint line. Its refresh repaints the neck when a string's fret
// or chord-string switch changes. Message thread only.
class FretboardSection : public ViewSection
{
public:
    explicit FretboardSection(EditorFacade& facade);

    void refresh() override;
    void paint(juce::Graphics& g) override;

    Fretboard& fretboard() noexcept { return board; }

private:
    EditorFacade& facade;
    Fretboard board;
    StringsShown shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FretboardSection)
};

} // namespace rasmet
