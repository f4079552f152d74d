#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::sfz
{

// Resolves a path written in an instrument ('/' or '\' separated, relative) to a file inside the
// instrument's folder: absolute paths and paths that leave the folder, by ".." or through a link,
// are refused. A file that is missing in the exact letter case is looked up ignoring case, as
// instruments made on other systems expect. Any thread.
struct ResolvedPath
{
    juce::File file;
    juce::String error; // empty when `file` is inside the folder (it may still be missing)
};

ResolvedPath resolveInside(const juce::File& folder, const juce::String& written);

} // namespace rasmet::sfz
