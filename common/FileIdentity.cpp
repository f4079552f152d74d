/*
 * Tells whether two paths lead to the same file by comparing device and inode instead of spelling.
 * A missing file is identified by its parent folder plus its name, or by its full path when that
 * folder cannot be inspected.
 */
#include "common/FileIdentity.h"

#include "common/FileSystemCalls.h"

namespace rasmet
{

FileIdentity FileIdentity::of(const juce::File& file)
{
    using filesystem::PathKind;
    FileIdentity identity;
    filesystem::PathInfo info;
    filesystem::SystemError error;
    if (!filesystem::inspect(file, info, error))
    {
        // Without device and inode, only the spelling is left to compare.
        identity.name = file.getFullPathName();
        return identity;
    }
    if (info.kind != PathKind::missing)
    {
        identity.existing = true;
        identity.characterDevice = info.kind == PathKind::characterDevice;
        identity.device = info.device;
        identity.inode = info.inode;
        return identity;
    }
    filesystem::PathInfo folder;
    if (filesystem::inspect(info.resolved.getParentDirectory(), folder, error) &&
        folder.kind == PathKind::folder)
    {
        identity.device = folder.device;
        identity.inode = folder.inode;
        identity.name = info.resolved.getFileName();
    }
    else
        identity.name = info.resolved.getFullPathName();
    return identity;
}

bool FileIdentity::operator==(const FileIdentity& other) const noexcept
{
#if JUCE_WINDOWS
    const bool sameName = name.equalsIgnoreCase(other.name);
#else
    const bool sameName = name == other.name;
#endif
    // Existing files are given no name by of(), so two hard links with different names compare
    // equal.
    return existing == other.existing && device == other.device && inode == other.inode && sameName;
}

bool isSameFile(const juce::File& a, const juce::File& b)
{
    return FileIdentity::of(a) == FileIdentity::of(b);
}

} // namespace rasmet
