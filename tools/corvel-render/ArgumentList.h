#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::render
{

// A command line read one option at a time, with the value readers every program of the project
// shares. The first error sticks: later reads do nothing.
class ArgumentList
{
public:
    // Relative paths resolve against `workingFolder`.
    ArgumentList(const juce::StringArray& arguments, const juce::File& workingFolder);

    // The program's arguments after its name. A file name the system holds as bytes that are no
    // UTF-8 cannot be named here: `error` then says which argument it is.
    static juce::StringArray fromCommandLine(int argc, const char* const* argv, juce::String& error);

    bool done() const noexcept { return error.isNotEmpty() || position >= arguments.size(); }
    juce::String nextOption() { return arguments[position++]; }

    // The option's value, or false (with the error set) when the command line ends first.
    bool value(const juce::String& option, juce::String& target);
    void readText(const juce::String& option, juce::String& target);
    void readFile(const juce::String& option, juce::File& target);
    void readReal(const juce::String& option, double& target, double low, double high);
    void readWhole(const juce::String& option, int& target, int low, int high);

    void fail(const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
    }
    bool failed() const noexcept { return error.isNotEmpty(); }
    const juce::String& errorText() const noexcept { return error; }

private:
    const juce::StringArray& arguments;
    juce::File cwd;
    int position = 0;
    juce::String error;
};

} // namespace rasmet::render
