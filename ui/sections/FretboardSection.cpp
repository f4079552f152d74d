/*
 * Places the neck below a caption line and repaints it only when the strings' state differs from
 * the one last shown. Painting the captions is left to the section, the neck to its own component.
 */
#include "ui/sections/FretboardSection.h"

#include "core/EditorFacade.h"
#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
// The 38 pixels above hold the captions; 38 + 250 fills the section's height of 288.
const juce::Rectangle<int> boardBox{0, 38, 1272, 250};
} // namespace

FretboardSection::FretboardSection(EditorFacade& f) : facade(f), board(f)
{
    board.setWantsKeyboardFocus(true);
    board.setBounds(boardBox);
    addAndMakeVisible(board);
}

void FretboardSection::refresh()
{
    const auto now = StringsShown::now(facade);
    if (now == shown)
        return;
    // Stored before the repaint so that the next refresh compares with this state.
    shown = now;
    board.repaint();
}

void FretboardSection::paint(juce::Graphics& g)
{
    paintCaption(g, "THE FRETBOARD", {2, 0, 270, 23}, 12.0f, true, palette::accent);
    paintCaption(g, "Click a fret  /  Drag STRUM  /  Chord keys follow the highlighted stroke",
                 {390, 0, 880, 23}, 14.0f, false, palette::muted);
}

} // namespace rasmet
