#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace rasmet::demo
{

// The command line of corvel-make-library, read and checked: a generated root, an imported one, or
// a SoundFont's program list.
struct LibraryArguments
{
    enum class Task
    {
        generate,
        import,
        listPrograms,
        help
    };

    Task task = Task::generate;
    juce::File output, source, report;
    juce::String program;
    juce::StringArray models;
    double noteSeconds = 3.0;
    std::uint64_t seed = 1;
    int jobs = 0;
};

// Empty on success, else what is wrong with the command line.
juce::String parseLibraryArguments(const juce::StringArray& arguments, const juce::File& workingFolder,
                                   LibraryArguments& out);

juce::String libraryUsage();

} // namespace rasmet::demo
