/*
 * Names the temporary file that a run writes beside its target, and clears away those of ended
 * runs, which it recognises by the process ID after the shared prefix.
 */
#include "corvel-render/PartialFile.h"

#include "corvel-render/ConsolePlatform.h"

namespace rasmet::render
{

juce::String partialFilePrefix(const juce::File& target)
{
    return "." + target.getFileName() + ".partial-";
}

juce::File partialFileFor(const juce::File& target)
{
    return target.getSiblingFile(partialFilePrefix(target) + juce::String(currentProcessId()));
}

void removePartialLeftovers(const juce::File& target)
{
    const auto prefix = partialFilePrefix(target);
    for (const auto& file : target.getParentDirectory().findChildFiles(
             juce::File::findFiles, false, prefix + "*", juce::File::FollowSymlinks::no))
    {
        const auto id = file.getFileName().fromFirstOccurrenceOf(prefix, false, false);
        // A suffix that is not all digits is no process ID, and a file whose process still runs
        // may be in use, so both stay.
        if (id.containsOnly("0123456789") && id.isNotEmpty() && !processIsRunning(id.getIntValue()))
            file.deleteFile();
    }
}

} // namespace rasmet::render
