#pragma once

#include "core/CorvelProcessor.h"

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
    juce::MouseEvent event(juce::Point<float> p, juce::ModifierKeys modifiers, bool dragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, modifiers,
                                juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, downAt, now, 1, dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt, lastDrag;
};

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
