/*
 * Keeps the view at its design size and fits it to the window by scaling, so the view's layout
 * code deals with one set of coordinates.
 */
#include "ui/CorvelEditor.h"

#include "core/CorvelProcessor.h"
#include "ui/ViewLayout.h"

namespace rasmet
{

CorvelEditor::CorvelEditor(CorvelProcessor& p)
    : juce::AudioProcessorEditor(p), facade(p), view(facade), tooltips(this, tooltipDelayMs)
{
    addAndMakeVisible(view);
    setResizable(true, true);
    setResizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    getConstrainer()->setFixedAspectRatio(static_cast<double>(layout::designWidth) / layout::designHeight);
    // Comes last because it calls resized, which needs the view in place.
    setSize(layout::designWidth, layout::designHeight);
}

void CorvelEditor::resized()
{
    view.setBounds(0, 0, layout::designWidth, layout::designHeight);
    // At a width of 1848 the scale is 1848 / 1320 = 1.4.
    view.setTransform(juce::AffineTransform::scale(static_cast<float>(getWidth()) / layout::designWidth,
                                                   static_cast<float>(getHeight()) / layout::designHeight));
}

} // namespace rasmet
