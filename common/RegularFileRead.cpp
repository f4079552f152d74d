/*
 * Reads a file into memory in steps of up to 1 MiB, with a size limit and a way to stop.
 * readRegularFile opens the file, checks its kind and size, then hands readSteps a small read
 * function for the platform, so the loop itself is shared. Kind and size are settled before the
 * memory for the contents is reserved.
 */
#include "common/RegularFileRead.h"

#if !JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rasmet
{
namespace
{
constexpr size_t readStepBytes = size_t(1) << 20;

// Reads `size` bytes in steps through `readSome` (bytes read, 0 at the end, negative on an error).
template <typename ReadSome>
FileReadOutcome readSteps(juce::int64 size, juce::MemoryBlock& bytes, const std::function<bool()>& shouldStop,
                          ReadSome&& readSome)
{
    // The size is fixed here: bytes appended later are not read, and a file that shrinks ends as
    // incomplete. A size of 0 skips the loop and succeeds with an empty block.
    juce::MemoryBlock data(static_cast<size_t>(size));
    auto* destination = static_cast<char*>(data.getData());
    size_t done = 0;
    while (done < data.getSize())
    {
        if (shouldStop && shouldStop())
            return FileReadOutcome::stopped;
        const auto step = juce::jmin(readStepBytes, data.getSize() - done);
        const auto got = readSome(destination + done, step);
        if (got < 0)
            return FileReadOutcome::unreadable;
        if (got == 0)
            return FileReadOutcome::incomplete;
        done += static_cast<size_t>(got);
    }
    // Only a complete read touches the caller's block; every other outcome leaves its contents as
    // they were.
    bytes = std::move(data);
    return FileReadOutcome::read;
}

#if !JUCE_WINDOWS
// Closes the descriptor on each way out of readRegularFile, after readSteps has finished with it.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
#endif
} // namespace

FileReadOutcome readRegularFile(const juce::File& file, juce::int64 maximumBytes, juce::MemoryBlock& bytes,
                                const std::function<bool()>& shouldStop)
{
#if JUCE_WINDOWS
    // Folders hold no pipes or devices there; the framework's stream is enough.
    if (!file.existsAsFile())
        return FileReadOutcome::missing;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return FileReadOutcome::unreadable;
    const auto size = stream.getTotalLength();
    if (size > maximumBytes)
        return FileReadOutcome::tooLarge;
    return readSteps(size, bytes, shouldStop,
                     [&stream](char* to, size_t count)
                     { return static_cast<juce::int64>(stream.read(to, static_cast<int>(count))); });
#else
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    Descriptor descriptor{::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (descriptor.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadOutcome::missing : FileReadOutcome::unreadable;
    struct stat info
    {
    };
    // Asking the open descriptor, not the path, keeps the check and the reads on the same file
    // even if the path is replaced meanwhile.
    if (::fstat(descriptor.fd, &info) != 0)
        return FileReadOutcome::unreadable;
    if (!S_ISREG(info.st_mode))
        return FileReadOutcome::missing;
    if (info.st_size > maximumBytes)
        return FileReadOutcome::tooLarge;
    return readSteps(static_cast<juce::int64>(info.st_size), bytes, shouldStop,
                     [fd = descriptor.fd](char* to, size_t count)
                     {
                         for (;;)
                         {
                             const auto got = ::read(fd, to, count);
                             // A signal that interrupts the read before any byte arrives is no
                             // error, so the call is repeated.
                             if (got >= 0 || errno != EINTR)
                                 return static_cast<juce::int64>(got);
                         }
                     });
#endif
}

} // namespace rasmet
