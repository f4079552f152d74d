/*
 * Checks a path as text alone, without touching the disk. windowsPathProblem tests the path's
 * length and start, then splits it and passes each name to nameProblem; the first problem found is
 * returned as a sentence, and an empty string means none.
 */
#include "common/WindowsFileNames.h"

namespace rasmet
{
namespace
{
// MAX_PATH less the terminating zero: the framework opens files without the long-path prefix.
constexpr int longestWindowsPath = 260;

bool isSeparator(juce::juce_wchar c)
{
    return c == '/' || c == '\\';
}

juce::String nameProblem(const juce::String& name)
{
    const juce::String refused("<>:\"|?*");
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 32 || refused.containsChar(*p))
            return "the name \"" + name +
                   "\" holds a character Windows refuses in file names (<>:\"|?* or a control character).";
    if (name.endsWithChar('.') || name.endsWithChar(' '))
        return "the name \"" + name + "\" ends with a dot or a space, which Windows drops.";
    // Windows also drops the spaces before the extension: "NUL .wav" is the device too.
    if (isWindowsDeviceName(name.upToFirstOccurrenceOf(".", false, false).trimEnd()))
        return "the name \"" + name + "\" is a device name on Windows.";
    return {};
}
} // namespace

bool isWindowsDeviceName(const juce::String& fileName)
{
    // Cut at the first dot, so "con.tar.gz" is judged as "CON".
    const auto stem = fileName.upToFirstOccurrenceOf(".", false, false).toUpperCase();
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    // The length test lets "COM10" through as an ordinary name.
    return stem.length() == 4 && (stem.startsWith("COM") || stem.startsWith("LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

juce::String windowsPathProblem(const juce::String& path)
{
    if (path.length() > longestWindowsPath)
        return "the path is longer than the " + juce::String(longestWindowsPath) +
               " characters Windows allows.";
    // Has to come before the split, where the empty names between doubled separators are skipped.
    if (path.length() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))
        return "network and device paths (\\\\server\\share, \\\\?\\) are not supported: use a drive letter.";

    auto rest = path;
    if (path.length() >= 2 && path[1] == ':' && juce::CharacterFunctions::isLetter(path[0]))
    {
        // Catches both "C:" alone and "C:notes.wav".
        if (path.length() == 2 || !isSeparator(path[2]))
            return "\"" + path.substring(0, 2) +
                   "\" without a backslash names the drive's current folder: give the full path.";
        // Drops the "C:\" so that nameProblem does not refuse the drive's colon; a colon later in
        // the path is still refused.
        rest = path.substring(3);
    }

    juce::StringArray names;
    names.addTokens(rest, "/\\", {});
    // "." and ".." are skipped because the rule on names ending with a dot would refuse them.
    for (const auto& name : names)
        if (name.isNotEmpty() && name != "." && name != "..")
            if (auto problem = nameProblem(name); problem.isNotEmpty())
                return problem;
    return {};
}

juce::String pathProblemOnThisSystem([[maybe_unused]] const juce::String& path)
{
#if JUCE_WINDOWS
    return windowsPathProblem(path);
#else
    return {};
#endif
}

} // namespace rasmet
