#pragma once

#include "ui/sections/ViewSection.h"

namespace rasmet
{

// A numbered card of the view ("01 CHORD LIBRARY"): a rounded panel with its tag and title. The
// card's outline straddles its edge, so the section reaches one pixel beyond the card on every side;
// children are placed in the card's own pixels with inCard(). Message thread only.
class CardSection : public ViewSection
{
public:
    static constexpr int outlineMargin = 1;

    CardSection(const char* tag, const char* title);

    // Sets the section's bounds in its parent for a card at `card` of the parent.
    void placeCard(juce::Rectangle<int> card);

    // A box given in the card's pixels, in the section's own.
    static juce::Rectangle<int> inCard(juce::Rectangle<int> box) noexcept
    {
        return box.translated(outlineMargin, outlineMargin);
    }
    juce::Rectangle<int> cardArea() const noexcept { return getLocalBounds().reduced(outlineMargin); }

    void paint(juce::Graphics& g) override;

private:
    const char* tag;
    const char* title;
};

} // namespace rasmet
