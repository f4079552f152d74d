// The one safe write: a failure at any step keeps the old file byte for byte, leaves no temporary
// and says what went wrong; pipes and devices are written in place, folders and other special
// files refused; links are followed; long names fit; stale temporaries are cleared.

#include "common/SafeFileWrite.h"
#include "common/FileIdentity.h"
#include "support/Patience.h"
#include "support/SmallFilesystem.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>

#if JUCE_LINUX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace rasmet;
using filesystem::FileError;

namespace
{
// Differs from the texts the tests write over it, so finding it again shows that the target kept
// its content.
const juce::String oldText = "the old content, which must survive";

// Every name in the folder, for checking that no temporary stayed behind.
juce::StringArray namesIn(const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry :
         juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFilesAndDirectories))
        names.add(entry.getFile().getFileName());
    // Directory iteration promises no order; the case-sensitive sort lets callers compare the
    // result with a literal list.
    names.sort(false);
    return names;
}

// The bytes repeat a to z, so byte 26 is 'a' again: a stretch lost or shifted by anything but a
// multiple of 26 shows when the contents are compared.
juce::MemoryBlock payload(size_t size)
{
    juce::MemoryBlock block(size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*>(block.getData())[i] = static_cast<char>('a' + i % 26);
    return block;
}

// Writes more than the writer buffers, then a little, so that both the write and the final flush
// reach the system.
FileWriteResult writeInTwoParts(const juce::File& target, const juce::MemoryBlock& large)
{
    // A failed open fills this result and returns null; later failures come back from commit
    // instead.
    FileWriteResult result;
    auto writer = SafeFileWriter::open(target, result);
    if (writer == nullptr)
        return result;
    // Both return values are ignored: commit has to report the step that failed, even when it was
    // an earlier write, and the tests below rely on that.
    writer->write(large.getData(), large.getSize());
    writer->write("tail", 4);
    return writer->commit();
}

// Disarms the injected fault when the test's scope ends, an early return from a failed ASSERT
// included. A fault that was armed but never used would otherwise hit the next write of a later
// test in this process.
struct FaultGuard
{
    ~FaultGuard() { injectWriteFault(WriteStep::none, FileError::none); }
};

#if JUCE_LINUX
// Uses lstat, which does not follow links, so that a link reports its own type and not that of the
// file it names.
juce::uint32 modeOf(const juce::File& file)
{
    struct stat info
    {
    };
    ::lstat(file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode;
}

// A process id that no process has: a child that has already been reaped.
int deadProcessId()
{
    // The child leaves through _exit, which skips the exit handlers and stream flushes it
    // inherited from the test program. Until waitpid reaps it, it stays a zombie whose id still
    // counts as existing.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<int>(child);
}
#endif
} // namespace

// Takes one target through creation, a replacement of 300 KiB plus 4 bytes, and an empty
// replacement given as a null pointer with size 0. The folder is listed once at the end, where a
// temporary left by any of the three would show.
TEST(SafeFileWrite, WritesNewFilesAndReplacesOldOnesLeavingNoTemporary)
{
    const test::TemporaryFolder folder;
    const auto target = folder.child("notes.txt");
    ASSERT_TRUE(writeFileSafely(target, juce::String("first")).ok());
    EXPECT_EQ(target.loadFileAsString(), "first");
    const auto large = payload(300 * 1024);
    ASSERT_TRUE(writeInTwoParts(target, large).ok());
    juce::MemoryBlock expected(large);
    expected.append("tail", 4);
    juce::MemoryBlock written;
    ASSERT_TRUE(target.loadFileAsData(written));
    EXPECT_TRUE(written == expected);
    ASSERT_TRUE(writeFileSafely(target, nullptr, 0).ok());
    EXPECT_EQ(target.getSize(), 0);
    EXPECT_EQ(namesIn(folder.get()), juce::StringArray{"notes.txt"});
}

// Makes each step from open to replace fail in turn. The 200 KiB payload matters: it exceeds the
// writer's buffer, so the write step is reached before the flush.
TEST(SafeFileWrite, AFailureAtEveryStepKeepsTheOldFileAndSaysWhy)
{
    const test::TemporaryFolder folder;
    const FaultGuard guard;
    const auto target = folder.child("song.wav");
    const auto large = payload(200 * 1024);
    struct Case
    {
        WriteStep step;
        FileError error;
        const char* reason;
        // The verb is "replace" for the last step alone: by then the new content is complete and
        // only its move over the old file fails.
        const char* verb;
    };
    const Case cases[] = {
        {WriteStep::open, FileError::accessDenied, "permission denied", "write"},
        {WriteStep::write, FileError::diskFull, "the disk is full", "write"},
        {WriteStep::flush, FileError::diskFull, "the disk is full", "write"},
        {WriteStep::sync, FileError::other, "injected fault", "write"},
        {WriteStep::close, FileError::quotaExceeded, "the disk quota is used up", "write"},
        {WriteStep::replace, FileError::readOnly, "the disk is read-only", "replace"},
    };
    for (const auto& c : cases)
    {
        // Each round restores the old text before arming its fault, so damage done in one round
        // cannot decide the next.
        ASSERT_TRUE(target.replaceWithText(oldText));
        injectWriteFault(c.step, c.error);
        const auto result = writeInTwoParts(target, large);
        const auto what = juce::String("step ") + juce::String(static_cast<int>(c.step));
        EXPECT_EQ(result.failedStep, c.step) << what;
        EXPECT_EQ(result.message(),
                  "Cannot " + juce::String(c.verb) + " " + target.getFullPathName() + ": " + c.reason + ".")
            << what;
        EXPECT_EQ(target.loadFileAsString(), oldText) << what;
        EXPECT_EQ(namesIn(folder.get()), juce::StringArray{"song.wav"}) << what;
    }
    // A fault is used once: the next write goes through.
    EXPECT_TRUE(writeFileSafely(target, juce::String("new")).ok());
    EXPECT_EQ(target.loadFileAsString(), "new");
}

TEST(SafeFileWrite, ARealFullDiskKeepsTheOldFile)
{
    const test::TemporaryFolder folder;
    // The few inodes keep the loop that uses them up at the end of this test short.
    test::SmallFilesystem disk(folder.child("small"), "size=256k,nr_inodes=64");
    // Where the small file system cannot be mounted, the test is skipped with the reason instead
    // of failing.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk cases are not checked";
    const auto target = disk.root().getChildFile("tunings.json");

    // Full while the large part is written, then with room for all but the last buffered bytes.
    for (const juce::int64 missing : {juce::int64(64 * 1024), juce::int64(1)})
    {
        ASSERT_TRUE(target.replaceWithText(oldText));
        const auto large = payload(128 * 1024);
        // The write needs 131072 + 4 = 131076 bytes. The rounds ask for 65540 bytes free (64 KiB
        // too few) and then 131075 (one too few).
        ASSERT_TRUE(disk.fillLeaving(static_cast<juce::int64>(large.getSize()) + 4 - missing));
        const auto result = writeInTwoParts(target, large);
        // With 64 KiB missing the large part itself does not fit, so the write fails. With one
        // byte missing it fits, and the shortage shows only when the buffered tail is flushed.
        EXPECT_EQ(result.failedStep, missing > 1 ? WriteStep::write : WriteStep::flush);
        EXPECT_EQ(result.reason, "the disk is full");
        EXPECT_EQ(target.loadFileAsString(), oldText);
        // The filler belongs to the small file system's setup; a temporary would be a third name.
        EXPECT_EQ(namesIn(disk.root()), (juce::StringArray{"filler", "tunings.json"}));
    }

    // No inode left for the temporary: the open fails.
    ASSERT_TRUE(disk.root().getChildFile("filler").deleteFile());
    // Deleting the filler has freed the space again, so now inodes run out: empty files are made
    // until one is refused. Linux reports both shortages with the same error, hence the same
    // reason text below.
    for (int i = 0;; ++i)
        if (!disk.root().getChildFile("inode-" + juce::String(i)).create().wasOk())
            break;
    const auto result = writeFileSafely(target, juce::String("new"));
    EXPECT_EQ(result.failedStep, WriteStep::open);
    EXPECT_EQ(result.reason, "the disk is full");
    EXPECT_EQ(target.loadFileAsString(), oldText);
}

// The old file must exist before the file system turns read-only. The write then has to fail at
// open, before any content is sent.
TEST(SafeFileWrite, AReadOnlyFolderRefusesAndKeepsTheFile)
{
    const test::TemporaryFolder folder;
    test::SmallFilesystem disk(folder.child("small"), "size=64k");
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the read-only case is not checked";
    const auto target = disk.root().getChildFile("samples.path");
    ASSERT_TRUE(target.replaceWithText(oldText));
    ASSERT_TRUE(disk.makeReadOnly());
    const auto result = writeFileSafely(target, juce::String("/elsewhere"));
    EXPECT_EQ(result.failedStep, WriteStep::open);
    EXPECT_EQ(result.message(), "Cannot write " + target.getFullPathName() + ": the disk is read-only.");
    EXPECT_EQ(target.loadFileAsString(), oldText);
}

TEST(SafeFileWrite, FoldersAndMissingFoldersAreRefused)
{
    const test::TemporaryFolder folder;
    // An empty folder is the telling case: code that deletes the target before moving the new file
    // in could remove it without an error, which a folder with contents would resist.
    const auto empty = folder.child("empty");
    ASSERT_TRUE(empty.createDirectory());
    auto result = writeFileSafely(empty, juce::String("png"));
    EXPECT_EQ(result.failedStep, WriteStep::check);
    EXPECT_EQ(result.message(), "Cannot write " + empty.getFullPathName() + ": it is a folder.");
    EXPECT_TRUE(empty.isDirectory());

    // The writer does not create missing parent folders: the listing below still holds only
    // "empty".
    result = writeFileSafely(folder.child("nowhere/out.wav"), juce::String("x"));
    EXPECT_EQ(result.reason, "its folder does not exist");
    EXPECT_EQ(namesIn(folder.get()), juce::StringArray{"empty"});
}

// A temporary named by lengthening the target's name would break here: 255 is the usual limit for
// one name, and from 249 an addition of more than six characters already passes it.
TEST(SafeFileWrite, NamesOfTheLongestLegalLengthFit)
{
    const test::TemporaryFolder folder;
    for (const int length : {249, 255})
    {
        // The extension counts towards the length: 251 letters and ".wav" make 255.
        const auto name = juce::String::repeatedString("n", length - 4) + ".wav";
        const auto result = writeFileSafely(folder.child(name), juce::String("x"));
        EXPECT_TRUE(result.ok()) << length << ": " << result.message();
        EXPECT_EQ(folder.child(name).loadFileAsString(), "x") << length;
    }
    const auto result =
        writeFileSafely(folder.child(juce::String::repeatedString("n", 256)), juce::String("x"));
    EXPECT_EQ(result.reason, "the name is too long");
    // Only the two legal names are there, so the refused one left neither a file nor a temporary.
    EXPECT_EQ(namesIn(folder.get()).size(), 2);
}

#if JUCE_LINUX
TEST(SafeFileWrite, LinksAreFollowedAndStayLinks)
{
    const test::TemporaryFolder folder;
    const auto real = folder.child("real");
    ASSERT_TRUE(real.createDirectory());
    const auto file = real.getChildFile("preset.hcorvel");
    ASSERT_TRUE(file.replaceWithText(oldText));
    // Mode 0640 differs from the usual defaults of a new file, 0644 and 0600, so finding it after
    // the write shows that the replacement took over the old file's mode.
    ASSERT_EQ(::chmod(file.getFullPathName().toRawUTF8(), 0640), 0);
    const auto link = folder.child("link.hcorvel");
    ASSERT_TRUE(file.createSymbolicLink(link, false));

    ASSERT_TRUE(writeFileSafely(link, juce::String("through the link")).ok());
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(file.loadFileAsString(), "through the link");
    EXPECT_EQ(modeOf(file) & 0777, 0640u) << "the replacement keeps the permissions";
    // Lists the folder of the real file, not that of the link, since a temporary made beside the
    // link's target would stay there.
    EXPECT_EQ(namesIn(real), juce::StringArray{"preset.hcorvel"});

    // A link to nothing yet: the file it names is created.
    const auto dangling = folder.child("dangling.txt");
    // The receiver is the file the link will name and the argument is the link to create; false
    // means that nothing existing is overwritten.
    ASSERT_TRUE(real.getChildFile("later.txt").createSymbolicLink(dangling, false));
    ASSERT_TRUE(writeFileSafely(dangling, juce::String("made")).ok());
    EXPECT_TRUE(S_ISLNK(modeOf(dangling)));
    EXPECT_EQ(real.getChildFile("later.txt").loadFileAsString(), "made");

    const auto loop = folder.child("loop");
    // A link that names itself never resolves, so following it has to end in an error and not in
    // an endless walk.
    ASSERT_TRUE(loop.createSymbolicLink(loop, false));
    EXPECT_EQ(writeFileSafely(loop, juce::String("x")).reason, "its symbolic links loop");
}

TEST(SafeFileWrite, PipesAndDevicesAreWrittenInPlaceOtherSpecialFilesRefused)
{
    const test::TemporaryFolder folder;
    const auto fifo = folder.child("pipe");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Nobody reads: refused at once, never waiting.
    auto result = writeFileSafely(fifo, juce::String("lost"));
    EXPECT_EQ(result.message(), "Cannot write " + fifo.getFullPathName() + ": no program reads from it.");

    // Filled by the reader thread and looked at only after the join, which orders the two
    // accesses; no lock is needed.
    juce::String received;
    std::thread reader(
        [&]
        {
            // This open blocks until a writer opens the pipe. The read loop then ends at 0, which
            // a pipe gives once its writers have closed it and it is empty.
            const int fd = ::open(fifo.getFullPathName().toRawUTF8(), O_RDONLY);
            char bytes[64] = {};
            for (ssize_t got; (got = ::read(fd, bytes, sizeof(bytes))) > 0;)
                received += juce::String::fromUTF8(bytes, static_cast<int>(got));
            ::close(fd);
        });
    // Until the reader has the pipe open; a reader never served would wait in its open for ever.
    const auto giveUp = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(test::patienceMs);
    // Until the reader has opened its end, an attempt fails as the one above did, so it is
    // repeated every 2 ms until one succeeds or the patience runs out. The last attempt's result
    // is kept for the check below.
    while (!(result = writeFileSafely(fifo, juce::String("streamed"))).ok() &&
           juce::Time::getMillisecondCounter() < giveUp)
        juce::Thread::sleep(2);
    // Joined before the checks: the received text is complete only then, and a std::thread
    // destroyed while still joinable terminates the program.
    reader.join();
    EXPECT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(received, "streamed");
    // Still a pipe: the text went through it, and no regular file was moved into its place.
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));

    // A null device of the test's own, so that a fault here can never touch the system's.
    const auto null = folder.child("null");
    // Making a device node needs privileges, so this part is passed over when mknod fails. Major
    // 1, minor 3 is the null device on Linux.
    if (::mknod(null.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    {
        FileWriteResult failure;
        auto writer = SafeFileWriter::open(null, failure);
        ASSERT_NE(writer, nullptr) << failure.message();
        EXPECT_TRUE(writer->writesInPlace());
        EXPECT_TRUE(writer->write("data", 4));
        // The null device accepts seeks, so moving back to the start has to succeed in place too.
        EXPECT_TRUE(writer->setPosition(0));
        EXPECT_TRUE(writer->commit().ok());
        EXPECT_TRUE(S_ISCHR(modeOf(null)));
    }

    const auto socketFile = folder.child("socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure starts zeroed and one byte of the array is left out of the copy, so the path
    // stays terminated.
    std::strncpy(address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof(address.sun_path) - 1);
    // Binding is what creates the socket file; nothing needs to listen on it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    result = writeFileSafely(socketFile, juce::String("x"));
    EXPECT_EQ(result.reason, "it is a socket, not a file");
    EXPECT_TRUE(S_ISSOCK(modeOf(socketFile)));
    ::close(fd);
    // The framework's recursive delete skips sockets: without this the folder outlives the test.
    ::unlink(socketFile.getFullPathName().toRawUTF8());
}

TEST(SafeFileWrite, StaleTemporariesOfEndedProcessesGoWithTheNextWriteThere)
{
    const test::TemporaryFolder folder;
    const auto dead = juce::String(deadProcessId());
    // The parent is another process that is still running, so a temporary carrying its id may be
    // in use and has to stay.
    const auto alive = juce::String(::getppid());
    // Both recognised name forms, each with the id of an ended process: one with the id in the
    // middle and a number after it, one built from the target's name with the id last.
    const juce::StringArray stale{".corvel-" + dead + "-0.partial", ".song.wav.partial-" + dead};
    // Each of these misses one condition: the first has a living owner, the second carries no
    // process id, and the third lacks the leading dot.
    const juce::StringArray kept{".corvel-" + alive + "-3.partial", ".corvel-notes.partial",
                                 "keep.partial-" + dead};
    for (const auto& name : stale)
        ASSERT_TRUE(folder.child(name).replaceWithText("left by a killed run"));
    for (const auto& name : kept)
        ASSERT_TRUE(folder.child(name).replaceWithText("not a stale temporary"));

    // The target's name has nothing to do with the leftovers, so the clearing must cover the
    // folder and not only the temporaries of the file being written.
    ASSERT_TRUE(writeFileSafely(folder.child("another target.txt"), juce::String("x")).ok());
    auto expected = kept;
    expected.add("another target.txt");
    // Sorted the same way as namesIn, or the comparison would depend on the order in which the
    // names were added.
    expected.sort(false);
    EXPECT_EQ(namesIn(folder.get()), expected);
}

// Compares files reached through a linked folder, through a hard link, and by names that do not
// exist yet, for which only the folder and the name can decide.
TEST(FileIdentity, PathsThatNameOneFileAreOneFile)
{
    const test::TemporaryFolder folder;
    const auto real = folder.child("real");
    ASSERT_TRUE(real.createDirectory());
    const auto alias = folder.child("alias");
    ASSERT_TRUE(real.createSymbolicLink(alias, false));
    const auto input = real.getChildFile("input.mid");
    ASSERT_TRUE(input.replaceWithText("MThd"));
    // A hard link is a second name for the same file, with no link to resolve; comparing resolved
    // paths would call the two different.
    const auto hardLink = real.getChildFile("hard.mid");
    ASSERT_EQ(::link(input.getFullPathName().toRawUTF8(), hardLink.getFullPathName().toRawUTF8()), 0);

    EXPECT_TRUE(isSameFile(input, alias.getChildFile("input.mid")));
    EXPECT_TRUE(isSameFile(input, hardLink));
    EXPECT_FALSE(isSameFile(input, real.getChildFile("other.mid")));
    // Not there yet: the same name in the same folder.
    EXPECT_TRUE(isSameFile(real.getChildFile("out.wav"), alias.getChildFile("out.wav")));
    EXPECT_FALSE(isSameFile(real.getChildFile("out.wav"), real.getChildFile("out2.wav")));
    // An identity can be taken of a path without a file; exists tells the two cases apart.
    EXPECT_FALSE(FileIdentity::of(real.getChildFile("out.wav")).exists());
    EXPECT_TRUE(FileIdentity::of(juce::File("/dev/null")).isDevice());
    EXPECT_FALSE(FileIdentity::of(input).isDevice());
}
#endif
