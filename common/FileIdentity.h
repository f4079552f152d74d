#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace rasmet
{

// Which file a path names, whatever its spelling: two paths name one file when, once symbolic
// links are followed, they reach the same device and inode, or, for a file not there yet, the same
// name in the same folder. Outputs are compared with inputs and with each other through this,
// never by their text. Any thread.
class FileIdentity
{
public:
    static FileIdentity of(const juce::File& file);

    bool operator==(const FileIdentity& other) const noexcept;
    bool operator!=(const FileIdentity& other) const noexcept { return !(*this == other); }

    bool exists() const noexcept { return existing; }
    // A device or pipe written in place, which no write can clobber.
    bool isDeviceOrPipe() const noexcept { return special; }

private:
    bool existing = false;
    bool special = false;
    std::uint64_t device = 0, inode = 0; // of the file, or of the folder of a missing one
    juce::String name;                   // a missing file's name; a path nothing identifies
};

bool isSameFile(const juce::File& a, const juce::File& b);

} // namespace rasmet
