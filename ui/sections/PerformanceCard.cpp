/*
 * Switches between pages that all exist for the card's whole life, by showing one and hiding the
 * others. The facade holds the page number and shownPage mirrors it: setPage writes both, and
 * refresh calls setPage when they differ.
 */
#include "ui/sections/PerformanceCard.h"

#include "core/EditorFacade.h"

namespace rasmet
{
namespace
{
// In the card's own pixels.
constexpr int tabLeft = 18, tabTop = 44, tabHeight = 30, tabGap = 4;
constexpr int pageTop = 82;
} // namespace

PerformanceCard::PerformanceCard(EditorFacade& f)
    : CardSection("02", "PERFORMANCE"), facade(f), playing(f), tuning(f), amp(f), pedals(f), gestures(f),
      rhythm(f)
{
    addPage(PerformancePage::playing, playing, &playing);
    addPage(PerformancePage::tuning, tuning, &tuning);
    addPage(PerformancePage::amp, amp, &amp);
    // A null third argument leaves the page out of the card's refresh.
    addPage(PerformancePage::distortion, pedals, nullptr);
    addPage(PerformancePage::noises, gestures, nullptr);
    addPage(PerformancePage::rhythm, rhythm, &rhythm);
    // Must follow every addPage, since setPage dereferences the content of each page.
    setPage(facade.performancePage());
}

void PerformanceCard::addPage(PerformancePage index, juce::Component& content, ViewSection* refreshed)
{
    const auto i = static_cast<size_t>(index);
    int x = tabLeft;
    // Sums the tabs to the left: the third tab starts at 18 + (56 + 4) + (52 + 4) = 134.
    for (size_t k = 0; k < i; ++k)
        x += performancePageTabs[k].width + tabGap;

    auto& page = pages[i];
    page.tab.setButtonText(performancePageTabs[i].name);
    page.tab.setComponentID(performancePageTabs[i].componentId);
    page.tab.setBounds(inCard({x, tabTop, performancePageTabs[i].width, tabHeight}));
    page.tab.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    page.tab.onClick = [this, i] { setPage(static_cast<int>(i)); };
    addAndMakeVisible(page.tab);

    page.content = &content;
    page.refreshed = refreshed;
    content.setBounds(inCard({0, pageTop, pageWidth, pageHeight}));
    // Added hidden; setPage decides which page becomes visible.
    addChildComponent(content);
}

void PerformanceCard::setPage(int newPage)
{
    shownPage = juce::jlimit(0, performancePageCount - 1, newPage);
    // The clamped number goes back to the facade, so a request for page 9 is stored as 5.
    facade.setPerformancePage(shownPage);
    for (int i = 0; i < performancePageCount; ++i)
    {
        auto& page = pages[static_cast<size_t>(i)];
        page.tab.setToggleState(i == shownPage, juce::dontSendNotification);
        page.content->setVisible(i == shownPage);
    }
    repaint();
}

void PerformanceCard::refresh()
{
    if (facade.performancePage() != shownPage)
        setPage(facade.performancePage());
    // Hidden pages are refreshed too, so they are current when their tab is chosen.
    for (auto& page : pages)
        if (page.refreshed != nullptr)
            page.refreshed->refresh();
}

} // namespace rasmet
