/*
 * Dresses a JUCE alert window in its own CorvelLook and detaches that look before it is destroyed.
 * showMessage creates such a box on the heap, starts it modally and returns without waiting for an
 * answer.
 */
#include "ui/CorvelAlertWindow.h"

namespace rasmet
{

CorvelAlertWindow::CorvelAlertWindow(const juce::String& title, const juce::String& message,
                                     juce::MessageBoxIconType icon, juce::Component* owner)
    : juce::AlertWindow(title, message, icon, owner)
{
    setLookAndFeel(&look);
    // A plug-in window that floats above the host would otherwise hide its own dialogs.
    if (owner != nullptr)
        if (const auto* top = owner->getTopLevelComponent(); top->isOnDesktop() && top->isAlwaysOnTop())
            setAlwaysOnTop(true);
}

CorvelAlertWindow::~CorvelAlertWindow()
{
    // The look is a member, so it is gone before the base class destructor runs; the window must
    // no longer point at it by then.
    setLookAndFeel(nullptr);
}

void CorvelAlertWindow::showMessage(juce::MessageBoxIconType icon, const juce::String& title,
                                    const juce::String& message, juce::Component* owner)
{
    auto* box = new CorvelAlertWindow(title, message, icon, owner);
    box->addButton("OK", 0, juce::KeyPress(juce::KeyPress::escapeKey),
                   juce::KeyPress(juce::KeyPress::returnKey));
    // The last argument makes JUCE delete the box on dismissal, which is why no owner keeps the
    // pointer.
    box->enterModalState(true, nullptr, true);
}

} // namespace rasmet
