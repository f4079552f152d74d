#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rasmet
{

// The first component below `parent`, at any depth, with the component ID, cast to its type; null
// when there is none of that type. The view's sections and pages hold their controls, so this is how
// tools and tests reach a control by its ID. Message thread only.
template <typename Type = juce::Component>
Type* findComponent(juce::Component& parent, const juce::String& componentId)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == componentId)
            if (auto* found = dynamic_cast<Type*>(child))
                return found;
        if (auto* below = findComponent<Type>(*child, componentId))
            return below;
    }
    return nullptr;
}

} // namespace rasmet
