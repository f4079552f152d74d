#pragma once

#include "ui/CorvelLook.h"
#include "ui/EffectsPanel.h"
#include "ui/TakeControls.h"
#include "ui/sections/ChordLibraryCard.h"
#include "ui/sections/FretboardSection.h"
#include "ui/sections/HeaderSection.h"
#include "ui/sections/PerformanceCard.h"
#include "ui/sections/StatusLine.h"
#include "ui/sections/StrumRow.h"
#include "ui/shared/InstrumentAbout.h"

#include <array>

namespace rasmet
{

class EditorFacade;

// The one component of the editor, in 1320 x 850 design pixels: it places its sections (header,
// fretboard, strum row, the chord library, performance and effects cards and the status line), each
// laid out in its own bounds, with the about overlay over them all. One 24 Hz timer refreshes every
// section. The view owns the keyboard shortcuts: Space, Up, Escape, the digits and Ctrl+F reach it
// from any control, even a focused combo box or dial. Message thread only.
class InstrumentView : public juce::Component, public juce::Timer
{
public:
    static constexpr int pageCount = performancePageCount;

    explicit InstrumentView(EditorFacade& facade);
    ~InstrumentView() override;

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback() override;

    void setPerformancePage(int page) { performance.setPage(page); }
    int performancePage() const noexcept { return performance.page(); }

private:
    // Hands the keys a combo box or dial would take for itself to the view first.
    struct Shortcuts : juce::KeyListener
    {
        explicit Shortcuts(InstrumentView& v) : view(v) {}
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override { return view.keyPressed(key); }
        InstrumentView& view;
    };
    void listenForShortcuts(juce::Component& parent);

    EditorFacade& facade;

    // Members in construction order; destruction runs in reverse.
    CorvelLook look;
    halvern::InstrumentAbout about;
    HeaderSection header;
    FretboardSection fretboard;
    StrumRow strumRow;
    ChordLibraryCard chordCard;
    PerformanceCard performance;
    EffectsPanel effects;
    StatusLine statusLine;
    TakeControls takeControls;
    std::array<ViewSection*, 7> sections;
    Shortcuts shortcuts{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InstrumentView)
};

} // namespace rasmet
