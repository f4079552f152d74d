#pragma once

#include "ui/shared/GlassButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace halvern
{

// A modal overlay over the whole instrument view with a centred card: product, maker, version, the
// instrument's subtitle, two links to the maker's sites and a close button. Its "ABOUT" button is
// owned here but placed by the view, which adds it to its own header.
class InstrumentAbout : public juce::Component
{
public:
    using GlassButton = halvern::GlassButton;

    struct Link
    {
        const char* text;
        const char* address;
    };
    // The only addresses the card ever opens.
    static constexpr std::array<Link, 2> links{{{"halvern.audio", "https://halvern.audio"},
                                                {"halvern.audio/corvel", "https://halvern.audio/corvel"}}};

    static constexpr int cardWidth = 430;
    static constexpr int cardHeight = 275;

    // `openLink` receives one of the fixed addresses; by default the system's browser opens it.
    InstrumentAbout(juce::Colour accent, juce::String subtitle,
                    std::function<void(const juce::String&)> openLink = {});
    ~InstrumentAbout() override;

    GlassButton& getOpenButton() noexcept { return openButton; }
    GlassButton& getCloseButton() noexcept { return closeButton; }
    juce::HyperlinkButton& getLinkButton(size_t index) noexcept;

    // The card's rectangle within the overlay's local bounds.
    juce::Rectangle<int> cardBounds() const noexcept;

    void open();
    void close();

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    class LinkButton;

    juce::Colour accent;
    juce::String subtitle;
    GlassButton openButton;
    GlassButton closeButton;
    std::function<void(const juce::String&)> opener;
    std::array<std::unique_ptr<LinkButton>, links.size()> linkButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InstrumentAbout)
};

} // namespace halvern
