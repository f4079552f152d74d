/*
 * Carries out file operations with the system's own calls, once for Windows and once for POSIX,
 * behind the same set of functions. A caller inspects a path, then opens a handle with createNew
 * or openExisting, passes it through writeAll, seek and syncToDisk, and must end with closeHandle.
 * A file written under a temporary name then takes its final place through replaceFile, and
 * syncFolder follows that rename. Failures are turned at once into a SystemError, which describe
 * puts into words. No state is shared between calls apart from the system's per-thread error code,
 * so that code has to be read before another call can overwrite it.
 */
#include "common/FileSystemCalls.h"

#include <vector>

#if JUCE_WINDOWS
#include <iterator>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rasmet::filesystem
{

// The known errors have fixed wording, and only `other` uses the text stored with it. The result
// is a phrase meant to continue a sentence, so it starts in lower case and has no full stop;
// `none` gives an empty string.
juce::String describe(const SystemError& error)
{
    switch (error.error)
    {
    case FileError::none:
        return {};
    case FileError::diskFull:
        return "the disk is full";
    case FileError::quotaExceeded:
        return "the disk quota is used up";
    case FileError::accessDenied:
        return "permission denied";
    case FileError::readOnly:
        return "the disk is read-only";
    case FileError::nameTooLong:
        return "the name is too long";
    case FileError::noFolder:
        return "its folder does not exist";
    case FileError::noReader:
        return "no program reads from it";
    case FileError::tooManyLinks:
        return "its symbolic links loop";
    case FileError::exists:
        return "the name is taken";
    // There is no default label, so a compiler that checks enum switches can point out a new
    // FileError that has no words yet.
    case FileError::other:
        break;
    }
    // Windows ends its messages with a full stop and a line break, so the white space has to go
    // first for the full stop to be at the end. "Access is lost.\r\n" would become "access is
    // lost".
    const auto text = error.text.trim().trimCharactersAtEnd(".");
    if (text.isEmpty())
        return "the system refused it";
    return text.substring(0, 1).toLowerCase() + text.substring(1);
}

#if JUCE_WINDOWS

namespace
{
// Call this straight after the failed call, before anything else can change the thread's error
// code. A sharing violation counts as accessDenied: another program holds the file open in a way
// that excludes this use.
SystemError lastError()
{
    const auto code = GetLastError();
    switch (code)
    {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {FileError::diskFull, {}};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return {FileError::accessDenied, {}};
    case ERROR_WRITE_PROTECT:
        return {FileError::readOnly, {}};
    case ERROR_FILENAME_EXCED_RANGE:
        return {FileError::nameTooLong, {}};
    case ERROR_PATH_NOT_FOUND:
        return {FileError::noFolder, {}};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return {FileError::exists, {}};
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return {FileError::noReader, {}};
    default:
        break;
    }
    // The buffer starts zeroed, so when the system has no message for the code the text stays
    // empty and describe falls back to its general phrase. Inserts are ignored because no
    // arguments for them are supplied.
    wchar_t buffer[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                   static_cast<DWORD>(std::size(buffer)), nullptr);
    return {FileError::other, juce::String(buffer)};
}

HANDLE toNative(Handle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

// Maps the system's failure value to noHandle, so callers can test for one value on both
// platforms.
Handle fromNative(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? noHandle : reinterpret_cast<Handle>(handle);
}

// The pointer belongs to the File's own path string, so it is valid only while that File lives
// unchanged. Use it within the call, and don't pass a temporary File whose pointer is kept.
const wchar_t* wide(const juce::File& file)
{
    return file.getFullPathName().toWideCharPointer();
}
} // namespace

// Opens the path just to ask what it is. A missing path is a successful answer: the result is true
// and `kind` stays `missing`. False is kept for paths whose state could not be learned, such as
// one that refuses access.
bool inspect(const juce::File& path, PathInfo& info, SystemError& error)
{
    info = {};
    info.resolved = path;
    // NTFS's limit for one name; Windows itself reports a longer one as a missing file or a bad name.
    if (path.getFileName().length() > 255)
    {
        error = {FileError::nameTooLong, {}};
        return false;
    }
    const auto name = path.getFullPathName();
    // Asking for no access rights is enough to query attributes, and sharing everything avoids
    // disturbing other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be
    // opened at all.
    const auto handle =
        CreateFileW(name.toWideCharPointer(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
    {
        // A missing folder on the way also counts as a missing path here; it becomes noFolder only
        // when a later call, such as createNew, fails on it.
        const auto code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return true;
        error = lastError();
        return false;
    }
    switch (GetFileType(handle))
    {
    case FILE_TYPE_CHAR:
        info.kind = PathKind::characterDevice;
        break;
    case FILE_TYPE_PIPE:
        info.kind = PathKind::pipe;
        break;
    case FILE_TYPE_DISK:
    {
        BY_HANDLE_FILE_INFORMATION about{};
        if (GetFileInformationByHandle(handle, &about))
        {
            info.kind = (about.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder
                                                                                 : PathKind::regularFile;
            info.device = about.dwVolumeSerialNumber;
            // The index comes in two 32-bit halves. The upper one is widened before the shift,
            // since shifting a 32-bit value by 32 is undefined: high 1 and low 2 give 0x100000002.
            info.inode = (std::uint64_t(about.nFileIndexHigh) << 32) | about.nFileIndexLow;
        }
        else
            info.kind = PathKind::otherSpecial;
        break;
    }
    default:
        info.kind = PathKind::otherSpecial;
        break;
    }
    CloseHandle(handle);
    return true;
}

// The PathInfo goes unused here: the new file gets the default security of its folder. CREATE_NEW
// makes the check for a taken name and the creation one step. Until the handle is closed, others
// may read the file but not write to it or delete it.
Handle createNew(const juce::File& file, const PathInfo*, SystemError& error)
{
    const auto handle = CreateFileW(wide(file), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        error = lastError();
    return fromNative(handle);
}

Handle openExisting(const juce::File& file, SystemError& error)
{
    const auto handle = CreateFileW(wide(file), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        error = lastError();
    return fromNative(handle);
}

// One write may take fewer bytes than asked, so the loop moves on by what was really written.
// After a failure part of the data may already be in the file. A size of zero succeeds without any
// call.
bool writeAll(Handle handle, const void* data, size_t size, SystemError& error)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // WriteFile takes a 32-bit length, so a step is at most 1 GiB: 2.5 GiB goes out in steps
        // of 1, 1 and 0.5 GiB when each is taken whole.
        const auto step = static_cast<DWORD>(juce::jmin(size, size_t(1) << 30));
        DWORD written = 0;
        if (!WriteFile(toNative(handle), bytes, step, &written, nullptr) || written == 0)
        {
            error = lastError();
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool seek(Handle handle, std::int64_t position, SystemError& error)
{
    LARGE_INTEGER distance{};
    distance.QuadPart = position;
    if (SetFilePointerEx(toNative(handle), distance, nullptr, FILE_BEGIN))
        return true;
    error = lastError();
    return false;
}

// FlushFileBuffers needs a handle with write access, which createNew and openExisting both
// request.
bool syncToDisk(Handle handle, SystemError& error)
{
    if (FlushFileBuffers(toNative(handle)))
        return true;
    error = lastError();
    return false;
}

bool closeHandle(Handle handle, SystemError& error)
{
    if (CloseHandle(toNative(handle)))
        return true;
    error = lastError();
    return false;
}

// Copying is not allowed as a fallback, so a move to another volume fails instead of leaving a
// half-copied target. Write-through makes the call wait until the move is on the disk.
bool replaceFile(const juce::File& from, const juce::File& to, SystemError& error)
{
    if (MoveFileExW(wide(from), wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = lastError();
    return false;
}

// Nothing to do here, because replaceFile already waits for its move to reach the disk.
void syncFolder(const juce::File&) {}

// A file that is already gone counts as removed, so cleaning up twice does no harm.
bool removeFile(const juce::File& file)
{
    return DeleteFileW(wide(file)) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The system matches the pattern without regard to case. A folder that cannot be listed gives an
// empty list, the same as one with no match.
juce::StringArray namesStartingWith(const juce::File& folder, const juce::String& prefix)
{
    juce::StringArray names;
    WIN32_FIND_DATAW found{};
    const auto pattern = folder.getChildFile(prefix + "*").getFullPathName();
    const auto search = FindFirstFileW(pattern.toWideCharPointer(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled in the first entry, so it is added before the next one is
    // asked for.
    do
        names.add(juce::String(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

int currentProcessId()
{
    return static_cast<int>(GetCurrentProcessId());
}

// Being denied access proves that the process exists, so that counts as running. Other failures to
// open it count as not running.
bool processIsRunning(int processId)
{
    const auto process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so the exit
    // code decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

#else

namespace
{
constexpr int mostLinks = 40; // the kernel's own limit on a path's symbolic links

// ENOENT becomes noFolder because, for a call that creates a name, it means that the way to the
// name is missing. The inspect below handles its own ENOENT before it gets here. ENXIO is what a
// non-blocking open of a pipe for writing gives when nobody reads it.
SystemError fromErrno(int code)
{
    switch (code)
    {
    case ENOSPC:
        return {FileError::diskFull, {}};
#ifdef EDQUOT
    case EDQUOT:
        return {FileError::quotaExceeded, {}};
#endif
    case EACCES:
    case EPERM:
        return {FileError::accessDenied, {}};
    case EROFS:
        return {FileError::readOnly, {}};
    case ENAMETOOLONG:
        return {FileError::nameTooLong, {}};
    case ENOENT:
    case ENOTDIR:
        return {FileError::noFolder, {}};
    case ENXIO:
        return {FileError::noReader, {}};
    case ELOOP:
        return {FileError::tooManyLinks, {}};
    case EEXIST:
        return {FileError::exists, {}};
    default:
        return {FileError::other, std::strerror(code)};
    }
}

SystemError lastError()
{
    return fromErrno(errno);
}

// As with any pointer into a juce::String, this one lasts only as long as the File's path string
// it points into.
const char* raw(const juce::File& file)
{
    return file.getFullPathName().toRawUTF8();
}

PathKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::regularFile;
    if (S_ISDIR(mode))
        return PathKind::folder;
    if (S_ISFIFO(mode))
        return PathKind::pipe;
    if (S_ISCHR(mode))
        return PathKind::characterDevice;
    if (S_ISBLK(mode))
        return PathKind::blockDevice;
    if (S_ISSOCK(mode))
        return PathKind::socket;
    return PathKind::otherSpecial;
}

// Passing null makes realpath allocate the result, which must be released with free. If the path
// cannot be resolved, for instance because it has just vanished, it is returned as it was given.
juce::File realPath(const juce::File& path)
{
    char* resolved = ::realpath(raw(path), nullptr);
    if (resolved == nullptr)
        return path;
    juce::File file(juce::String::fromUTF8(resolved));
    std::free(resolved);
    return file;
}

// The name a write through a link to nothing creates: the end of its chain of links.
bool followLinksToNothing(const juce::File& path, juce::File& end, SystemError& error)
{
    end = path;
    for (int step = 0; step < mostLinks; ++step)
    {
        struct stat info
        {
        };
        if (::lstat(raw(end), &info) != 0)
            return true; // nothing there: this is the name
        if (!S_ISLNK(info.st_mode))
            return true;
        // Some file systems report a link's size as 0, so there is room for at least 255 bytes.
        // readlink adds no terminator, which is why its returned length goes into the conversion
        // below.
        std::vector<char> target(static_cast<size_t>(juce::jmax<off_t>(info.st_size, 255)) + 1);
        const auto length = ::readlink(raw(end), target.data(), target.size() - 1);
        if (length < 0)
        {
            error = lastError();
            return false;
        }
        const auto text = juce::String::fromUTF8(target.data(), static_cast<int>(length));
        // A relative target counts from the folder of the link itself, not from the working
        // directory: /a/out pointing to ../b/x leads to /b/x. An absolute target replaces the
        // whole path.
        end = end.getParentDirectory().getChildFile(text);
    }
    error = {FileError::tooManyLinks, {}};
    return false;
}

// Repeats a call that a signal interrupted before it did anything. It fits calls that report
// failure by a negative result and errno, and that may be repeated; close is not one of them.
template <typename Call>
auto retried(Call&& call)
{
    for (;;)
    {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}
} // namespace

// stat follows links, so `kind`, identity and permissions describe the target. ENOENT means either
// nothing at all or a link to nothing, and followLinksToNothing then finds the name a write would
// create. Other errors, such as a file where a folder should be, make it fail.
bool inspect(const juce::File& path, PathInfo& info, SystemError& error)
{
    info = {};
    info.resolved = path;
    struct stat about
    {
    };
    if (::stat(raw(path), &about) == 0)
    {
        info.kind = kindOf(about.st_mode);
        info.device = static_cast<std::uint64_t>(about.st_dev);
        info.inode = static_cast<std::uint64_t>(about.st_ino);
        // Only the read, write and execute bits are kept, so createNew cannot pass on set-user-id
        // or similar bits.
        info.mode = static_cast<std::uint32_t>(about.st_mode & 0777);
        info.owner = static_cast<std::int64_t>(about.st_uid);
        info.group = static_cast<std::int64_t>(about.st_gid);
        if (info.kind == PathKind::regularFile)
            info.resolved = realPath(path);
        return true;
    }
    if (errno != ENOENT)
    {
        error = lastError();
        return false;
    }
    return followLinksToNothing(path, info.resolved, error);
}

Handle createNew(const juce::File& file, const PathInfo* like, SystemError& error)
{
    // A file that replaces a private one is private from its first byte (the user's umask applies).
    const mode_t mode = like != nullptr ? static_cast<mode_t>(like->mode) : 0666;
    // O_EXCL makes the open fail if the name exists, even as a dangling link, so an existing file
    // is never opened or emptied here.
    const int fd = retried(
        [&] { return ::open(raw(file), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode); });
    if (fd < 0)
    {
        error = lastError();
        return noHandle;
    }
    if (like != nullptr)
    {
        // The replacement keeps the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd, mode);
        // The umask may have removed bits at open: 0664 under umask 022 gives 0644, and fchmod has
        // just restored 0664. That comes before the change of owner, since changing permissions
        // takes ownership. A negative owner means unknown, and a refused change of owner is
        // ignored.
        if (like->owner >= 0 && (static_cast<uid_t>(like->owner) != ::geteuid() ||
                                 static_cast<gid_t>(like->group) != ::getegid()))
            (void)::fchown(fd, static_cast<uid_t>(like->owner), static_cast<gid_t>(like->group));
    }
    return fd;
}

// Accepts only pipes and character devices. Anything else found after opening, such as a regular
// file that took the name since it was inspected, is closed again untouched.
Handle openExisting(const juce::File& file, SystemError& error)
{
    // Non-blocking, so that a pipe without a reader fails at once instead of hanging here.
    const int fd = retried([&] { return ::open(raw(file), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (fd < 0)
    {
        error = lastError();
        return noHandle;
    }
    struct stat about
    {
    };
    // O_NONBLOCK served only the open. It is cleared so that writeAll waits when a slow reader has
    // filled the pipe, instead of failing with EAGAIN.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &about) != 0 || !(S_ISFIFO(about.st_mode) || S_ISCHR(about.st_mode)) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        error = {FileError::other, "it changed while it was opened"};
        ::close(fd);
        return noHandle;
    }
    return fd;
}

bool writeAll(Handle handle, const void* data, size_t size, SystemError& error)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // A write may be cut short by a full pipe or a signal; the loop then continues from the
        // first byte not yet taken.
        const auto written = retried([&] { return ::write(static_cast<int>(handle), bytes, size); });
        if (written <= 0)
        {
            // A zero result sets no errno, so reading it would report some earlier error; it is
            // treated as a full disk instead.
            error = written == 0 ? SystemError{FileError::diskFull, {}} : lastError();
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool seek(Handle handle, std::int64_t position, SystemError& error)
{
    if (::lseek(static_cast<int>(handle), static_cast<off_t>(position), SEEK_SET) == position)
        return true;
    error = lastError();
    return false;
}

bool syncToDisk(Handle handle, SystemError& error)
{
#if JUCE_MAC
    // There fsync reaches only the drive's cache.
    if (::fcntl(static_cast<int>(handle), F_FULLFSYNC) == 0)
        return true;
#endif
    // On a Mac this is reached when the full flush is refused, as some file systems do, and is
    // then the best that can be had.
    if (retried([&] { return ::fsync(static_cast<int>(handle)); }) == 0)
        return true;
    error = lastError();
    return false;
}

// Some file systems report a failed write only on close, so check this result before replaceFile
// puts the new file in place. The handle must not be used again, whatever the result.
bool closeHandle(Handle handle, SystemError& error)
{
    // An interrupted close has still closed the descriptor; retrying could close another one.
    if (::close(static_cast<int>(handle)) == 0 || errno == EINTR)
        return true;
    error = lastError();
    return false;
}

// rename swaps the name in one step, so other programs see either the old file or the new one. It
// replaces a symbolic link itself, not its target; pass the `resolved` path from inspect to keep
// the link.
bool replaceFile(const juce::File& from, const juce::File& to, SystemError& error)
{
    if (std::rename(raw(from), raw(to)) == 0)
        return true;
    error = lastError();
    return false;
}

// A rename is recorded in the folder, so the folder itself is flushed. Failures are ignored: by
// then the new file is already in place.
void syncFolder(const juce::File& folder)
{
    const int fd = retried([&] { return ::open(raw(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

bool removeFile(const juce::File& file)
{
    return ::unlink(raw(file)) == 0 || errno == ENOENT;
}

// Compares raw bytes, so case matters. An empty prefix matches every entry, "." and ".." included.
juce::StringArray namesStartingWith(const juce::File& folder, const juce::String& prefix)
{
    juce::StringArray names;
    auto* listing = ::opendir(raw(folder));
    if (listing == nullptr)
        return names;
    const auto* start = prefix.toRawUTF8();
    const auto length = std::strlen(start);
    while (const auto* entry = ::readdir(listing))
        if (std::strncmp(entry->d_name, start, length) == 0)
            names.add(juce::String::fromUTF8(entry->d_name));
    ::closedir(listing);
    return names;
}

int currentProcessId()
{
    return static_cast<int>(::getpid());
}

// Signal 0 delivers nothing and only checks the process; EPERM means that it exists but belongs to
// someone else. Ids of 0 and below are refused first, because kill takes them as groups of
// processes.
bool processIsRunning(int processId)
{
    return processId > 0 && (::kill(processId, 0) == 0 || errno == EPERM);
}

#endif

} // namespace rasmet::filesystem
