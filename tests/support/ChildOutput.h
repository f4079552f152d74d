#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{
// A child process's output, read so that none of it is lost. The framework's Windows reader gives
// up when the pipe looks empty and the child has ended; a child that writes and exits between those
// two looks leaves its last output unread. It gives up only once the child has ended, and then all
// the child wrote is in the pipe: one more read takes it.
inline int readChildOutput(juce::ChildProcess& child, void* destination, int size)
{
    const auto read = child.readProcessOutput(destination, size);
    return read > 0 ? read : child.readProcessOutput(destination, size);
}

// Everything the child writes until it ends, Windows console line ends (CR LF) read as LF.
inline juce::String readAllChildOutput(juce::ChildProcess& child)
{
    juce::MemoryOutputStream output;
    char buffer[4096];
    for (int read = readChildOutput(child, buffer, sizeof buffer); read > 0;
         read = readChildOutput(child, buffer, sizeof buffer))
        output.write(buffer, static_cast<size_t>(read));
    return output.toUTF8().replace("\r\n", "\n");
}

// One line of the child's output, without its end; empty once the child has ended.
inline juce::String readChildLine(juce::ChildProcess& child)
{
    juce::MemoryOutputStream line;
    char c = 0;
    while (readChildOutput(child, &c, 1) == 1 && c != '\n')
        line.writeByte(c);
    return line.toUTF8().trimCharactersAtEnd("\r");
}

struct ChildRun
{
    bool started = false;
    bool finished = false; // within the time given
    int exitCode = -1;
    juce::String output; // standard output and error, as they came
};

// Runs a program to its end and reads all it prints.
inline ChildRun runChild(const juce::StringArray& command, int timeoutMilliseconds = 120000)
{
    ChildRun run;
    juce::ChildProcess child;
    run.started = child.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    if (!run.started)
        return run;
    run.output = readAllChildOutput(child);
    run.finished = child.waitForProcessToFinish(timeoutMilliseconds);
    if (run.finished)
        run.exitCode = static_cast<int>(child.getExitCode());
    else
        child.kill();
    return run;
}
} // namespace rasmet::test
