/*
 * Checks how a SampleLibrary picks its samples root, fills its slots from a loader thread and
 * words its status. A test describes the surroundings in an Environment and constructs the
 * library, which starts loading when the root has the core models, unless loading is on demand.
 * waitForSampleSet waits for one slot, while the final status and the empty slots are settled only
 * once no load is running, hence waitUntilIdle. locate switches to another root and is where
 * samples.path gets written.
 */
#include "samples/SampleLibrary.h"

#include "common/SafeFileWrite.h"

#include "samples/FixtureRoot.h"
#include "support/Patience.h"
#include "support/ThreadCount.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::FixtureRoot;

namespace
{

// A scratch folder for the module file and samples.path, so no test touches the user's files.
struct Scratch
{
    // createTempFile only names an unused path, so the constructor makes the folder. Declare a
    // Scratch before the library that uses it: destruction runs in reverse, so the library is gone
    // before the folder is deleted.
    juce::File folder = juce::File::createTempFile("corvel-library");
    Scratch() { folder.createDirectory(); }
    ~Scratch() { folder.deleteRecursively(); }

    // Only names paths and creates nothing. Repeated calls name the same files, which is how the
    // tests find samples.path again.
    SampleLibrary::Environment environment(const juce::File& samplesRoot) const
    {
        return {folder.getChildFile("plugin/module.so"), samplesRoot.getFullPathName(),
                folder.getChildFile("appdata/samples.path")};
    }
};

// Allows at least a minute, polling about every 1 ms. The ASSERT leaves this helper only, so after
// a timeout the calling test carries on with its own checks.
void waitUntilIdle(const SampleLibrary& library)
{
    for (int i = 0; i < 60000 && library.isLoading(); ++i)
        juce::Thread::sleep(1);
    ASSERT_FALSE(library.isLoading());
}

// Both models are needed for a root to count, and for the search empty folders are enough.
void makeCoreModels(const juce::File& root)
{
    root.getChildFile("shinyguitar/Samples/corvel").createDirectory();
    root.getChildFile("emilyguitar/notes").createDirectory();
}

} // namespace

TEST(SampleLibrary, ReadyTextFollowsTheInstalledModels)
{
    struct Case
    {
        bool sStyle, bridge, neck, lead;
        const char* text;
    };
    // The lead counts only on top of the other three: the first row has five guitars, while the
    // third has the lead but no S-style and still says 3. With a single T-style bank the text
    // speaks of that bank alone, so both bridge-only rows read the same despite different S-style
    // and lead flags.
    const Case cases[] = {
        {true, true, true, true, "5 guitars ready / SG Lead articulations"},
        {true, true, true, false, "4 guitars ready / T-style bridge, neck and recorded mute"},
        {false, true, true, true, "3 guitars ready / T-style bridge + neck / S-style not installed"},
        {true, true, false, true, "T-style bridge ready / neck bank not installed"},
        {false, true, false, false, "T-style bridge ready / neck bank not installed"},
        {true, false, true, false, "T-style neck ready / bridge bank not installed"},
        {true, false, false, true, "3 guitars ready / T-style bank not installed"},
        {false, false, false, true, "Archtop + Humbucker ready / optional banks not installed"},
        {false, false, false, false, "Archtop + Humbucker ready / optional banks not installed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleLibrary::readyText(c.sStyle, c.bridge, c.neck, c.lead), c.text);
}

TEST(SampleLibrary, RootSearchTakesTheFirstCandidateWithTheCoreModels)
{
    // In search order, and used as indexes into roots below; none has no entry there and must not
    // index it.
    enum Candidate
    {
        variable,
        bundle,
        besideModule,
        pathFile,
        buildFolder,
        none
    };
    struct Case
    {
        std::vector<Candidate> present;
        Candidate expected;
    };
    // Each row drops the first candidate of the row above, so the expected root moves one place
    // down the search order.
    const Case cases[] = {
        {{variable, bundle, besideModule, pathFile, buildFolder}, variable},
        {{bundle, besideModule, pathFile, buildFolder}, bundle},
        {{besideModule, pathFile, buildFolder}, besideModule},
        {{pathFile, buildFolder}, pathFile},
        {{buildFolder}, buildFolder},
        {{}, none},
    };
    for (const auto& c : cases)
    {
        Scratch scratch;
        const auto top = scratch.folder;
        // <top>/src/CMakeLists.txt, <top>/src/Samples, <top>/src/Build-Debug/Contents/x86_64-linux/module
        const auto source = top.getChildFile("src");
        const auto module = source.getChildFile("Build-Debug/Contents/x86_64-linux/module.so");
        module.getParentDirectory().createDirectory();
        source.getChildFile("CMakeLists.txt").replaceWithText("project()");
        const juce::File roots[] = {
            top.getChildFile("fromVariable"), source.getChildFile("Build-Debug/Contents/Resources/Samples"),
            module.getSiblingFile("Samples"), top.getChildFile("remembered"), source.getChildFile("Samples")};
        // The variable always names a folder; without the core models it is skipped.
        roots[variable].createDirectory();
        // shinyguitar alone is half of the core models, so a search that checked for just that one
        // would stop here wrongly.
        roots[variable].getChildFile("shinyguitar/Samples/corvel").createDirectory();
        for (auto candidate : c.present)
            makeCoreModels(roots[candidate]);
        const auto pathFileName = top.getChildFile("samples.path");
        // The blanks and the CR LF have to be trimmed, or the pathFile row would not find its
        // folder. Rows without pathFile still get this file, which then names a folder that does
        // not exist.
        pathFileName.replaceWithText("  " + roots[pathFile].getFullPathName() + "\r\n");

        const SampleLibrary::Environment env{module, roots[variable].getFullPathName(), pathFileName};
        // With no candidate left, the search still answers with the folder beside the module,
        // though it does not exist in that row.
        const auto expected = c.expected == none ? roots[besideModule] : roots[c.expected];
        EXPECT_EQ(SampleLibrary::findSamplesRoot(env), expected) << int(c.expected);
    }
}

TEST(SampleLibrary, LoadsEveryModelOfTheDemoRoot)
{
    Scratch scratch;
    const auto& root = test::sharedFixtureRoot();
    SampleLibrary library(scratch.environment(root.root));
    EXPECT_EQ(library.getSamplesFolder(), root.root);
    library.waitForSampleSet(7);
    ASSERT_NE(library.getSampleSet(7), nullptr) << library.getStatus();
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "5 guitars ready / SG Lead articulations");
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        EXPECT_NE(library.getSampleSet(slot), nullptr) << slot;
    EXPECT_EQ(library.getSampleSet(2)->stringMapped, true);
    EXPECT_EQ(library.getSampleSet(5)->recordingCount, 45);
    EXPECT_EQ(library.getSampleSet(5)->sustain[0][0][60].pickup->rootNote, 60);
    EXPECT_NE(library.getSampleSet(7)->articulations, nullptr);
    // Slots out of range are clamped: -3 reads slot 0 and 99 reads slot 7.
    EXPECT_EQ(library.getSampleSet(-3), library.getSampleSet(0));
    EXPECT_EQ(library.getSampleSet(99), library.getSampleSet(7));
    EXPECT_FALSE(scratch.environment(root.root).pathFile.exists()) << "the constructor does not remember";

    // Locating the same root again starts nothing and remembers the folder.
    library.locate(root.root, false);
    EXPECT_FALSE(library.isLoading());
    EXPECT_EQ(library.getStatus(), "5 guitars ready / SG Lead articulations");
    const auto pathFile = scratch.environment(root.root).pathFile;
    EXPECT_EQ(pathFile.loadFileAsString(), root.root.getFullPathName());
    EXPECT_TRUE(library.getPathFileProblem().isEmpty());

    // A disk that is full when the folder is remembered again keeps the file as it was.
    ASSERT_TRUE(pathFile.replaceWithText("/the/root/remembered/before"));
    juce::MemoryBlock before;
    ASSERT_TRUE(pathFile.loadFileAsData(before));
    // The fault strikes one write: the last locate below succeeds without anything clearing it.
    injectWriteFault(WriteStep::flush, filesystem::FileError::diskFull);
    library.locate(root.root, true);
    juce::MemoryBlock after;
    ASSERT_TRUE(pathFile.loadFileAsData(after));
    EXPECT_TRUE(after == before);
    EXPECT_EQ(library.getPathFileProblem(),
              "Cannot write " + pathFile.getFullPathName() + ": the disk is full.");
    // samples.path alone may remain: a failed write must not leave a temporary file beside it.
    EXPECT_EQ(pathFile.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
    library.locate(root.root, true);
    EXPECT_EQ(pathFile.loadFileAsString(), root.root.getFullPathName());
}

// A relative samples.path names a folder beside the file, wherever the host was started.
TEST(SampleLibrary, ARelativeSamplesPathIsReadFromTheFilesOwnFolder)
{
    Scratch scratch;
    const auto pathFile = scratch.folder.getChildFile("appdata/samples.path");
    // Both folders have the core models, so resolving the path against the working directory would
    // return a plausible but wrong root instead of finding nothing.
    makeCoreModels(scratch.folder.getChildFile("appdata/Samples"));
    makeCoreModels(scratch.folder.getChildFile("elsewhere/Samples"));
    ASSERT_TRUE(pathFile.replaceWithText("Samples"));
    // The working directory belongs to the whole process: it is put back for later tests, and
    // before the scratch folder that contains it is deleted.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE(scratch.folder.getChildFile("elsewhere").setAsCurrentWorkingDirectory());
    const SampleLibrary::Environment env{scratch.folder.getChildFile("plugin/module.so"), {}, pathFile};
    EXPECT_EQ(SampleLibrary::findSamplesRoot(env), scratch.folder.getChildFile("appdata/Samples"));
    previous.setAsCurrentWorkingDirectory();
}

TEST(SampleLibrary, OnDemandLoadsOnlyTheGuitarsWaitedFor)
{
    Scratch scratch;
    const auto& root = test::sharedFixtureRoot();
    auto environment = scratch.environment(root.root);
    environment.loadOnDemand = true;
    SampleLibrary library(environment);
    waitUntilIdle(library);
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        EXPECT_EQ(library.getSampleSet(slot), nullptr) << "nothing asked for yet: slot " << slot;

    // Waiting is also the request: on demand, this call is what makes the loader fetch the slot.
    library.waitForSampleSet(humbuckerSlot);
    ASSERT_NE(library.getSampleSet(humbuckerSlot), nullptr) << library.getStatus();
    library.waitForSampleSet(tStyleNeckMuteSlot); // the mute set comes with its pickup's bank
    ASSERT_NE(library.getSampleSet(tStyleNeckMuteSlot), nullptr) << library.getStatus();
    waitUntilIdle(library);
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
    {
        const bool asked = slot == humbuckerSlot || slot == tStyleNeckSlot || slot == tStyleNeckMuteSlot;
        EXPECT_EQ(library.getSampleSet(slot) != nullptr, asked) << slot;
    }
    EXPECT_EQ(library.getStatus(), "Guitars load as they are played.");

    // Asking for every slot completes the library, with its usual status.
    for (int slot = 0; slot < SampleLibrary::slotCount; ++slot)
        library.waitForSampleSet(slot);
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "5 guitars ready / SG Lead articulations");
}

TEST(SampleLibrary, CoreModelsAloneLeaveTheOptionalSlotsEmpty)
{
    Scratch scratch;
    FixtureRoot root({"shinyguitar", "emilyguitar"});
    SampleLibrary library(scratch.environment(root.root));
    library.waitForSampleSet(2); // not installed: returns at once
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "Archtop + Humbucker ready / optional banks not installed");
    EXPECT_NE(library.getSampleSet(0), nullptr);
    EXPECT_NE(library.getSampleSet(1), nullptr);
    for (int slot = 2; slot < SampleLibrary::slotCount; ++slot)
        EXPECT_EQ(library.getSampleSet(slot), nullptr) << slot;
}

TEST(SampleLibrary, ABrokenBridgeBankStopsTheRunAndKeepsWhatLoaded)
{
    Scratch scratch;
    // A root of its own, because this test damages files that the shared root must keep for other
    // tests.
    FixtureRoot root;
    (root / "tstyle-gpl/bridge/map.json").replaceWithText("{\"format\": \"halvern-corvel-external-0\"}");
    SampleLibrary library(scratch.environment(root.root));
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "Invalid external T-style bank metadata.");
    // Slots 0 to 2 were filled before the bridge bank failed and are kept. The run stops there, so
    // the later slots stay empty, the lead's included, although its files are still intact.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NE(library.getSampleSet(slot), nullptr) << slot;
    for (int slot = 3; slot < SampleLibrary::slotCount; ++slot)
        EXPECT_EQ(library.getSampleSet(slot), nullptr) << slot;
    library.waitForSampleSet(7); // installed but the run has ended: no wait

    // A broken lead bank reports its one message.
    (root / "tstyle-gpl").deleteRecursively();
    (root / "sg-lead/ord-040.wav").deleteFile();
    // After a failed run the same root is loaded again, unlike after a complete one. A root
    // without the T-style folder is allowed, so the run gets as far as the lead bank and its
    // deleted recording.
    library.locate(root.root, false);
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "Incomplete SG Lead recordings or map.");
    EXPECT_EQ(library.getSampleSet(7), nullptr);
}

TEST(SampleLibrary, LocateNormalisesModelFoldersAndRefusesRootsWithoutCoreModels)
{
    Scratch scratch;
    FixtureRoot root({"shinyguitar", "emilyguitar"});
    const auto empty = scratch.folder.getChildFile("empty");
    empty.createDirectory();
    SampleLibrary library(scratch.environment(empty));
    EXPECT_FALSE(library.isLoading());
    EXPECT_EQ(library.getStatus(), "Locate Samples containing shinyguitar and emilyguitar.");
    EXPECT_EQ(library.getSampleSet(0), nullptr);

    library.locate(root / "shinyguitar", true);
    // The folder of one model is taken as its parent, and the new root shows before the load has
    // finished.
    EXPECT_EQ(library.getSamplesFolder(), root.root);
    // While loading, another folder is ignored, folder included.
    library.locate(empty, true);
    EXPECT_EQ(library.getSamplesFolder(), root.root);
    waitUntilIdle(library);
    EXPECT_EQ(library.getStatus(), "Archtop + Humbucker ready / optional banks not installed");
    const auto pathFile = scratch.environment(empty).pathFile;
    EXPECT_EQ(pathFile.loadFileAsString(), root.root.getFullPathName()) << "remembered after the load";

    // The address is kept to show that a refused locate leaves the very same set in place, not an
    // equal one loaded again.
    const auto* archtop = library.getSampleSet(0);
    library.locate(empty, true);
    EXPECT_EQ(library.getStatus(), "Locate Samples containing shinyguitar and emilyguitar.");
    EXPECT_EQ(library.getSamplesFolder(), root.root);
    EXPECT_EQ(library.getSampleSet(0), archtop) << "loaded sets stay";
}

TEST(SampleLibrary, DestroyingDuringALoadStopsTheLoader)
{
    Scratch scratch;
    const auto& root = test::sharedFixtureRoot().root;
    // Counted before the library exists, so the one extra thread seen later is the loader.
    const int before = test::processThreadCount();
    if (before < 0)
        GTEST_SKIP() << "the platform does not list the process's threads";

    auto library = std::make_unique<SampleLibrary>(scratch.environment(root));
    ASSERT_TRUE(library->isLoading());
    EXPECT_EQ(test::processThreadCount(), before + 1) << "the loader runs";
    library.reset();
    // The framework detaches its threads: the system thread ends a moment after the loader returns.
    const auto deadline = juce::Time::getMillisecondCounter() + test::patienceMs;
    while (test::processThreadCount() != before && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep(1);
    EXPECT_EQ(test::processThreadCount(), before) << "the loader has ended, not merely been asked to";
}
