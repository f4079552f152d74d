#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace rasmet
{

// Reads a whole file from outside, but only a regular file: a FIFO, a device or a socket in its place
// is refused without ever blocking in open() or read(). Large files are read in steps, so that a
// loader asked to stop stops within one step.

enum class FileReadOutcome
{
    read,
    missing,    // absent, a folder, or not a regular file
    tooLarge,   // above the caller's limit (checked before anything is read)
    unreadable, // cannot be opened or read
    incomplete, // delivered fewer bytes than its size
    stopped,    // the caller's stop check said so between steps
};

FileReadOutcome readRegularFile(const juce::File& file, juce::int64 maximumBytes, juce::MemoryBlock& bytes,
                                const std::function<bool()>& shouldStop = {});

} // namespace rasmet
