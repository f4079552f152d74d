#pragma once

#include "support/Patience.h"
#include "tools/support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet::test
{

// A component shown as a window of its own (on the virtual display under test), so that focus,
// modal state, menus and call-out boxes behave as they do in a host. Whatever dialogs a test left
// open are dismissed when the window goes.
class TestWindow
{
public:
    explicit TestWindow(juce::Component& content) : component(content)
    {
        component.addToDesktop(0);
        component.setVisible(true);
        component.toFront(true);
        pumpMessagesUntil([this]
                          { return component.getPeer() != nullptr && component.getPeer()->isFocused(); },
                          patienceMs);
    }
    ~TestWindow()
    {
        closeDialogs();
        component.removeFromDesktop();
    }

    static void closeDialogs()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        pumpMessagesUntil(
            [] {
                return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0 &&
                       !menuShowing();
            },
            patienceMs);
    }

    // A popup menu window is on the desktop.
    static bool menuShowing()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* handler = desktop.getComponent(i)->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return true;
        return false;
    }

private:
    juce::Component& component;
};

// Presses and releases through the component's window, as the system delivers a click: the
// pointer of the (virtual) display moves there first, then the framework's own dispatch
// (hit-testing, modal blocking, button state) runs as for a user.
inline void touch(juce::Component& target, juce::Point<int> local, bool down)
{
    static juce::int64 clock = juce::Time::currentTimeMillis();
    clock += 1000; // far enough apart that no two clicks make a double click
    auto* peer = target.getPeer();
    jassert(peer != nullptr);
    juce::Desktop::setMousePosition(target.localPointToGlobal(local));
    const auto inPeer = peer->getComponent().getLocalPoint(&target, local).toFloat();
    peer->handleMouseEvent(
        juce::MouseInputSource::InputSourceType::mouse, inPeer,
        down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
}

inline void press(juce::Component& target, juce::Point<int> local)
{
    touch(target, local, true);
}
inline void release(juce::Component& target, juce::Point<int> local)
{
    touch(target, local, false);
}
inline void tap(juce::Component& target, juce::Point<int> local)
{
    press(target, local);
    release(target, local);
}
inline void tap(juce::Component& target)
{
    tap(target, target.getLocalBounds().getCentre());
}

// Delivers pending messages (asynchronous clicks, modal callbacks, timers) for a while.
inline void pump(int milliseconds = 50)
{
    pumpMessagesUntil([] { return false; }, milliseconds);
}

// Pending messages until the condition holds; false when it never did within the time.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = patienceMs)
{
    return pumpMessagesUntil(condition, timeoutMs);
}

// The dialog on top, if it is an alert window.
inline juce::AlertWindow* topAlertWindow()
{
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
}

// The button of an alert window with this text, or null.
inline juce::Button* buttonOf(juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child);
            button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

} // namespace rasmet::test
