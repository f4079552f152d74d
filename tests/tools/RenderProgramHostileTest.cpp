// The renderer under conditions that used to end in a false success or a lost file: a full disk, a
// signal at any phase, a killed run, a broken optional guitar, a guitar that is not installed.

#include "RenderProgramSupport.h"

#include "DemoLibrary.h"
#include "support/SmallFilesystem.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace rasmet::test
{
namespace
{
const juce::String shortChart = "| C | G |";

// The two core guitars with short notes, shared by every test here.
const juce::File& coreRoot()
{
    static const ScopedFolder folder;
    static const bool written = []
    {
        demo::DemoLibraryOptions options;
        options.root = folder.folder.getChildFile("Samples");
        options.models = {"shinyguitar", "emilyguitar"};
        options.noteSeconds = 0.03;
        return demo::writeDemoLibrary(options).isEmpty();
    }();
    EXPECT_TRUE(written);
    static const juce::File root = folder.folder.getChildFile("Samples");
    return root;
}

// The temporaries of the safe write in the output's folder.
[[maybe_unused]] juce::StringArray partialFiles(const juce::File& out)
{
    juce::StringArray names;
    for (const auto& file :
         out.getParentDirectory().findChildFiles(juce::File::findFiles, false, ".corvel-*.partial"))
        names.add(file.getFileName());
    return names;
}

[[maybe_unused]] juce::StringArray withOutput(juce::StringArray arguments, const juce::File& out)
{
    arguments.add(out.getFullPathName());
    return arguments;
}

juce::String errorLines(const ProgramRun& run)
{
    juce::StringArray lines;
    for (const auto& line : juce::StringArray::fromLines(run.output))
        if (line.startsWith("corvel-render: "))
            lines.add(line);
    return lines.joinIntoString("\n");
}
} // namespace

TEST(RenderProgramHostile, BrokenOrMissingGuitarsAreNeverASuccess)
{
    const ScopedFolder home;
    // The core guitars and a bridge bank whose map is broken: the optional model fails to load.
    const auto broken = home.folder.getChildFile("Broken");
    ASSERT_TRUE(coreRoot().copyDirectoryTo(broken));
    ASSERT_TRUE(broken.getChildFile("tstyle-gpl/bridge/map.json").create().wasOk());
    const auto out = home.folder.getChildFile("out.wav");

    const auto info = runRender({"--info", "--samples", broken.getFullPathName()}, home.folder);
    EXPECT_NE(info.exitCode, 0) << info.output;
    EXPECT_TRUE(info.output.contains("Library:      Invalid external T-style bank metadata.")) << info.output;
    EXPECT_TRUE(info.output.contains("slot 3  T-style bridge                 not loaded")) << info.output;

    const auto remember = runRender({"--chart", shortChart, "--samples", broken.getFullPathName(),
                                     "--remember-samples", "--out", out.getFullPathName()},
                                    home.folder);
    EXPECT_NE(remember.exitCode, 0) << remember.output;
    EXPECT_EQ(errorLines(remember),
              "corvel-render: samples.path was not written, because not every installed "
              "guitar loaded: Invalid external T-style bank metadata.");
    EXPECT_FALSE(out.exists());
    EXPECT_FALSE(home.folder.getChildFile(".config/Halvern Audio/Halvern Corvel/samples.path").exists());

    const auto guitar = runRender({"--chart", shortChart, "--samples", coreRoot().getFullPathName(),
                                   "--guitar", "3", "--out", out.getFullPathName()},
                                  home.folder);
    EXPECT_NE(guitar.exitCode, 0) << guitar.output;
    EXPECT_EQ(errorLines(guitar), "corvel-render: The guitar T-style / FlameStudios is not installed in " +
                                      coreRoot().getFullPathName() + ".");
    EXPECT_FALSE(out.exists());
}

#if JUCE_LINUX
namespace
{
constexpr juce::int64 pageBytes = 4096;

juce::int64 pagesFor(juce::int64 bytes)
{
    return (bytes + pageBytes - 1) / pageBytes;
}
} // namespace

// The last bytes of a render that do not fit used to be lost after the success line, with the old
// file gone. Now the old file stays until the new one is whole on disk.
TEST(RenderProgramHostile, AFullDiskKeepsTheOldFileAndReportsTheFailure)
{
    const ScopedFolder home;
    const juce::StringArray render{"--chart", "| C |", "--tempo",   "240",
                                   "--tail",  "0.5",   "--samples", coreRoot().getFullPathName(),
                                   "--out"};
    const auto reference = home.folder.getChildFile("reference.wav");
    ASSERT_EQ(runRender(withOutput(render, reference), home.folder).exitCode, 0);
    const auto renderBytes = reference.getSize();
    ASSERT_GT(renderBytes, 256 * 1024);

    SmallFilesystem disk(home.folder.getChildFile("small"), "size=1m");
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk case is not checked";
    const auto out = disk.root().getChildFile("song.wav");
    const juce::String old = "an earlier render";

    // Room for a quarter: the render fails while it writes. One page short: it fails at its very
    // end, in the final flush. Then enough room.
    const auto pages = pagesFor(renderBytes);
    for (const juce::int64 room : {pages / 4, pages - 1, pages + 1})
    {
        out.deleteFile();
        disk.root().getChildFile("filler").deleteFile();
        ASSERT_TRUE(out.replaceWithText(old));
        ASSERT_TRUE(disk.fillLeaving(room * pageBytes));

        const auto run = runRender(withOutput(render, out), home.folder);
        if (room < pages)
        {
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_EQ(errorLines(run),
                      "corvel-render: Cannot write " + out.getFullPathName() + ": the disk is full.");
            EXPECT_FALSE(run.output.contains("peak")) << "no success line";
            EXPECT_EQ(out.loadFileAsString(), old);
        }
        else
        {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(out.getSize(), renderBytes);
        }
        EXPECT_TRUE(partialFiles(out).isEmpty()) << partialFiles(out).joinIntoString(" ");
    }
}

// --remember-samples on a full disk used to leave samples.path empty: the root remembered before
// is lost. Now the old file stays byte for byte and the run says why it could not be written.
TEST(RenderProgramHostile, RememberingTheRootOnAFullDiskKeepsTheOldSamplesPath)
{
    const ScopedFolder scratch;
    SmallFilesystem disk(scratch.folder.getChildFile("home"), "size=256k");
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk case is not checked";
    const auto home = disk.root();
    const auto pathFile = home.getChildFile(".config/Halvern Audio/Halvern Corvel/samples.path");
    ASSERT_TRUE(pathFile.getParentDirectory().createDirectory());
    ASSERT_TRUE(pathFile.replaceWithText("/the/root/remembered/before"));
    juce::MemoryBlock before;
    ASSERT_TRUE(pathFile.loadFileAsData(before));
    ASSERT_TRUE(disk.fillLeaving(0));

    const auto out = scratch.folder.getChildFile("out.wav");
    const auto run =
        runRender({"--chart", shortChart, "--tail", "0.5", "--samples", coreRoot().getFullPathName(),
                   "--remember-samples", "--out", out.getFullPathName()},
                  home);
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_EQ(errorLines(run), "corvel-render: samples.path was not written: Cannot write " +
                                   pathFile.getFullPathName() + ": the disk is full.");
    juce::MemoryBlock after;
    ASSERT_TRUE(pathFile.loadFileAsData(after));
    EXPECT_TRUE(after == before);
    EXPECT_EQ(pathFile.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
}

namespace
{
struct Child
{
    pid_t pid = -1;
    int status = 0;

    bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

Child startRender(const juce::StringArray& arguments, const juce::File& home)
{
    juce::StringArray command{
        "/usr/bin/env",    "-u",     "HALVERN_CORVEL_SAMPLES", "-u",
        "XDG_CONFIG_HOME", "-u",     "XDG_DATA_HOME",          "HOME=" + home.getFullPathName(),
        CORVEL_RENDER_EXE, "--quiet"};
    command.addArray(arguments);
    std::vector<std::string> storage;
    for (const auto& a : command)
        storage.push_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits at most a minute; a child still running then is killed and counts as hung.
bool finish(Child& child)
{
    for (int i = 0; i < 6000; ++i)
    {
        if (::waitpid(child.pid, &child.status, WNOHANG) == child.pid)
            return true;
        juce::Thread::sleep(10);
    }
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, &child.status, 0);
    return false;
}

bool waitForFile(const std::function<bool()>& exists)
{
    for (int i = 0; i < 3000; ++i)
    {
        if (exists())
            return true;
        juce::Thread::sleep(10);
    }
    return false;
}
} // namespace

// A signal while the samples load, while the render runs, or at any moment in between: the run ends,
// the old output keeps its bytes, and no partial file stays behind.
TEST(RenderProgramHostile, SignalsAtEachPhaseLeaveTheOldFileAndNoPartialFile)
{
    const ScopedFolder home;
    const auto out = home.folder.getChildFile("song.wav");
    const juce::String old = "an earlier render";
    // Two minutes of music: far longer than any signal below takes to arrive.
    const juce::StringArray longRender{"--chart",
                                       "| C | G | Am | F |",
                                       "--tempo",
                                       "60",
                                       "--bars-per-chord",
                                       "8",
                                       "--samples",
                                       coreRoot().getFullPathName(),
                                       "--out",
                                       out.getFullPathName()};

    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        for (const int delayMs : {20, 100, 200, 500, -1}) // -1: once the render writes its partial file
        {
            ASSERT_TRUE(out.replaceWithText(old));
            auto child = startRender(longRender, home.folder);
            ASSERT_GT(child.pid, 0);
            if (delayMs >= 0)
                juce::Thread::sleep(delayMs);
            else
                EXPECT_TRUE(waitForFile([&out] { return !partialFiles(out).isEmpty(); }));
            ::kill(child.pid, signal);
            const auto what =
                juce::String("signal ") + juce::String(signal) + " after " + juce::String(delayMs) + " ms";
            ASSERT_TRUE(finish(child)) << what << ": still running";
            EXPECT_FALSE(child.exitedWith(0)) << what;
            if (delayMs < 0)
            {
                EXPECT_TRUE(child.exitedWith(1)) << what << ": ends through its own clean-up";
            }
            EXPECT_EQ(out.loadFileAsString(), old) << what;
            EXPECT_TRUE(partialFiles(out).isEmpty()) << what << ": " << partialFiles(out).joinIntoString(" ");
        }
}

// A run killed outright leaves its temporary; the next render into that folder removes it, and any
// other temporary of a process no longer running.
TEST(RenderProgramHostile, TheNextRenderRemovesWhatAKilledRunLeft)
{
    const ScopedFolder home;
    const auto out = home.folder.getChildFile("song.wav");
    auto child = startRender({"--chart", "| C | G | Am | F |", "--tempo", "60", "--bars-per-chord", "8",
                              "--samples", coreRoot().getFullPathName(), "--out", out.getFullPathName()},
                             home.folder);
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(waitForFile([&out] { return !partialFiles(out).isEmpty(); }));
    ::kill(child.pid, SIGKILL);
    finish(child);
    ASSERT_EQ(partialFiles(out).size(), 1);
    // What an older renderer left for another output, by the same ended process.
    const auto other = home.folder.getChildFile(".other.wav.partial-" + juce::String(child.pid));
    ASSERT_TRUE(other.create().wasOk());

    const auto run =
        runRender({"--chart", shortChart, "--tail", "0.5", "--samples", coreRoot().getFullPathName(), "--out",
                   home.folder.getChildFile("another.wav").getFullPathName()},
                  home.folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(partialFiles(out).isEmpty()) << partialFiles(out).joinIntoString(" ");
    EXPECT_FALSE(other.existsAsFile());
}
#endif

} // namespace rasmet::test
