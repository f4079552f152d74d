#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdio>

namespace rasmet::render
{

// The few operating-system calls a command-line program needs, kept out of the render code.

// True when the stream is an interactive terminal (a progress bar makes sense there).
bool isTerminal(std::FILE* stream);

// Sets an environment variable for this process and the libraries it runs.
bool setEnvironmentVariable(const char* name, const char* value);

// From now on an interrupt (Ctrl+C), a termination request or a hang-up sets `flag` instead of
// killing the process, so the render can stop cleanly and remove its temporary file. A second one
// kills as usual.
void raiseOnInterrupt(std::atomic<bool>& flag);

} // namespace rasmet::render
