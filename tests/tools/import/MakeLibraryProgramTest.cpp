/*
 * Checks the library maker at two levels: the argument parser is called in-process, and the built
 * executable runs as a child process judged by its exit code, its output and what it leaves on
 * disk. Program tests write their instruments into a temporary folder, run the tool, then look at
 * the root and at dot-named entries beside it. The failure cases that start from an existing root
 * need a strict order: generate a small root, take its snapshot, run the failing import, compare
 * the two snapshots.
 */
#include "LibraryArguments.h"
#include "soundfont/FluidRenderer.h"

#include "common/FileSystemCalls.h"

#include "ImportFixtures.h"
#include "support/SmallFilesystem.h"
#include "support/TinySoundFont.h"
#include "tools/RenderProgramSupport.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{

test::ProgramRun makeLibrary(const juce::StringArray& arguments)
{
    juce::StringArray command{CORVEL_MAKE_LIBRARY_EXE};
    command.addArray(arguments);
    return test::runCommand(command);
}

} // namespace

TEST(MakeLibraryArguments, ReadsEachTaskAndRefusesBadValues)
{
    // Relative paths are resolved against this folder, not the working directory of the test.
    // Nothing is created there, so the parse has to succeed on the names alone.
    const juce::File here("/work/here");
    demo::LibraryArguments a;
    ASSERT_EQ(
        demo::parseLibraryArguments({"--import", "g.sf2", "--output", "out", "--program", "8:25", "--models",
                                     "shinyguitar, sg-lead", "--length", "2.5", "--report", "r.json"},
                                    here, a),
        "");
    EXPECT_EQ(a.task, demo::LibraryArguments::Task::import);
    EXPECT_EQ(a.source, here.getChildFile("g.sf2"));
    EXPECT_EQ(a.program, "8:25");
    // The list was given with a space after its comma, so the names must come back trimmed.
    EXPECT_EQ(a.models, (juce::StringArray{"shinyguitar", "sg-lead"}));
    EXPECT_DOUBLE_EQ(a.noteSeconds, 2.5);
    EXPECT_EQ(a.report, here.getChildFile("r.json"));

    // Messages are matched by their beginning, so a row may give only the part that matters. The
    // numbers sit just outside their ranges: 61 s against a limit of 60, and 0 threads. 1e3 shows
    // that exponent notation gets the same refusal.
    const std::pair<juce::StringArray, const char*> bad[] = {
        {{"--output"}, "Unknown option or missing value: --output"},
        {{"--output", "x", "--length", "61"}, "--length takes seconds between 0.001 and 60"},
        {{"--output", "x", "--length", "1e3"}, "--length takes seconds"},
        {{"--output", "x", "--jobs", "0"}, "--jobs takes a number of threads"},
        {{"--output", "x", "--models", "telecaster"}, "Unknown model \"telecaster\""},
        {{"--output", "x", "--report", "r.json"}, "--program and --report go with --import"},
        {{"--import", "x.sfz"}, "--output ROOT is required"},
        {{"--frobnicate", "1"}, "Unknown option: --frobnicate"},
    };
    // The same arguments object goes through each row and starts out holding the import parsed
    // above. The row with --report but no --import therefore also shows that values left from an
    // earlier parse do not count.
    for (const auto& [arguments, expected] : bad)
        EXPECT_TRUE(demo::parseLibraryArguments(arguments, here, a).startsWith(expected))
            << arguments.joinIntoString(" ");
}

// The program lists a SoundFont's programs, imports with a report, and on a bad source prints one
// message and exits 1 without a root.
TEST(MakeLibraryProgram, ListsImportsAndRefuses)
{
    test::TemporaryFolder folder;
    test::TinySoundFont font;
    font.zones.push_back({test::pluckedTone(60.0, 44100.0, 0.3, 0.5), 60});
    const auto bytes = font.build();
    const auto sf2 = folder.child("tiny.sf2");
    sf2.replaceWithData(bytes.getData(), bytes.getSize());
    const auto listed = makeLibrary({"--list-programs", sf2.getFullPathName()});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_TRUE(listed.output.contains("000:024 Test Guitar\n")) << listed.output;

    test::TinySfzInstrument instrument;
    const auto root = folder.child("Samples");
    const auto report = folder.child("report.json");
    // What a killed import left beside the root goes; what a running one is writing stays.
    const auto stale = folder.child(".Samples.new-999999999-1");
    // The process id in the name is what tells the two folders apart: 999999999 is far above the
    // ids Linux hands out, while this test's own process stays alive for the whole child run.
    const auto running = folder.child(".Samples.new-" + juce::String(filesystem::currentProcessId()) + "-2");
    // The stale folder gets a subfolder so that clearing it has to work on a folder that is not
    // empty.
    stale.getChildFile("shinyguitar").createDirectory();
    running.createDirectory();
    const auto run =
        makeLibrary({"--import", instrument.sfz.getFullPathName(), "--output", root.getFullPathName(),
                     "--length", "0.05", "--models", "shinyguitar", "--report", report.getFullPathName()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("shinyguitar: 846 files")) << run.output;
    EXPECT_FALSE(stale.exists());
    EXPECT_TRUE(running.exists());
    // Only shinyguitar was named in --models, so the report's first entry comes from the
    // instrument and the second, which was not asked for, is filled by the generator.
    const auto json = juce::JSON::parse(report.loadFileAsString());
    EXPECT_EQ(json["models"][0]["from"].toString(), "source");
    EXPECT_EQ(json["models"][1]["from"].toString(), "generator");

    const auto bad = folder.child("bad.sfz");
    bad.replaceWithText("<region> sample=../../etc/passwd\n");
    const auto refused =
        makeLibrary({"--import", bad.getFullPathName(), "--output", folder.child("Other").getFullPathName()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(
        refused.output.contains("bad.sfz:1: sample \"../../etc/passwd\" leaves the instrument's folder"))
        << refused.output;
    EXPECT_FALSE(folder.child("Other").exists());
}

// A build without the SoundFont synthesiser (the Windows one) still lists a SoundFont's programs;
// asked to import one, it says so in one line, exits 1 and writes no root.
TEST(MakeLibraryProgram, WithoutTheSynthesiserASoundFontImportIsRefused)
{
    if (soundfont::FluidRenderer::available())
        GTEST_SKIP() << "this build imports SoundFonts";
    test::TemporaryFolder folder;
    test::TinySoundFont font;
    font.zones.push_back({test::pluckedTone(60.0, 44100.0, 0.3, 0.5), 60});
    const auto bytes = font.build();
    // The same bytes go under both extensions. Both passes share one folder, so the second also
    // relies on the first having left neither a root nor a hidden entry.
    for (const auto* name : {"tiny.sf2", "tiny.sf3"})
    {
        const auto source = folder.child(name);
        source.replaceWithData(bytes.getData(), bytes.getSize());
        const auto listed = makeLibrary({"--list-programs", source.getFullPathName()});
        EXPECT_EQ(listed.exitCode, 0) << listed.output;
        EXPECT_TRUE(listed.output.contains("000:024 Test Guitar\n")) << listed.output;

        const auto root = folder.child("Samples");
        const auto run =
            makeLibrary({"--import", source.getFullPathName(), "--output", root.getFullPathName()});
        EXPECT_EQ(run.exitCode, 1) << name;
        const auto lines = juce::StringArray::fromLines(run.output.trim());
        EXPECT_EQ(lines[lines.size() - 1], "SoundFont import is not available in this build.") << run.output;
        // indexOf gives the first match, so finding it at the last index proves that the message
        // is printed exactly once.
        EXPECT_EQ(lines.indexOf("SoundFont import is not available in this build."), lines.size() - 1);
        EXPECT_FALSE(root.exists()) << name;
        EXPECT_EQ(folder.get().getNumberOfChildFiles(juce::File::findFilesAndDirectories, ".*"), 0) << name;
    }
}

namespace
{

// Names and sizes of everything below a folder, and one file's bytes.
juce::String snapshotOf(const juce::File& root)
{
    // Directory order is not fixed, so the entries are sorted before they are joined. Names and
    // sizes would miss a change that keeps a file's length, which is why the text of one map file
    // is added.
    juce::StringArray entries;
    for (const auto& entry :
         juce::RangedDirectoryIterator(root, true, "*", juce::File::findFilesAndDirectories))
        entries.add(entry.getFile().getRelativePathFrom(root) + " " + juce::String(entry.getFileSize()));
    entries.sort(false);
    return entries.joinIntoString("\n") + root.getChildFile("sg-lead/map.json").loadFileAsString();
}

// Counts entries whose names start with a dot, the form of the .Samples.new- folders that an
// import writes beside its root. Zero means no unfinished root was left behind.
int hiddenEntries(const juce::File& folder)
{
    return folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories, ".*");
}

} // namespace

// A disk that fills up half way, or an interrupt while the recordings are written, leaves the old
// root as it was and nothing beside it.
TEST(MakeLibraryProgram, AFullDiskOrAnInterruptLeavesTheOldRoot)
{
    test::TemporaryFolder folder;
    test::TinySfzInstrument instrument;

#if !JUCE_WINDOWS // the interrupt comes from timeout(1) as a signal, which Windows programs never get
    const auto interruptedRoot = folder.child("Samples");
    // Notes of 0.002 s make the old root quick to generate; the interrupted run below asks for 20
    // s notes so that it is still at work when the signal comes.
    ASSERT_EQ(makeLibrary({"--output", interruptedRoot.getFullPathName(), "--length", "0.002", "--jobs", "2"})
                  .exitCode,
              0);
    const auto before = snapshotOf(interruptedRoot);
    // --preserve-status makes timeout return the program's own exit code instead of 124. The 130
    // expected below is the usual 128 plus 2, the number of SIGINT.
    const auto interrupted =
        test::runCommand({"timeout", "--preserve-status", "--signal=INT", "1.5", CORVEL_MAKE_LIBRARY_EXE,
                          "--import", instrument.sfz.getFullPathName(), "--output",
                          interruptedRoot.getFullPathName(), "--length", "20", "--jobs", "2"});
    EXPECT_EQ(interrupted.exitCode, 130) << interrupted.output;
    EXPECT_TRUE(interrupted.output.contains("Interrupted")) << interrupted.output;
    EXPECT_EQ(snapshotOf(interruptedRoot), before);
    EXPECT_EQ(hiddenEntries(folder.get()), 0);
#endif

    test::SmallFilesystem small(folder.child("small"), "size=16m");
    // The skip comes after the interrupt checks, so those have already run even when the test is
    // reported as skipped.
    if (!small.isMounted())
        GTEST_SKIP() << small.reasonNotMounted() << ": the full-disk case is not checked";
    // The old root and the unfinished new one share these 16 MB. The 0.002 s notes must fit, and
    // the 0.3 s notes must run out of space while the old root is still there to compare.
    const auto fullRoot = small.root().getChildFile("Samples");
    ASSERT_EQ(
        makeLibrary({"--output", fullRoot.getFullPathName(), "--length", "0.002", "--jobs", "2"}).exitCode, 0)
        << "the tiny root fits";
    const auto fullBefore = snapshotOf(fullRoot);
    const auto full = makeLibrary({"--import", instrument.sfz.getFullPathName(), "--output",
                                   fullRoot.getFullPathName(), "--length", "0.3", "--jobs", "2"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.output.contains("the disk is full")) << full.output;
    EXPECT_TRUE(full.output.contains("The old root is unchanged.")) << full.output;
    EXPECT_EQ(snapshotOf(fullRoot), fullBefore);
    EXPECT_EQ(hiddenEntries(small.root()), 0);
}
