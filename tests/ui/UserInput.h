#pragma once

#include "core/CorvelProcessor.h"
#include "support/Patience.h"
#include "tools/support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <vector>

namespace rasmet::test
{

// Mouse gestures delivered to a component's own handlers, as the framework would deliver them.
class MouseDriver
{
public:
    explicit MouseDriver(juce::Component& target) : component(target) {}

    void move(juce::Point<float> p) { component.mouseMove(event(p, {}, false)); }

    void press(juce::Point<float> p)
    {
        downAt = p;
        component.mouseDown(event(p, juce::ModifierKeys::leftButtonModifier, false));
    }
    void drag(juce::Point<float> p)
    {
        component.mouseDrag(event(p, juce::ModifierKeys::leftButtonModifier, true));
        lastDrag = p;
    }
    void release(juce::Point<float> p) { component.mouseUp(event(p, {}, p != downAt)); }

    void click(juce::Point<float> p)
    {
        press(p);
        release(p);
    }

    // A click with modifier keys held (Alt-click, for example).
    void click(juce::Point<float> p, juce::ModifierKeys modifiers)
    {
        downAt = p;
        component.mouseDown(event(p, modifiers.withFlags(juce::ModifierKeys::leftButtonModifier), false));
        component.mouseUp(event(p, modifiers, false));
    }

    // Two clicks, then the double-click the framework sends after the second release.
    void doubleClick(juce::Point<float> p)
    {
        click(p);
        downAt = p;
        component.mouseDown(event(p, juce::ModifierKeys::leftButtonModifier, false, 2));
        component.mouseUp(event(p, {}, false, 2));
        component.mouseDoubleClick(event(p, {}, false, 2));
    }

    // Presses at the first point, drags through the others and releases at the last.
    void stroke(std::initializer_list<juce::Point<float>> path)
    {
        auto it = path.begin();
        press(*it);
        juce::Point<float> end = *it;
        for (++it; it != path.end(); ++it)
            drag(end = *it);
        release(end);
    }

private:
    juce::MouseEvent event(juce::Point<float> p, juce::ModifierKeys modifiers, bool dragged,
                           int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, modifiers,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, downAt, now, clicks, dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt, lastDrag;
};

// Opens a slider's text box as a click on it does, types the text and presses Return. (The click
// itself asks the window under the mouse, which a test has none of.)
inline void typeIntoTextBox(juce::Slider& slider, const juce::String& text)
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
    pumpMessagesUntil([box] { return box->getCurrentTextEditor() == nullptr; }, patienceMs);
}

// The editor events posted since the last call, taken from the processor's queue unperformed.
inline std::vector<EditorEvent> takeEditorEvents(CorvelProcessor& processor)
{
    std::vector<EditorEvent> events;
    processor.takeEditorEventsForTesting([&](const EditorEvent& e) { events.push_back(e); });
    return events;
}

// The component as it paints itself, at its own size.
inline juce::Image render(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                      juce::SoftwareImageType());
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

} // namespace rasmet::test
