/*
 * Gives recordings the same relative path text on Windows as elsewhere.
 */
#include "samples/SetBuild.h"

namespace rasmet
{

juce::String relativeRecordingPath(const juce::File& file, const juce::File& folder)
{
    return file.getRelativePathFrom(folder).replaceCharacter('\\', '/');
}

} // namespace rasmet
