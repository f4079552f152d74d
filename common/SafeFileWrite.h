#pragma once

#include "common/FileSystemCalls.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace rasmet
{

// The one way every file of the instrument and its tools is written. A regular file (or a new
// name) is written into a temporary file of its own folder, every write, the sync to the disk and
// the close checked, and only then renamed over the target, so that the target is always either
// the old file, byte for byte, or the whole new one. A pipe or character device the user named
// (/dev/null, /dev/stdout) is written in place; a folder or any other special file is refused.
// Temporaries that processes no longer running left in the folder are removed by the next write
// there. Symbolic links are followed: the file they name is replaced, the link stays.
//
// Threads: any; one writer object is used by one thread at a time.

// The step a write failed at.
enum class WriteStep
{
    none,
    check, // what lies at the target refuses a write (a folder, a device, a socket, a link loop)
    open,
    write,
    flush, // the last buffered bytes
    sync,
    close,
    replace,
};

// Whether a replaced file is synced to the disk before the rename. Only generated data written by
// the thousand, which a rerun makes again, skips the sync; every error is still checked.
enum class Durability
{
    synced,
    unsynced,
};

struct FileWriteResult
{
    WriteStep failedStep = WriteStep::none;
    juce::File file;
    juce::String reason; // "the disk is full"; empty on success

    bool ok() const noexcept { return failedStep == WriteStep::none; }
    // One sentence: "Cannot write FILE: REASON." (or "Cannot replace FILE: ...").
    juce::String message() const;
};

class SafeFileWriter : public juce::OutputStream
{
public:
    // Checks the target and opens its temporary (or, for a pipe or device, the target itself);
    // null with the reason in `failure` when that fails. Nothing at the target changes yet.
    static std::unique_ptr<SafeFileWriter> open(const juce::File& target, FileWriteResult& failure,
                                                Durability durability = Durability::synced);
    // Without a commit, the temporary is removed and the target stays as it was.
    ~SafeFileWriter() override;

    // After the first failure every write returns false; `finish` and `commit` then report it.
    bool write(const void* data, size_t size) override;
    // A pipe cannot go back: false there.
    bool setPosition(juce::int64 position) override;
    juce::int64 getPosition() override { return position; }
    void flush() override;

    bool writesInPlace() const noexcept { return inPlace; }
    bool canSeek() const noexcept { return seekable; }
    bool hasFailed() const noexcept { return !failure.ok(); }
    // The first failure so far (ok while there is none).
    const FileWriteResult& status() const noexcept { return failure; }
    const juce::File& target() const noexcept { return targetFile; }

    // Writes out what is buffered, syncs and closes: the whole content is then on the disk, and
    // the target still untouched. Writers of several files finish them all before committing any.
    FileWriteResult finish();
    // Finishes, if not done yet, and renames over the target. On any failure the temporary is
    // removed and the target stays as it was. A second call reports the first one's outcome.
    FileWriteResult commit();

private:
    SafeFileWriter(const juce::File& target, const juce::File& destination, const juce::File& temporary,
                   filesystem::Handle handle, bool inPlace, bool seekable, Durability durability);
    bool fail(WriteStep step, const filesystem::SystemError& error);
    bool drain(WriteStep step);
    void abandon();

    juce::File targetFile;  // as the caller named it, for messages
    juce::File destination; // the file it names once links are followed
    juce::File temporary;   // the target itself when written in place
    filesystem::Handle handle;
    bool inPlace;
    bool seekable;
    Durability durability;
    bool finished = false; // closed: no more writes
    bool replaced = false;
    juce::HeapBlock<char> buffer;
    size_t buffered = 0;
    juce::int64 position = 0;
    FileWriteResult failure;

    JUCE_DECLARE_NON_COPYABLE(SafeFileWriter)
};

// The whole content in one call.
FileWriteResult writeFileSafely(const juce::File& target, const void* data, size_t size,
                                Durability durability = Durability::synced);
// Text as UTF-8, without a byte-order mark.
FileWriteResult writeFileSafely(const juce::File& target, const juce::String& text,
                                Durability durability = Durability::synced);

// "Stale" temporaries are those of processes no longer running; the writes call this themselves.
void removeStaleTemporaries(const juce::File& folder);

// Tests only: the next time any write reaches `step`, it fails as the system would with `error`.
void injectWriteFault(WriteStep step, filesystem::FileError error);

} // namespace rasmet
