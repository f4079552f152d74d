#pragma once

#include "core/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet::test
{

// Drives a component through its own mouse and key handlers, as a user's clicks, drags and typing
// reach it, without a window on screen.
class ComponentDriver
{
public:
    static juce::MouseEvent mouseAt(juce::Component& c, juce::Point<float> position,
                                    juce::Point<float> downAt, int clicks = 1, bool dragged = false,
                                    juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                                mods.withFlags(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                0.0f, 0.0f, &c, &c, now, downAt, now, clicks, dragged);
    }

    static void click(juce::Component& c, juce::ModifierKeys mods = {})
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown(mouseAt(c, centre, centre, 1, false, mods));
        c.mouseUp(mouseAt(c, centre, centre, 1, false, mods));
    }

    static void doubleClick(juce::Component& c)
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        click(c);
        c.mouseDown(mouseAt(c, centre, centre, 2));
        c.mouseUp(mouseAt(c, centre, centre, 2));
        c.mouseDoubleClick(mouseAt(c, centre, centre, 2));
    }

    // Presses at the centre, moves by (dx, dy) in a few steps and releases.
    static void drag(juce::Component& c, float dx, float dy)
    {
        const auto start = c.getLocalBounds().getCentre().toFloat();
        c.mouseDown(mouseAt(c, start, start));
        constexpr int steps = 4;
        for (int i = 1; i <= steps; ++i)
            c.mouseDrag(mouseAt(c, start + juce::Point<float>(dx, dy) * (static_cast<float>(i) / steps),
                                start, 1, true));
        c.mouseUp(mouseAt(c, start + juce::Point<float>(dx, dy), start, 1, true));
    }

    // Opens a slider's text box as a click on it does, types the text and presses Return. (The
    // click itself checks the window under the mouse, which a test has none of.)
    static void typeInto(juce::Slider& slider, const juce::String& text)
    {
        juce::Label* box = nullptr;
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                box = label;
        if (box == nullptr || !box->isEditableOnSingleClick())
            return;
        slider.showTextBox();
        auto* editor = box->getCurrentTextEditor();
        if (editor == nullptr)
            return;
        editor->selectAll();
        for (const auto character : text)
            editor->keyPressed(juce::KeyPress(0, {}, character));
        editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // Return reaches the box as a posted message.
        pumpMessagesUntil([box] { return box->getCurrentTextEditor() == nullptr; });
    }
};

} // namespace rasmet::test
