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
    // A character device (/dev/null, a terminal), written in place: no write clobbers a file there.
    bool isDevice() const noexcept { return characterDevice; }

private:
    bool existing = false;
    bool characterDevice = false;
    std::uint64_t device = 0, inode = 0; // of the file, or of the folder of a missing one
    juce::String name;                   // a missing file's name; a path nothing identifies
};

bool isSameFile(const juce::File& a, const juce::File& b);

} // namespace rasmet
