/*
 * Draws the panel, tag and title shared by the cards, and converts between a card's box and the
 * slightly larger section around it. Derived cards paint this first and add their own captions.
 */
#include "ui/sections/CardSection.h"

#include "ui/sections/SectionText.h"

namespace rasmet
{
namespace
{
const juce::Colour cardOutline{0xff3a495e};
constexpr float cardCorner = 12.0f;
} // namespace

CardSection::CardSection(const char* cardTag, const char* cardTitle) : tag(cardTag), title(cardTitle) {}

void CardSection::placeCard(juce::Rectangle<int> card)
{
    // A card at {24, 486, 390, 326} gives section bounds {23, 485, 392, 328}; inCard() shifts
    // children by the same margin.
    setBounds(card.expanded(outlineMargin));
}

void CardSection::paint(juce::Graphics& g)
{
    const auto card = cardArea();
    const auto area = card.toFloat();
    g.setColour(palette::panel);
    g.fillRoundedRectangle(area, cardCorner);
    g.setColour(cardOutline);
    g.drawRoundedRectangle(area, cardCorner, 1.0f);
    paintCaption(g, tag, inCard({18, 14, 30, 24}), 12.0f, true, palette::accent);
    paintCaption(g, title, inCard({52, 12, card.getWidth() - 70, 28}), 17.0f, true, palette::ink);
}

} // namespace rasmet
