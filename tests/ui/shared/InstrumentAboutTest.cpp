#include "ui/shared/InstrumentAbout.h"

#include "ui/WindowInput.h"

#include <gtest/gtest.h>

namespace halvern
{
namespace
{
using namespace rasmet::test;

const juce::Colour accent{0xff80caff};

// The part of the instrument view the overlay lives in: it covers the view, its opener sits in the
// view's header.
struct StandInView : juce::Component
{
    // Collects addresses the overlay asks to open, so a tap on a link leaves a record here for the
    // test to compare.
    std::vector<juce::String> opened;
    InstrumentAbout about{accent, "Sampled Corvel Guitar",
                          [this](const juce::String& a) { opened.push_back(a); }};

    StandInView()
    {
        setSize(1320, 850);
        addAndMakeVisible(about.getOpenButton());
        about.getOpenButton().setBounds(230, 39, 92, 32);
        // Added without being made visible, unlike the opener, so the overlay starts hidden until
        // it is opened.
        addChildComponent(about);
        about.setBounds(getLocalBounds());
    }
};

TEST(InstrumentAbout, CardAndItsControlsSitCentredInTheView)
{
    StandInView view;
    // Centring gives x = (1320 - 430) / 2 = 445 and y = (850 - 275) / 2 = 287.5, cut to 287. The
    // links are inset 24 px a side: 445 + 24 = 469 and 430 - 48 = 382.
    EXPECT_EQ(view.about.cardBounds(), juce::Rectangle<int>(445, 287, 430, 275));
    EXPECT_EQ(view.about.getCloseButton().getBounds(), juce::Rectangle<int>(610, 524, 100, 30));
    EXPECT_EQ(view.about.getLinkButton(0).getBounds(), juce::Rectangle<int>(469, 452, 382, 23));
    EXPECT_EQ(view.about.getLinkButton(1).getBounds(), juce::Rectangle<int>(469, 475, 382, 23));
    EXPECT_FALSE(view.about.isVisible());
}

TEST(InstrumentAbout, OpensModallyWithFocusOnCloseAndGivesFocusBackToAbout)
{
    StandInView view;
    // Declared after the view, so it is destroyed first and takes the view off the desktop while
    // that still exists.
    TestWindow window(view);
    auto& about = view.about;

    tap(about.getOpenButton());
    ASSERT_TRUE(about.isVisible());
    EXPECT_TRUE(about.isCurrentlyModal(false));
    EXPECT_TRUE(about.getCloseButton().hasKeyboardFocus(false));

    ASSERT_TRUE(view.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.isCurrentlyModal(false));
    EXPECT_TRUE(about.getOpenButton().hasKeyboardFocus(false));

    tap(about.getOpenButton());
    ASSERT_TRUE(about.isVisible());
    tap(about.getCloseButton());
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.isCurrentlyModal(false));
    EXPECT_TRUE(about.getOpenButton().hasKeyboardFocus(false));
}

TEST(InstrumentAbout, ClosesOnlyWhenPressAndReleaseAreBothOutsideTheCard)
{
    struct Case
    {
        juce::Point<int> down, up;
        bool staysOpen;
    };
    // The card spans x 445 to 874 and y 287 to 561, since right and bottom edges are exclusive:
    // 874,561 is its last pixel and 875,561 is already outside.
    const Case cases[] = {
        {{445, 287}, {300, 100}, true},  // pressed on the card's corner, released outside
        {{300, 100}, {874, 561}, true},  // released on the opposite corner
        {{300, 100}, {300, 100}, false}, //
        {{444, 287}, {875, 561}, false}, // one pixel outside on either side
    };
    StandInView view;
    TestWindow window(view);
    for (const auto& c : cases)
    {
        view.about.open();
        press(view, c.down);
        release(view, c.up);
        EXPECT_EQ(view.about.isVisible(), c.staysOpen) << c.down.toString() << " -> " << c.up.toString();
        // Resets the cases that stay open; for the others the overlay is already closed.
        view.about.close();
    }
}

TEST(InstrumentAbout, LinksOpenOnlyTheirOwnFixedAddresses)
{
    StandInView view;
    TestWindow window(view);
    view.about.open();
    tap(view.about.getLinkButton(0));
    tap(view.about.getLinkButton(1));
    EXPECT_EQ(view.opened, (std::vector<juce::String>{InstrumentAbout::links[0].address,
                                                      InstrumentAbout::links[1].address}));
    for (const auto& link : InstrumentAbout::links)
        EXPECT_TRUE(juce::String(link.address).startsWith("https://"));
}

TEST(GlassButton, TintDeepensWhenHighlightedAndMostWhenPressed)
{
    const juce::Colour base{0xff0a0a11};
    struct Case
    {
        bool highlighted, down;
        float tint;
    };
    // Pressed wins over highlighted, so both pressed cases expect 0.42. For red, 10 blended
    // towards 128 gives about 29, 43 and 60, steps well beyond the tolerance of 2.
    for (const auto& c : {Case{false, false, 0.16f}, Case{true, false, 0.28f}, Case{false, true, 0.42f},
                          Case{true, true, 0.42f}})
    {
        GlassButton button({}, accent);
        button.setBounds(0, 0, 100, 30);
        juce::Image image(juce::Image::ARGB, 100, 30, true);
        juce::Graphics g(image);
        button.paintButton(g, c.highlighted, c.down);
        const auto centre = image.getPixelAt(50, 15);
        const auto expected = base.interpolatedWith(accent, c.tint);
        EXPECT_NEAR(centre.getRed(), expected.getRed(), 2) << c.tint;
        EXPECT_NEAR(centre.getGreen(), expected.getGreen(), 2) << c.tint;
        EXPECT_NEAR(centre.getBlue(), expected.getBlue(), 2) << c.tint;
    }
}

} // namespace
} // namespace halvern
