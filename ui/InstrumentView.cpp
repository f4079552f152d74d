/*
 * Builds the editor page from its sections and turns key presses into playing actions. A changed
 * model or tuning makes the chord card refresh its shapes, and a newly shown shape repaints the
 * neck and the string chips. Keys arrive either through the view's own focus or through the
 * listener placed on combo boxes and sliders, and both paths end in keyPressed.
 */
#include "ui/InstrumentView.h"

#include "core/EditorFacade.h"
#include "ui/ViewLayout.h"
#include "ui/sections/PlayActions.h"

namespace rasmet
{
namespace
{
constexpr int viewTimerHz = 24;
} // namespace

InstrumentView::InstrumentView(EditorFacade& f)
    : facade(f), about(palette::accent, "Sampled Corvel Guitar"), header(f, about.getOpenButton()),
      fretboard(f), strumRow(f), chordCard(f), performance(f), effects(f), statusLine(f),
      takeControls(f), sections{&header,      &fretboard,  &strumRow,    &chordCard,
                                &performance, &statusLine, &takeControls}
{
    setLookAndFeel(&look);
    setSize(layout::designWidth, layout::designHeight);
    setOpaque(true);
    setWantsKeyboardFocus(true);

    header.setBounds(layout::header);
    fretboard.setBounds(layout::fretboard);
    strumRow.setBounds(layout::strumRow);
    chordCard.placeCard(layout::chordCard);
    performance.placeCard(layout::performanceCard);
    effects.setBounds(layout::effectsCard);
    statusLine.setBounds(layout::statusLine);
    takeControls.setBounds(layout::takeControls);
    for (auto* section : sections)
        addAndMakeVisible(*section);
    // Not part of the sections array, so the timer's refresh loop does not reach it.
    addAndMakeVisible(effects);

    about.setBounds(getLocalBounds());
    // Added last to lie above the other children, and hidden until it is opened.
    addChildComponent(about);

    // What the chord card rebuilds, the neck and the string chips draw too.
    chordCard.onShapeShown = [this]
    {
        fretboard.fretboard().repaint();
        header.repaintStringChips();
    };
    header.onModelChanged = [this] { chordCard.refreshShapes(); };
    performance.tuningPage().onTuningChanged = [this] { chordCard.refreshShapes(); };

    // Has to follow the adding of children, since the walk finds only those already present.
    listenForShortcuts(*this);
    startTimerHz(viewTimerHz);
}

InstrumentView::~InstrumentView()
{
    stopTimer();
    setLookAndFeel(nullptr);
}

// Searches the tree and stops at each combo box or slider, whose key listeners are asked before
// its own key handling.
void InstrumentView::listenForShortcuts(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<juce::ComboBox*>(child) != nullptr || dynamic_cast<juce::Slider*>(child) != nullptr)
            child->addKeyListener(&shortcuts);
        else
            listenForShortcuts(*child);
    }
}

void InstrumentView::paint(juce::Graphics& g)
{
    g.fillAll(palette::background);
}

bool InstrumentView::keyPressed(const juce::KeyPress& key)
{
    // While the overlay is open, Escape closes it, Tab passes on and other keys are swallowed, so
    // nothing plays behind it.
    if (about.isVisible())
    {
        if (key == juce::KeyPress::escapeKey)
        {
            about.close();
            return true;
        }
        return key != juce::KeyPress::tabKey;
    }
    // Keys a window opened over the view (the sound search) leaves are not shortcuts.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;
    // Tested before the chord search check, so it also works while that field has the focus.
    if (key == juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0))
    {
        header.presetBar().getNavigator().openSearch();
        return true;
    }
    if (chordCard.searchHasFocus())
        return false;

    if (key == juce::KeyPress::spaceKey)
    {
        playCurrentStroke(facade);
        return true;
    }
    if (key == juce::KeyPress::upKey)
    {
        playStroke(facade, StrokeKind::strumUp);
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        stopPlaying(facade);
        return true;
    }
    const auto character = key.getTextCharacter();
    const bool plainKey = !key.getModifiers().isCommandDown() && !key.getModifiers().isAltDown();
    // '1' plucks string 0 and '3' string 2. Shift is allowed because the typed character decides.
    if (plainKey && character >= '1' && character < '1' + guitarStringCount)
    {
        pluckString(facade, static_cast<int>(character - '1'));
        return true;
    }
    return false;
}

void InstrumentView::timerCallback()
{
    if (getTopLevelComponent()->isOnDesktop() && !isShowing())
        return;
    for (auto* section : sections)
        section->refresh();
}

} // namespace rasmet
