/*
 * Turns a path written in an instrument into a file below the instrument's folder, or into a
 * message saying why not. The text is judged first, so absolute paths and climbing ".." are
 * refused before the disk is touched. The remaining segments are then looked up one by one, and an
 * existing result is checked again with its links resolved.
 */
#include "SfzPaths.h"

#if !JUCE_WINDOWS
#include <climits>
#include <cstdlib>
#endif

namespace rasmet::sfz
{
namespace
{

// The path with every link resolved, or the path itself where that is not possible.
juce::String realPath(const juce::File& file)
{
#if !JUCE_WINDOWS
    char buffer[PATH_MAX];
    if (::realpath(file.getFullPathName().toRawUTF8(), buffer) != nullptr)
        return juce::String::fromUTF8(buffer);
#endif
    return file.getFullPathName();
}

juce::File childIgnoringCase(const juce::File& folder, const juce::String& name)
{
    // The exact spelling wins; otherwise the first entry the iteration meets that differs only in
    // case is taken. With no match the exact name comes back, so a missing file still has a path
    // to report.
    const auto exact = folder.getChildFile(name);
    if (exact.exists() || !folder.isDirectory())
        return exact;
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        if (entry.getFile().getFileName().equalsIgnoreCase(name))
            return entry.getFile();
    return exact;
}

} // namespace

ResolvedPath resolveInside(const juce::File& folder, const juce::String& written)
{
    const auto text = written.replaceCharacter('\\', '/');
    if (text.isEmpty())
        return {{}, "an empty path"};
    if (text.startsWithChar('/') || (text.length() >= 2 && text[1] == ':'))
        return {{},
                "\"" + written + "\" is an absolute path; paths must stay inside the instrument's folder"};
    juce::StringArray segments;
    for (const auto& segment : juce::StringArray::fromTokens(text, "/", ""))
    {
        if (segment.isEmpty() || segment == ".")
            continue;
        // Each ".." takes back one kept segment: "a/../b.wav" becomes "b.wav", while
        // "a/../../b.wav" finds nothing left to remove and is refused.
        if (segment == "..")
        {
            if (segments.isEmpty())
                return {{}, "\"" + written + "\" leaves the instrument's folder"};
            segments.remove(segments.size() - 1);
            continue;
        }
        segments.add(segment);
    }
    if (segments.isEmpty())
        return {{}, "\"" + written + "\" names the instrument's folder, not a file"};

    auto file = folder;
    for (const auto& segment : segments)
        file = childIgnoringCase(file, segment);
    if (file.exists())
    {
        // The folder is resolved too, since it may itself lie behind a link. The added separator
        // keeps "/lib/gtr2/x.wav" from passing as inside "/lib/gtr".
        const auto base = realPath(folder);
        const auto real = realPath(file);
        if (!real.startsWith(base + juce::File::getSeparatorString()))
            return {{}, "\"" + written + "\" leads outside the instrument's folder through a link"};
    }
    return {file, {}};
}

} // namespace rasmet::sfz
