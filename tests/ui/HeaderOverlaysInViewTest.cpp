// The about card and the sound search as the instrument view opens them.
#include "ViewFixture.h"
#include "ui/SoundNavigatorResults.h"
#include "ui/WindowInput.h"
#include "ui/shared/InstrumentAbout.h"

namespace rasmet::test
{
namespace
{
struct HeaderOverlays : ViewFixture
{
    // Gives the editor a native peer, without which press would have nowhere to send its keys.
    TestWindow window{*editor};

    bool press(const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress(key); }
    SoundNavigator::Results* results()
    {
        // Depth first, first match wins. Only the editor's own tree is searched, so the results
        // have to open inside the editor to be found.
        std::function<SoundNavigator::Results*(juce::Component&)> search = [&](juce::Component& c)
        {
            if (auto* r = dynamic_cast<SoundNavigator::Results*>(&c))
                return r;
            for (auto* child : c.getChildren())
                if (auto* r = search(*child))
                    return r;
            return static_cast<SoundNavigator::Results*>(nullptr);
        };
        return search(*editor);
    }
};

TEST_F(HeaderOverlays, AboutCardKeepsKeysFromTheInstrumentAndHandsFocusBackToAbout)
{
    auto& opener = find<juce::Button>("open-about");
    auto& about = find<halvern::InstrumentAbout>("instrument-about");
    EXPECT_EQ(about.getBounds(), view().getLocalBounds());
    tap(opener);
    ASSERT_TRUE(about.isVisible());
    // Discards what has been posted so far, so the check below sees only events caused by the two
    // keys.
    postedEvents();

    // The card must report the keys as handled and still let none of them play.
    EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::spaceKey, {}, ' ')));
    EXPECT_TRUE(press(juce::KeyPress('1', {}, '1')));
    EXPECT_TRUE(postedEvents().empty()) << "no strum or pluck while the card is open";
    EXPECT_TRUE(about.isVisible());

    EXPECT_TRUE(press(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(opener.hasKeyboardFocus(false));
}

TEST_F(HeaderOverlays, CtrlFOpensTheSoundSearchWithItsFieldFocused)
{
    view().grabKeyboardFocus();
    EXPECT_TRUE(press(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_NE(results(), nullptr);
    EXPECT_TRUE(results()->getFilter().hasKeyboardFocus(false));
    // With nothing typed, the list holds each factory sound.
    EXPECT_EQ(results()->getResults().size(),
              static_cast<size_t>(CorvelProcessor::factorySoundNames().size()));
}

TEST_F(HeaderOverlays, TheSoundSearchScalesWithTheEditorAndPointsAtTheNavigator)
{
    for (const int width : {1100, 1320, 1848})
    {
        // The design size is 1320 by 850. Width 1100 gives a scale of 0.833 and a height of 708;
        // width 1848 gives 1.4 and 1190.
        editor->setSize(width, juce::roundToInt(width * 850.0 / 1320.0));
        const float scale = static_cast<float>(width) / 1320.0f;
        view().grabKeyboardFocus();
        ASSERT_TRUE(press(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0)));
        auto* open = results();
        ASSERT_NE(open, nullptr) << width;
        // Converted to editor coordinates, so that scaling applied by parents is part of the
        // measured size.
        const auto inEditor = editor->getLocalArea(open, open->getLocalBounds().toFloat());
        EXPECT_NEAR(inEditor.getWidth(), SoundNavigator::Results::windowWidth * scale, 1.0f) << width;
        EXPECT_NEAR(inEditor.getHeight(), SoundNavigator::Results::windowHeight * scale, 1.0f) << width;
        // The new variable already hides the fixture's find in its own initialiser, hence this->.
        const auto find = editor->getLocalArea(&this->find<juce::Component>("sound-find"),
                                               this->find<juce::Component>("sound-find").getLocalBounds());
        EXPECT_GT(inEditor.getY(), static_cast<float>(find.getBottom()))
            << "below the navigator at " << width;
        // Left edge before the button's centre and right edge after it: the window spans the point
        // it belongs to.
        EXPECT_LT(inEditor.getX(), static_cast<float>(find.getCentreX())) << width;
        EXPECT_GT(inEditor.getRight(), static_cast<float>(find.getCentreX())) << width;
        // Closed before the next size, or results() could return the old window.
        TestWindow::closeDialogs();
    }
}

} // namespace
} // namespace rasmet::test
