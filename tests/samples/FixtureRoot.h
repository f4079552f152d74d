#pragma once

#include "DemoLibrary.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace rasmet::test
{

// A samples root written by the demo generator into a fresh temporary folder, with very short
// notes, removed again when the fixture goes.
class FixtureRoot
{
public:
    explicit FixtureRoot(const juce::StringArray& models = {}, double noteSeconds = 0.02)
        : root(juce::File::createTempFile("corvel-root"))
    {
        demo::DemoLibraryOptions options;
        options.root = root;
        options.models = models;
        options.noteSeconds = noteSeconds;
        options.jobs = 2;
        const auto error = demo::writeDemoLibrary(options);
        EXPECT_TRUE(error.isEmpty()) << error;
    }

    ~FixtureRoot() { root.deleteRecursively(); }

    juce::File operator/(const char* path) const { return root.getChildFile(path); }

    const juce::File root;

    JUCE_DECLARE_NON_COPYABLE(FixtureRoot)
};

// Every model, generated once for the tests that only read it.
inline const FixtureRoot& sharedFixtureRoot()
{
    static FixtureRoot shared;
    return shared;
}

// A manifest or map document, parsed for editing in a test and written back as text.
inline juce::var parseJson(const juce::String& text)
{
    return juce::JSON::parse(text);
}

inline juce::String toJson(const juce::var& document)
{
    return juce::JSON::toString(document, true);
}

} // namespace rasmet::test
