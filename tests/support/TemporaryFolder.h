#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
// Named by a random identifier: tests run in parallel processes, which "a name not yet taken" cannot
// separate. Tests that write files use one, never the user's own folders.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("corvel-test-" + juce::Uuid().toDashedString()))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File child(const juce::String& name) const { return folder.getChildFile(name); }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE(TemporaryFolder)
};

} // namespace rasmet::test
