#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The operating system's file calls behind the safe write (SafeFileWrite.h) and file identity
// (FileIdentity.h), one branch per platform in FileSystemCalls.cpp. Every call is safe from any
// thread; none blocks on a pipe that nobody reads.
namespace rasmet::filesystem
{

// Why a call failed, in the terms a user's message needs.
enum class FileError
{
    none,
    diskFull,
    quotaExceeded,
    accessDenied,
    readOnly,
    nameTooLong,
    noFolder,     // the folder on the way does not exist or is a file
    noReader,     // a pipe that no program reads from
    tooManyLinks, // a loop of symbolic links
    exists,       // a new file's name is taken
    other,
};

struct SystemError
{
    FileError error = FileError::none;
    juce::String text; // the system's own words, for `other`
};

// The words of a user's message for an error, without a full stop: "the disk is full".
juce::String describe(const SystemError& error);

enum class PathKind
{
    missing,
    regularFile,
    folder,
    pipe,
    characterDevice,
    blockDevice,
    socket,
    otherSpecial,
};

struct PathInfo
{
    PathKind kind = PathKind::missing;
    // The file the path names once symbolic links are followed; a missing path's final link
    // target (or the path itself). This is where a regular file is replaced.
    juce::File resolved;
    std::uint64_t device = 0; // with `inode`: the identity of an existing file
    std::uint64_t inode = 0;
    std::uint32_t mode = 0; // permission bits of an existing file
    std::int64_t owner = -1, group = -1;
};

// What lies at the path, following links. False, with `error`, when that cannot be found out.
bool inspect(const juce::File& path, PathInfo& info, SystemError& error);

using Handle = std::intptr_t;
inline constexpr Handle noHandle = -1;

// Creates the file, failing when the name is taken; with `like`, it gets that file's permissions
// (and, where the system lets it, owner), else the user's defaults.
Handle createNew(const juce::File& file, const PathInfo* like, SystemError& error);
// Opens an existing pipe or device for writing, without truncating it.
Handle openExisting(const juce::File& file, SystemError& error);
bool writeAll(Handle handle, const void* data, size_t size, SystemError& error);
bool seek(Handle handle, std::int64_t position, SystemError& error);
bool syncToDisk(Handle handle, SystemError& error);
bool closeHandle(Handle handle, SystemError& error);
// Puts `from` in the place of `to` in one step; both in one folder.
bool replaceFile(const juce::File& from, const juce::File& to, SystemError& error);
// Makes a rename in the folder durable where the system allows it; best effort.
void syncFolder(const juce::File& folder);
bool removeFile(const juce::File& file);
// The names of the folder's entries that start with `prefix` (a cheap listing: nothing is
// looked at but the names).
juce::StringArray namesStartingWith(const juce::File& folder, const juce::String& prefix);

int currentProcessId();
// Whether a process of that id still runs (an id that cannot be checked counts as running).
bool processIsRunning(int processId);

} // namespace rasmet::filesystem
