/*
 * Writes files so that a regular target changes only once its new contents are written.
 * SafeFileWriter::open creates a temporary beside the target, write collects bytes in a buffer,
 * finish drains, syncs and closes, and commit then puts the temporary in the target's place. Pipes
 * and character devices are written directly instead. The first write failure is remembered and
 * stops later writes, so commit can report it at the end. Destroying a writer before commit
 * discards the temporary. Faults can be injected at single steps to exercise the error paths.
 */
#include "common/SafeFileWrite.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace rasmet
{
namespace
{
using filesystem::FileError;
using filesystem::PathKind;
using filesystem::SystemError;

constexpr size_t bufferBytes = 64 * 1024;
constexpr int mostNameTries = 100;

// ".corvel-PID-N.partial": short whatever the target's name, so that a target of the longest legal
// name still has a temporary beside it.
const juce::String temporaryStart = ".corvel-";
const juce::String temporaryEnd = ".partial";
// What the renderer left before every write went through here: ".NAME.partial-PID".
const juce::String olderTemporaryMark = ".partial-";

// Shared by all writers of the process, so that two open at once try different names.
std::atomic<int> serial{0};

std::atomic<WriteStep> faultStep{WriteStep::none};
std::atomic<FileError> faultError{FileError::none};

// The injected fault for this step, once.
bool injected(WriteStep step, SystemError& error)
{
    // A failed exchange overwrites expected, hence the copy. A successful one resets the step to
    // none, so of several callers only one takes the fault.
    auto expected = step;
    if (step == WriteStep::none || !faultStep.compare_exchange_strong(expected, WriteStep::none))
        return false;
    error = {faultError.load(), "injected fault"};
    return true;
}

bool isDigits(const juce::String& text)
{
    return text.isNotEmpty() && text.length() <= 10 && text.containsOnly("0123456789");
}

// The process id a temporary of ours, or of the renderer's older kind, carries; 0 for other files.
int temporaryOwner(const juce::String& name)
{
    if (name.startsWith(temporaryStart) && name.endsWith(temporaryEnd))
    {
        // For example .corvel-4121-7.partial leaves 4121-7, whose owner is 4121.
        const auto middle = name.substring(temporaryStart.length(), name.length() - temporaryEnd.length());
        const auto pid = middle.upToFirstOccurrenceOf("-", false, false);
        const auto count = middle.fromFirstOccurrenceOf("-", false, false);
        return isDigits(pid) && isDigits(count) ? pid.getIntValue() : 0;
    }
    // The last mark counts, as NAME may contain one itself. .song.wav.partial-812 has its mark at
    // index 9 and gives 812; an index above 1 ensures that NAME is not empty.
    const int mark = name.lastIndexOf(olderTemporaryMark);
    if (name.startsWithChar('.') && mark > 1)
    {
        const auto pid = name.substring(mark + olderTemporaryMark.length());
        return isDigits(pid) ? pid.getIntValue() : 0;
    }
    return 0;
}

FileWriteResult failed(const juce::File& file, WriteStep step, const juce::String& reason)
{
    return {step, file, reason};
}
} // namespace

juce::String FileWriteResult::message() const
{
    if (ok())
        return {};
    return (failedStep == WriteStep::replace ? "Cannot replace " : "Cannot write ") + file.getFullPathName() +
           ": " + reason + ".";
}

void injectWriteFault(WriteStep step, FileError error)
{
    // The error is stored first, because setting the step arms the fault and injected() reads the
    // error right after.
    faultError = error;
    faultStep = step;
}

void removeStaleTemporaries(const juce::File& folder)
{
    for (const auto& name : filesystem::namesStartingWith(folder, "."))
    {
        const int owner = temporaryOwner(name);
        if (owner > 0 && !filesystem::processIsRunning(owner))
            filesystem::removeFile(folder.getChildFile(name));
    }
}

SafeFileWriter::SafeFileWriter(const juce::File& targetToName, const juce::File& destinationFile,
                               const juce::File& temporaryFile, filesystem::Handle openHandle,
                               bool writesInPlace, bool canGoBack, Durability wanted)
    : targetFile(targetToName), destination(destinationFile), temporary(temporaryFile), handle(openHandle),
      inPlace(writesInPlace), seekable(canGoBack), durability(wanted), buffer(bufferBytes)
{
    failure.file = targetFile;
}

SafeFileWriter::~SafeFileWriter()
{
    abandon();
}

std::unique_ptr<SafeFileWriter> SafeFileWriter::open(const juce::File& target, FileWriteResult& failure,
                                                     Durability durability)
{
    filesystem::PathInfo info;
    SystemError error;
    if (!filesystem::inspect(target, info, error))
    {
        failure = failed(target, WriteStep::check, filesystem::describe(error));
        return nullptr;
    }
    switch (info.kind)
    {
    case PathKind::folder:
        failure = failed(target, WriteStep::check, "it is a folder");
        return nullptr;
    case PathKind::blockDevice:
        failure = failed(target, WriteStep::check, "it is a block device, not a file");
        return nullptr;
    case PathKind::socket:
        failure = failed(target, WriteStep::check, "it is a socket, not a file");
        return nullptr;
    case PathKind::otherSpecial:
        failure = failed(target, WriteStep::check, "it is not a regular file");
        return nullptr;
    case PathKind::pipe:
    case PathKind::characterDevice:
    {
        // Named on purpose (/dev/null, /dev/stdout, a pipe): written as it is, never replaced.
        auto handle = filesystem::noHandle;
        if (!injected(WriteStep::open, error))
            handle = filesystem::openExisting(target, error);
        if (handle == filesystem::noHandle)
        {
            failure = failed(target, WriteStep::open, filesystem::describe(error));
            return nullptr;
        }
        // A pipe is never probed; a character device counts as seekable only if a seek to its
        // start succeeds.
        SystemError ignored;
        const bool seekable = info.kind == PathKind::characterDevice && filesystem::seek(handle, 0, ignored);
        // The target also stands in as the temporary, so inPlace must keep every removal of the
        // temporary away from it.
        return std::unique_ptr<SafeFileWriter>(
            new SafeFileWriter(target, target, target, handle, true, seekable, durability));
    }
    case PathKind::missing:
    case PathKind::regularFile:
        break;
    }

    const auto folder = info.resolved.getParentDirectory();
    removeStaleTemporaries(folder);
    const auto* like = info.kind == PathKind::regularFile ? &info : nullptr;
    const auto pid = juce::String(filesystem::currentProcessId());
    for (int attempt = 0; attempt < mostNameTries; ++attempt)
    {
        const auto temporary =
            folder.getChildFile(temporaryStart + pid + "-" + juce::String(serial++) + temporaryEnd);
        auto handle = filesystem::noHandle;
        if (!injected(WriteStep::open, error))
            handle = filesystem::createNew(temporary, like, error);
        if (handle != filesystem::noHandle)
            return std::unique_ptr<SafeFileWriter>(
                new SafeFileWriter(target, info.resolved, temporary, handle, false, true, durability));
        // Only a name already taken leads to another try, under the next serial number; other
        // errors end the loop at once.
        if (error.error != FileError::exists)
            break;
    }
    failure = failed(target, WriteStep::open, filesystem::describe(error));
    return nullptr;
}

bool SafeFileWriter::fail(WriteStep step, const SystemError& error)
{
    // The first failure is kept; a later one, such as a failing close after a failed write, does
    // not replace it.
    if (failure.ok())
    {
        failure.failedStep = step;
        failure.reason = filesystem::describe(error);
    }
    return false;
}

bool SafeFileWriter::drain(WriteStep step)
{
    if (buffered == 0)
        return failure.ok();
    SystemError error;
    // The count is cleared before the write, so a failed chunk is not sent again by a later drain.
    const auto size = std::exchange(buffered, 0);
    if (injected(step, error) || !filesystem::writeAll(handle, buffer.get(), size, error))
        return fail(step, error);
    return true;
}

bool SafeFileWriter::write(const void* data, size_t size)
{
    if (finished || !failure.ok())
        return false;
    if (size == 0)
        return true;
    // With 60000 bytes waiting, 10000 more would pass 65536, so the 60000 go out first and the new
    // bytes start an empty buffer.
    if (buffered + size > bufferBytes && !drain(WriteStep::write))
        return false;
    // Blocks of at least a full buffer skip the copy. The buffer is empty by now, drained above if
    // it held anything, so the bytes stay in order.
    if (size >= bufferBytes)
    {
        SystemError error;
        if (injected(WriteStep::write, error) || !filesystem::writeAll(handle, data, size, error))
            return fail(WriteStep::write, error);
    }
    else
    {
        std::memcpy(buffer.get() + buffered, data, size);
        buffered += size;
    }
    // The position counts buffered bytes too, so it is where the next byte will land, not where
    // the handle stands.
    position += static_cast<juce::int64>(size);
    return true;
}

bool SafeFileWriter::setPosition(juce::int64 newPosition)
{
    if (newPosition == position)
        return failure.ok();
    // Buffered bytes belong at the old position and have to go out before the seek. A target that
    // cannot seek gets false here without a recorded failure, so writing may go on.
    if (finished || !seekable || !drain(WriteStep::write))
        return false;
    SystemError error;
    if (!filesystem::seek(handle, newPosition, error))
        return fail(WriteStep::write, error);
    position = newPosition;
    return true;
}

void SafeFileWriter::flush()
{
    if (!finished)
        drain(WriteStep::write);
}

void SafeFileWriter::abandon()
{
    if (!finished)
    {
        SystemError ignored;
        filesystem::closeHandle(handle, ignored);
    }
    finished = true;
    // This also covers a writer that was finished but never committed.
    if (!inPlace && !replaced)
        filesystem::removeFile(temporary);
}

// Drain, sync and close run in this order, and the close happens even after a failure so that the
// handle is released. Calling it again returns the stored result.
FileWriteResult SafeFileWriter::finish()
{
    if (finished)
        return failure;
    drain(WriteStep::flush);
    SystemError error;
    // A pipe or a terminal has no disk to sync to.
    if (!inPlace && durability == Durability::synced && failure.ok() &&
        (injected(WriteStep::sync, error) || !filesystem::syncToDisk(handle, error)))
        fail(WriteStep::sync, error);
    finished = true;
    // The fault is taken beforehand, so the handle is closed even when a failure is simulated.
    const bool closeFaulted = injected(WriteStep::close, error);
    if (!filesystem::closeHandle(handle, error) || closeFaulted)
        fail(WriteStep::close, error);
    if (!failure.ok() && !inPlace)
        filesystem::removeFile(temporary);
    return failure;
}

FileWriteResult SafeFileWriter::commit()
{
    // finish has to close the temporary before it is moved. A write in place is complete at this
    // point, as there is nothing to replace.
    if (replaced || !finish().ok() || inPlace)
        return failure;
    SystemError error;
    if (injected(WriteStep::replace, error) || !filesystem::replaceFile(temporary, destination, error))
    {
        fail(WriteStep::replace, error);
        filesystem::removeFile(temporary);
        return failure;
    }
    replaced = true;
    // Syncing the folder is meant for the replacement itself; its outcome does not change the
    // result.
    if (durability == Durability::synced)
        filesystem::syncFolder(destination.getParentDirectory());
    return failure;
}

FileWriteResult writeFileSafely(const juce::File& target, const void* data, size_t size,
                                Durability durability)
{
    FileWriteResult result;
    auto writer = SafeFileWriter::open(target, result, durability);
    if (writer == nullptr)
        return result;
    // The return value can be left aside, since commit reports the remembered failure and replaces
    // nothing after one.
    writer->write(data, size);
    return writer->commit();
}

FileWriteResult writeFileSafely(const juce::File& target, const juce::String& text, Durability durability)
{
    // The byte count leaves out the terminating null, so the file holds only the text.
    return writeFileSafely(target, text.toRawUTF8(), text.getNumBytesAsUTF8(), durability);
}

} // namespace rasmet
