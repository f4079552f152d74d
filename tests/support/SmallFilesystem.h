#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#endif

namespace rasmet::test
{

// A tiny filesystem of its own (tmpfs), for real full-disk and read-only faults, where the machine
// lets a test mount one (root in a container or on a build machine). Tests skip with `whyNot` when
// it cannot be mounted.
class SmallFilesystem
{
public:
    // `options` as mount(8) takes them: "size=64k", "size=64k,nr_inodes=8".
    SmallFilesystem(const juce::File& where, const juce::String& options) : folder(where)
    {
        folder.createDirectory();
#if JUCE_LINUX
        mounted = ::mount("tmpfs", path(), "tmpfs", 0, options.toRawUTF8()) == 0;
        if (!mounted)
            whyNot = "no tmpfs can be mounted here (" + juce::String(std::strerror(errno)) + ")";
#else
        juce::ignoreUnused(options);
        whyNot = "small filesystems are mounted on Linux only";
#endif
    }

    ~SmallFilesystem()
    {
#if JUCE_LINUX
        if (mounted)
            ::umount2(path(), MNT_DETACH);
#endif
    }

    bool isMounted() const noexcept
    {
        return mounted;
    }
    const juce::String& reasonNotMounted() const noexcept
    {
        return whyNot;
    }
    const juce::File& root() const noexcept
    {
        return folder;
    }

    // Bytes a new file can still take.
    juce::int64 freeBytes() const
    {
#if JUCE_LINUX
        struct statvfs info
        {
        };
        if (::statvfs(path(), &info) == 0)
            return static_cast<juce::int64>(info.f_bavail) * static_cast<juce::int64>(info.f_frsize);
#endif
        return 0;
    }

    // Fills the disk with one file until `spare` bytes are left (rounded down to whole pages).
    bool fillLeaving(juce::int64 spare, const juce::String& fillerName = "filler")
    {
        const auto filler = folder.getChildFile(fillerName);
        filler.deleteFile();
        const auto bytes = freeBytes() - spare;
        if (bytes <= 0)
            return bytes == 0;
        juce::MemoryBlock block(static_cast<size_t>(bytes), true);
        return filler.replaceWithData(block.getData(), block.getSize());
    }

    bool makeReadOnly()
    {
#if JUCE_LINUX
        return ::mount("tmpfs", path(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
        return false;
#endif
    }

private:
    const char* path() const
    {
        return folder.getFullPathName().toRawUTF8();
    }

    juce::File folder;
    bool mounted = false;
    juce::String whyNot;
};

} // namespace rasmet::test
