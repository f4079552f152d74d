/*
 * Turns command-line arguments into checked values, one option at a time. The typed readers all
 * fetch their text through value(), which moves the shared position on, and they write the target
 * only once the text has passed its check, so a default set by the caller survives an error.
 */
#include "corvel-render/ArgumentList.h"

#include "common/WindowsFileNames.h"
#include "corvel-render/NumberText.h"

#include <cstring>

namespace rasmet::render
{

// The argument list is kept by reference, so the caller's array must outlive this object.
ArgumentList::ArgumentList(const juce::StringArray& args, const juce::File& workingFolder)
    : arguments(args), cwd(workingFolder)
{
}

juce::StringArray ArgumentList::fromCommandLine(int argc, const char* const* argv, juce::String& error)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        const auto bytes = static_cast<int>(std::strlen(argv[i]));
        // Only the first bad argument is reported, but the loop goes on, so the result still has
        // one entry per argument. Bad bytes after "--out" are reported as the value of --out;
        // after a word without a dash, by their number.
        if (!juce::CharPointer_UTF8::isValidString(argv[i], bytes) && error.isEmpty())
        {
            const juce::String before = i > 1 ? juce::String::fromUTF8(argv[i - 1]) : juce::String();
            error = (before.startsWith("-") ? "The value of " + before : "Argument " + juce::String(i)) +
                    " is not valid UTF-8; give file names and texts in UTF-8.";
        }
        arguments.add(juce::String::fromUTF8(argv[i], bytes));
    }
    return arguments;
}

bool ArgumentList::value(const juce::String& option, juce::String& target)
{
    if (failed())
        return false;
    if (position >= arguments.size())
    {
        fail(option + " needs a value.");
        return false;
    }
    // The text is taken as it stands, even when it starts with a dash and looks like another
    // option.
    target = arguments[position++];
    return true;
}

void ArgumentList::readText(const juce::String& option, juce::String& target)
{
    juce::String text;
    if (!value(option, text))
        return;
    if (text.trim().isEmpty())
        fail(option + " needs a value.");
    else
        target = text;
}

void ArgumentList::readFile(const juce::String& option, juce::File& target)
{
    juce::String text;
    if (!value(option, text))
        return;
    if (text.trim().isEmpty())
    {
        fail(option + " needs a file name.");
        return;
    }
    // The text first: a drive-relative or network path must not be resolved at all.
    auto problem = pathProblemOnThisSystem(text);
    // The joined path is checked as well, because the working folder adds parts that the typed
    // text does not show.
    if (problem.isEmpty())
        problem = pathProblemOnThisSystem(cwd.getChildFile(text).getFullPathName());
    if (problem.isNotEmpty())
        fail(option + " " + text.quoted() + ": " + problem);
    else
        target = cwd.getChildFile(text);
}

void ArgumentList::readReal(const juce::String& option, double& target, double low, double high)
{
    juce::String text;
    if (!value(option, text))
        return;
    const auto number = parseNumber(text);
    // Both bounds are allowed values. The test for no number comes first, since an empty result
    // must not be dereferenced.
    if (!number || *number < low || *number > high)
        fail(option + " must be a number from " + juce::String(low) + " to " + juce::String(high) + ", not " +
             text.quoted() + ".");
    else
        target = *number;
}

void ArgumentList::readWhole(const juce::String& option, int& target, int low, int high)
{
    juce::String text;
    if (!value(option, text))
        return;
    const auto number = parseInteger(text);
    if (!number || *number < low || *number > high)
        fail(option + " must be a whole number from " + juce::String(low) + " to " + juce::String(high) +
             ", not " + text.quoted() + ".");
    else
        target = *number;
}

} // namespace rasmet::render
