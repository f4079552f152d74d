#pragma once

#include "ui/GesturesPanel.h"
#include "ui/PedalPanel.h"
#include "ui/sections/AmpPage.h"
#include "ui/sections/CardSection.h"
#include "ui/sections/PerformancePages.h"
#include "ui/sections/PlayingPage.h"
#include "ui/sections/RhythmPage.h"
#include "ui/sections/TuningPage.h"

#include <array>

namespace rasmet
{

class EditorFacade;

// Card "02 PERFORMANCE": a row of page tabs over one page component at a time, each page laid out
// in its own 380 x 244 area below the tabs. The page shown lives in the processor's performance
// page, so it survives reopening the editor, and the card follows it when a state is loaded.
//
// A new page: append its tab to performancePageTabs, add the page as a member (a ViewSection gets
// the view's refresh) and pass it to addPage in tab order. Message thread only.
class PerformanceCard : public CardSection
{
public:
    static constexpr int pageWidth = 380;
    static constexpr int pageHeight = 244;

    explicit PerformanceCard(EditorFacade& facade);

    // Shows page 0..performancePageCount - 1; other numbers show the nearest one.
    void setPage(int page);
    int page() const noexcept { return shownPage; }

    void refresh() override;

    TuningPage& tuningPage() noexcept { return tuning; }
    RhythmPage& rhythmPage() noexcept { return rhythm; }

private:
    void addPage(PerformancePage index, juce::Component& content, ViewSection* refreshed);

    struct Page
    {
        juce::TextButton tab;
        juce::Component* content = nullptr;
        ViewSection* refreshed = nullptr;
    };

    EditorFacade& facade;
    PlayingPage playing;
    TuningPage tuning;
    AmpPage amp;
    PedalPanel pedals;
    GesturesPanel gestures;
    RhythmPage rhythm;
    std::array<Page, performancePageCount> pages;
    int shownPage = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PerformanceCard)
};

} // namespace rasmet
