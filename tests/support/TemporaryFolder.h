#pragma once

#include "presets/PresetFolderLock.h"

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// A fresh folder under the system's temporary folder, deleted with everything in it at the end.
// Tests that write files use one, never the user's own folders. The name is random so that test
// processes running side by side never share one.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("corvel-test-" + juce::String::toHexString(juce::Random().nextInt64())))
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

// On Linux the framework's named lock is a file in /var/tmp (or /tmp) that outlives the lock; a
// test that saved into a throw-away preset folder removes it so that runs leave nothing behind.
inline void removeFolderLockFile(const juce::String& productName, const juce::File& presetFolder)
{
#if JUCE_LINUX
    const auto name = PresetFolderLock::lockName(productName, presetFolder);
    for (const auto* base : {"/var/tmp", "/tmp"})
        juce::File(base).getChildFile(name).deleteFile();
#else
    juce::ignoreUnused(productName, presetFolder);
#endif
}

} // namespace rasmet::test
