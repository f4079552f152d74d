/*
 * Shows an About card as a modal overlay and hands clicked link addresses to an opener function.
 * The overlay starts hidden; open and close switch visibility, modal state and keyboard focus
 * together, and the close button, Escape and a click beside the card all end in close. Painting
 * and child layout both start from cardBounds, so the card stays centred at any overlay size.
 */
#include "ui/shared/InstrumentAbout.h"

#include "ui/shared/SystemOpen.h"

namespace halvern
{
namespace
{
const juce::String productName{"Halvern Corvel"};
const juce::String makerLine{"by Halvern Audio"};
const juce::String versionLine{"Version 5.2.0  /  2027 reissue"};
// Ends with a full stop and a space because the constructor appends the subtitle directly after it
// in the accessible description.
const juce::String accessibleVersion{"Version 5.2.0 / 2027 reissue. "};
const juce::String noticeLine{"Guitar recordings are installed separately."};

const juce::Colour cardBase{0xff0a0d13};
const juce::Colour titleColour{0xffeeeef5};
const juce::Colour captionColour{0xffb5b1c2};

constexpr float cardCorner = 18.0f;
constexpr float innerCorner = 15.0f;
constexpr int shadowDrop = 8;
constexpr int textInset = 24;
constexpr int textTop = 18;
constexpr int textHeight = 239;
// Offsets from here on are measured from the card's top left corner. The two links cover 165 to
// 211, between the last text row and the close button at 237.
constexpr int linkTop = 165;
constexpr int linkHeight = 23;
constexpr float linkTextHeight = 14.0f;
constexpr int closeLeft = 165;
constexpr int closeTop = 237;
constexpr int closeWidth = 100;
constexpr int closeHeight = 30;
} // namespace

// A link that opens its own fixed address and nothing else.
class InstrumentAbout::LinkButton : public juce::HyperlinkButton
{
public:
    // Keeps a reference to the overlay's opener, not a copy. That is valid because linkButtons is
    // declared after opener and so is destroyed first.
    LinkButton(const Link& link, std::function<void(const juce::String&)>& opener)
        : juce::HyperlinkButton(link.text, juce::URL(link.address)), address(link.address), open(opener)
    {
    }

    // Replaces the base class's handler, which would launch the URL itself, so a click goes
    // through the opener alone.
    void clicked() override
    {
        if (open)
            open(address);
    }

private:
    const juce::String address;
    std::function<void(const juce::String&)>& open;
};

// An empty openLink is replaced by openInBrowser, so opener is set from the start. The body reads
// the member subtitle, since the parameter subtitleText has been moved from.
InstrumentAbout::InstrumentAbout(juce::Colour accentColour, juce::String subtitleText,
                                 std::function<void(const juce::String&)> openLink)
    : accent(accentColour), subtitle(std::move(subtitleText)), openButton("ABOUT", accentColour),
      closeButton("CLOSE", accentColour),
      opener(openLink ? std::move(openLink) : [](const juce::String& address) { openInBrowser(address); })
{
    setComponentID("instrument-about");
    setTitle("About " + productName);
    setDescription(productName + " " + makerLine + ". " + accessibleVersion + subtitle);
    // Keeps Tab navigation among the overlay's own buttons.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    setVisible(false);

    openButton.setComponentID("open-about");
    openButton.setTitle(getTitle());
    openButton.onClick = [this] { open(); };

    closeButton.setComponentID("close-about");
    closeButton.setTitle("Close About");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible(closeButton);

    for (size_t i = 0; i < links.size(); ++i)
    {
        auto& link = linkButtons[i];
        link = std::make_unique<LinkButton>(links[i], opener);
        link->setColour(juce::HyperlinkButton::textColourId, accent);
        link->setFont(juce::Font(linkTextHeight), false, juce::Justification::centred);
        addAndMakeVisible(*link);
    }
}

// Leaves the modal state if the overlay is destroyed while open, even when another modal component
// is in front of it. Being defined here, where LinkButton is complete, it can also destroy the
// unique_ptrs.
InstrumentAbout::~InstrumentAbout()
{
    if (isCurrentlyModal(false))
        exitModalState(0);
}

// The index is not checked and must be below links.size().
juce::HyperlinkButton& InstrumentAbout::getLinkButton(size_t index) noexcept
{
    return *linkButtons[index];
}

// In a 1000 x 700 overlay the card starts at x = (1000 - 430) / 2 = 285 and y = (700 - 275) / 2 =
// 212, rounded down.
juce::Rectangle<int> InstrumentAbout::cardBounds() const noexcept
{
    const auto area = getLocalBounds();
    return {area.getX() + (area.getWidth() - cardWidth) / 2,
            area.getY() + (area.getHeight() - cardHeight) / 2, cardWidth, cardHeight};
}

void InstrumentAbout::open()
{
    if (isVisible())
        return;
    setVisible(true);
    toFront(false);
    // No callback is needed, and the overlay must not be deleted on dismissal because it is shown
    // again later. Focus is not taken here but given to the close button below, once the overlay
    // is really on screen.
    enterModalState(false, nullptr, false);
    if (isShowing())
        closeButton.grabKeyboardFocus();
}

// A second call does nothing, so focus is not pulled back to the ABOUT button when the card is
// already closed.
void InstrumentAbout::close()
{
    if (!isVisible())
        return;
    exitModalState(0);
    setVisible(false);
    if (openButton.isShowing())
        openButton.grabKeyboardFocus();
}

// Other keys return false, so JUCE can offer them to other handlers.
bool InstrumentAbout::keyPressed(const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

// Closes only if the press and the release were both outside the card. A drag that starts on the
// card and ends beside it, or the reverse, leaves it open.
void InstrumentAbout::mouseUp(const juce::MouseEvent& event)
{
    const auto card = cardBounds();
    if (card.contains(event.getMouseDownPosition()) || card.contains(event.getPosition()))
        return;
    close();
}

void InstrumentAbout::resized()
{
    const auto card = cardBounds();
    const int x0 = card.getX();
    const int y0 = card.getY();
    for (size_t i = 0; i < links.size(); ++i)
        linkButtons[i]->setBounds(x0 + textInset, y0 + linkTop + linkHeight * static_cast<int>(i),
                                  cardWidth - 2 * textInset, linkHeight);
    closeButton.setBounds(x0 + closeLeft, y0 + closeTop, closeWidth, closeHeight);
}

void InstrumentAbout::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.68f));

    const auto card = cardBounds().toFloat();
    g.setColour(juce::Colours::black.withAlpha(0.42f));
    g.fillRoundedRectangle(card.translated(0.0f, static_cast<float>(shadowDrop)), cardCorner);

    juce::ColourGradient fill(cardBase.interpolatedWith(accent, 0.14f), card.getTopLeft(), cardBase,
                              card.getBottomRight(), false);
    fill.addColour(0.48, cardBase.interpolatedWith(accent, 0.07f));
    g.setGradientFill(fill);
    g.fillRoundedRectangle(card, cardCorner);
    g.setColour(accent.withAlpha(0.36f));
    g.drawRoundedRectangle(card, cardCorner, 1.5f);
    g.setColour(juce::Colours::white.withAlpha(0.16f));
    // The inner outline is 3 pixels in, so its radius is 18 - 3 = 15 and the two curves stay
    // parallel.
    g.drawRoundedRectangle(card.reduced(3.0f), innerCorner, 1.0f);

    // Each line cuts its height off the top of rows, so the order of calls sets the layout.
    // Starting at 18, the rows and gaps add up to 138 and end at 156, just above the links at 165.
    auto rows = cardBounds().reduced(textInset, 0).withTrimmedTop(textTop).withHeight(textHeight);
    const auto line = [&](const juce::String& text, int height, float size, juce::Colour colour)
    {
        g.setColour(colour);
        g.setFont(juce::Font(size));
        g.drawText(text, rows.removeFromTop(height), juce::Justification::centred, true);
    };
    constexpr int gap = 7;
    line(productName, 34, 26.0f, titleColour);
    line(makerLine, 22, 15.0f, captionColour);
    rows.removeFromTop(gap);
    line(versionLine, 24, 15.0f, accent);
    rows.removeFromTop(gap);
    line(subtitle, 22, 15.0f, titleColour);
    line(noticeLine, 22, 14.0f, captionColour);
}

} // namespace halvern
