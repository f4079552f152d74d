#include "core/CorvelProcessor.h"
#include "samples/FixtureRoot.h"
#include "samples/SampleLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rasmet;

namespace
{
void setSamplesVariable(const juce::String& value)
{
#if JUCE_WINDOWS
    _putenv_s("HALVERN_CORVEL_SAMPLES", value.toRawUTF8());
#else
    setenv("HALVERN_CORVEL_SAMPLES", value.toRawUTF8(), 1);
#endif
}
} // namespace

// A host that restores a project and renders at once must hear the restored guitar: the restore
// returns only when that guitar's recordings are loaded.
TEST(StateRestore, ReturnsOnlyWhenTheRestoredGuitarIsLoaded)
{
    const test::FixtureRoot root({"shinyguitar", "emilyguitar"});
    setSamplesVariable(root.root.getFullPathName());

    juce::MemoryBlock humbuckerState;
    {
        CorvelProcessor source;
        source.selectGuitarFamily(1);
        source.getStateInformation(humbuckerState);
    } // the last holder goes, so the next processor starts a library of its own, loading from scratch

    CorvelProcessor restored;
    ASSERT_TRUE(restored.sampleLibrary().getSamplesFolder() == root.root);
    restored.setStateInformation(humbuckerState.getData(), static_cast<int>(humbuckerState.getSize()));
    EXPECT_EQ(restored.sampleSetIndex(), 1);
    EXPECT_NE(restored.sampleLibrary().getSampleSet(1), nullptr);
    setSamplesVariable({});
}
