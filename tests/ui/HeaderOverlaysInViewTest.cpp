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
    TestWindow window{*editor};

    bool press(const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress(key); }
    SoundNavigator::Results* results()
    {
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
    postedEvents();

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
    EXPECT_EQ(results()->getResults().size(),
              static_cast<size_t>(CorvelProcessor::factorySoundNames().size()));
}

} // namespace
} // namespace rasmet::test
