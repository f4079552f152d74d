#pragma once

#include "BareDisplay.h"
#include "core/CorvelProcessor.h"
#include "core/SharedSampleLibrary.h"
#include "samples/FixtureRoot.h"
#include "samples/SampleLibrary.h"
#include "support/Patience.h"
#include "support/TemporaryFolder.h"
#include "tools/support/MessagePump.h"
#include "ui/CorvelEditor.h"
#include "ui/FindComponent.h"
#include "ui/UserInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace rasmet::test
{

// A tiny generated samples root with every guitar, written once per test process.
inline const juce::File& testSamplesRoot()
{
    static FixtureRoot root;
    return root.root;
}

// Every guitar of the test samples root, loaded once by the process-wide library that every
// processor of the UI tests shares.
inline SampleLibrary& loadedTestLibrary()
{
    const auto& root = testSamplesRoot();
    static const std::shared_ptr<SampleLibrary> library = [&root]
    {
#if JUCE_WINDOWS
        _putenv_s("HALVERN_CORVEL_SAMPLES", root.getFullPathName().toRawUTF8());
#else
        setenv("HALVERN_CORVEL_SAMPLES", root.getFullPathName().toRawUTF8(), 1);
#endif
        prepareBareDisplay();
        auto shared = acquireSharedSampleLibrary();
        shared->waitForSampleSet(SampleLibrary::slotCount - 1);
        pumpMessagesUntil([&] { return !shared->isLoading(); }, patienceMs);
        return shared;
    }();
    return *library;
}

// A component found by its ID anywhere below `parent`, cast to its type.
template <typename Type>
Type& find(juce::Component& parent, const juce::String& componentId)
{
    auto* found = findComponent<Type>(parent, componentId);
    if (found == nullptr)
        throw std::runtime_error("no component " + componentId.toStdString() + " of the asked type");
    return *found;
}

// Whether a component shows in the view: it and every section and page above it are visible.
inline bool shownIn(const juce::Component& top, const juce::Component& c)
{
    for (auto* p = &c; p != &top; p = p->getParentComponent())
        if (p == nullptr || !p->isVisible())
            return false;
    return true;
}

// A component's bounds in the coordinates of `top`, the view's design pixels for the view.
inline juce::Rectangle<int> boundsIn(juce::Component& top, juce::Component& c)
{
    return top.getLocalArea(&c, c.getLocalBounds());
}

// The editor of a processor on the loaded test library, as the host opens it.
struct ViewFixture : ::testing::Test
{
    InstrumentView& view() { return editor->instrumentView(); }

    template <typename Type>
    Type& find(const juce::String& componentId)
    {
        return test::find<Type>(view(), componentId);
    }

    bool shown(const juce::Component& c) { return shownIn(view(), c); }
    juce::Rectangle<int> boundsInView(juce::Component& c) { return boundsIn(view(), c); }

    std::vector<EditorEvent> postedEvents() { return takeEditorEvents(processor); }

    float parameter(const char* id) const { return processor.getParameterValue(id); }
    void set(const char* id, float value) { processor.setParameterFromEditor(id, value); }

    SampleLibrary& library = loadedTestLibrary(); // before the processor, which shares it
    CorvelProcessor processor;
    std::unique_ptr<CorvelEditor> editor{std::make_unique<CorvelEditor>(processor)};
};

} // namespace rasmet::test
