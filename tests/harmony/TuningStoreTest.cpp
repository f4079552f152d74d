/*
 * Runs the tuning store against real files in temporary folders and checks what it loads, what it
 * refuses, what it writes and what survives a failed write. The file tests take a path from
 * TuningFolder, build a store on it and often build a second store on the same path to see what
 * really reached the disk. Built-ins fill indices 0 to 8, so user entries start at 9 and the
 * expected sizes are nine plus the accepted entries. The last test uses the processor's own store
 * instead and counts the gestures a host would see.
 */
#include "harmony/TuningStore.h"
#include "common/SafeFileWrite.h"
#include "support/ProcessorHarness.h"
#include "support/SmallFilesystem.h"

#include <gtest/gtest.h>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace rasmet;

namespace
{
using Notes = std::array<int, 6>;

// A private folder for one test's tunings file.
struct TuningFolder
{
    // The random part keeps tests that run at the same time apart. Nothing is created on disk
    // here.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("corvel-tunings-" + juce::Uuid().toDashedString());
    // Must stay declared after `folder`, because members are initialised in declaration order and
    // this path is built from it.
    juce::File file =
        folder.getChildFile("Halvern Audio").getChildFile("Halvern Corvel").getChildFile("tunings.json");

    // Also runs when a failed ASSERT leaves the test early, so nothing stays in the temp
    // directory.
    ~TuningFolder() { folder.deleteRecursively(); }

    // Makes the missing parent folders first, since constructing a TuningFolder only names them.
    void write(const juce::String& text) const
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText(text);
    }
};

// Keeps the store's order, so comparing two results also detects moved entries, but not changed
// notes.
std::vector<juce::String> names(const TuningStore& store)
{
    std::vector<juce::String> result;
    for (const auto& e : store.entries())
        result.push_back(e.name);
    return result;
}

// `openG` equals the built-in at index 4, which the gesture test applies by that index. `custom`
// matches no built-in, as the indexOf check in the first test confirms, and every note of it is in
// range, so a save using it can only be refused for its name or for a failed write.
const Notes openG{38, 43, 50, 55, 59, 62};
const Notes custom{41, 45, 50, 55, 59, 64};
} // namespace

TEST(TuningStore, StartsWithTheNineBuiltInsWhenThereIsNoFile)
{
    TuningFolder folder;
    const TuningStore store(folder.file);
    const std::vector<std::pair<const char*, Notes>> expected{
        {"Standard E", {40, 45, 50, 55, 59, 64}},     {"Drop D", {38, 45, 50, 55, 59, 64}},
        {"DADGAD", {38, 45, 50, 55, 57, 62}},         {"Open D", {38, 45, 50, 54, 57, 62}},
        {"Open G", {38, 43, 50, 55, 59, 62}},         {"Open E", {40, 47, 52, 56, 59, 64}},
        {"Half step down", {39, 44, 49, 54, 58, 63}}, {"Whole step down", {38, 43, 48, 53, 57, 62}},
        {"Double drop D", {38, 45, 50, 55, 59, 62}},
    };
    // Stops here on a wrong count, because the loop below indexes the entries by the expected
    // size.
    ASSERT_EQ(store.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(store.entries()[i].name, expected[i].first);
        EXPECT_EQ(store.entries()[i].notes, expected[i].second);
    }
    EXPECT_EQ(store.indexOf(custom), -1);
    EXPECT_FALSE(folder.file.exists()) << "reading never creates the file";
}

TEST(TuningStore, LoadsGoodFileEntriesAndSkipsBadOnes)
{
    TuningFolder folder;
    folder.write(R"([
        {"name": "  Low C  ", "notes": [36, 43, 48, 55, 60, 64]},
        {"name": "Seven", "notes": [40, 45, 50, 55, 59, 64, 69]},
        {"name": "   ", "notes": [40, 45, 50, 55, 59, 64]},
        {"name": "Too low", "notes": [27, 45, 50, 55, 59, 64]},
        {"name": "Text notes", "notes": ["40", 45, 50, 55, 59, 64]},
        {"name": 12, "notes": [40, 45, 50, 55, 59, 64]},
        {"notes": [40, 45, 50, 55, 59, 64]},
        "not an entry",
        {"name": "Drop D", "notes": [38, 45, 50, 55, 59, 64]}
    ])");
    const TuningStore store(folder.file);

    // Nine built-ins plus "Low C", whose name is trimmed, and "Drop D". The other seven each break
    // one rule: seven notes, a blank name, a note of 27 where the low string's limit is 40 - 12 =
    // 28, a note given as text, a number as the name, no name, and an element that is no object.
    EXPECT_EQ(names(store).size(), 11u);
    EXPECT_EQ(store.entries()[9].name, "Low C");
    EXPECT_EQ(store.entries()[9].notes, (Notes{36, 43, 48, 55, 60, 64}));
    EXPECT_EQ(store.entries()[10].name, "Drop D") << "a file entry may repeat a built-in name";
    EXPECT_EQ(store.indexOf({38, 45, 50, 55, 59, 64}), 1) << "the first match is the built-in";
}

TEST(TuningStore, AnUnreadableFileGivesTheBuiltInsOnly)
{
    // Valid JSON with a good entry, padded with maxFileBytes spaces, so that its size alone is the
    // reason to refuse it.
    const juce::String oversized = "[{\"name\": \"Big\", \"notes\": [40, 45, 50, 55, 59, 64]}" +
                                   juce::String::repeatedString(" ", TuningStore::maxFileBytes) + "]";
    // A good entry placed ahead of the fault in `deep` and in the text with trailing characters. A
    // reader that kept what it had parsed before the fault would report ten entries instead of
    // nine.
    const juce::String entry = "{\"name\": \"Big\", \"notes\": [40, 45, 50, 55, 59, 64]}";
    // 100,000 nested arrays would overflow the stack of the processor's constructor.
    const auto deep = "[" + entry + ", " + juce::String::repeatedString("[", 100000) +
                      juce::String::repeatedString("]", 100000) + "]";
    for (const auto& text : {juce::String("{\"name\": \"x\"}"), juce::String("[1, 2"), juce::String(),
                             oversized, deep, "[" + entry + "] trailing"})
    {
        TuningFolder folder;
        folder.write(text);
        EXPECT_EQ(TuningStore(folder.file).entries().size(), 9u);
    }
}

TEST(TuningStore, NotesBeyondEveryRangeAreNotWrappedIntoRange)
{
    TuningFolder folder;
    // 2^64 + 40 would be read as 40.
    folder.write(R"([{"name": "Wrapped", "notes": [18446744073709551656, 45, 50, 55, 59, 64]}])");
    // The other five notes are in range, so only the first can get the entry refused.
    EXPECT_EQ(TuningStore(folder.file).entries().size(), 9u);
}

#if !JUCE_WINDOWS
TEST(TuningStore, AFifoInPlaceOfTheFileIsNeverWaitedFor)
{
    TuningFolder folder;
    folder.file.getParentDirectory().createDirectory();
    // Opening a FIFO for reading normally blocks until a writer opens it, and no writer ever comes
    // here, so a store that did so would hang the test. Mode 0600 lets the owner read it, so
    // permissions are not what keeps the store out.
    ASSERT_EQ(::mkfifo(folder.file.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(TuningStore(folder.file).entries().size(), 9u);
}
#endif

TEST(TuningStore, SavesUnderTheRulesAndRereadsWhatItWrote)
{
    TuningFolder folder;
    TuningStore store(folder.file);

    // A refused save must leave both the list in memory and the file as they were. Before the
    // first successful save there is no file, and both reads give an empty string.
    const auto failsUnchanged = [&](const juce::String& name, const Notes& notes)
    {
        const auto before = names(store);
        const auto fileBefore = folder.file.loadFileAsString();
        EXPECT_FALSE(store.saveTuning(name, notes)) << "'" << name << "'";
        EXPECT_EQ(names(store), before);
        EXPECT_EQ(folder.file.loadFileAsString(), fileBefore);
    };

    failsUnchanged("drop d", custom); // built-in name, letter case ignored
    failsUnchanged("  DADGAD ", custom);
    failsUnchanged("   ", custom);
    failsUnchanged("Too low", {27, 45, 50, 55, 59, 64});
    // 77 is one semitone above the high string's limit of 64 + 12 = 76.
    failsUnchanged("Too high", {40, 45, 50, 55, 59, 77});

    // Only a whole-name match with a built-in is refused; starting with "Drop D" is allowed.
    EXPECT_TRUE(store.saveTuning("Drop D tuned", custom));
    EXPECT_TRUE(store.saveTuning("My tuning", custom));
    // The same name in the same letter case replaces the entry in place, while "my tuning" on the
    // next line becomes a separate one. Letter case is ignored only against built-in names.
    EXPECT_TRUE(store.saveTuning("My tuning", openG));
    EXPECT_TRUE(store.saveTuning("my tuning", custom));
    EXPECT_TRUE(store.saveTuning(juce::String::repeatedString("abcdefghij", 6), custom));
    failsUnchanged("DROP D", custom); // also after user entries exist

    // Five saves succeeded but one of them replaced an entry, so 9 + 4 = 13.
    ASSERT_EQ(store.entries().size(), 13u);
    EXPECT_EQ(store.entries()[9].name, "Drop D tuned");
    EXPECT_EQ(store.entries()[10].name, "My tuning");
    EXPECT_EQ(store.entries()[10].notes, openG) << "the second save replaced the notes";
    EXPECT_EQ(store.entries()[11].name, "my tuning");
    // The 60-character name is cut to 48 rather than refused.
    EXPECT_EQ(store.entries()[12].name, juce::String::repeatedString("abcdefghij", 6).substring(0, 48));

    const auto written = folder.file.loadFileAsString();
    EXPECT_TRUE(written.contains("\r\n"));
    // With the CR LF pairs removed, a newline that is left over must have been a bare LF.
    EXPECT_FALSE(written.replace("\r\n", "").contains("\n")) << "every line ends in CR LF";
    EXPECT_FALSE(written.contains("Standard E")) << "built-ins are never written";

    const TuningStore reread(folder.file);
    EXPECT_EQ(names(reread), names(store));
    EXPECT_EQ(reread.entries()[10].notes, openG);
}

// An open string may lie exactly an octave above or below standard, not a semitone further, both
// when saved and when read back from the file.
TEST(TuningStore, EachStringReachesExactlyTwelveSemitonesEitherWay)
{
    // Standard tuning 40 45 50 55 59 64 moved by 12 each way, so every string sits exactly on its
    // limit.
    const Notes octaveUp{52, 57, 62, 67, 71, 76};
    const Notes octaveDown{28, 33, 38, 43, 47, 52};
    TuningFolder folder;
    TuningStore store(folder.file);
    EXPECT_TRUE(store.saveTuning("Octave up", octaveUp));
    EXPECT_TRUE(store.saveTuning("Octave down", octaveDown));
    const TuningStore reread(folder.file);
    ASSERT_EQ(reread.entries().size(), 11u);
    EXPECT_EQ(reread.entries()[9].notes, octaveUp);
    EXPECT_EQ(reread.entries()[10].notes, octaveDown);

    for (int s = 0; s < 6; ++s)
    {
        // Moves one string a semitone past its limit and leaves the other five on theirs, so each
        // string's own limit is tested: string 0 goes to 53 and to 27.
        auto over = octaveUp, under = octaveDown;
        ++over[static_cast<size_t>(s)];
        --under[static_cast<size_t>(s)];
        EXPECT_FALSE(store.trySaveTuning("Over", over).wasOk()) << "string " << s;
        EXPECT_FALSE(store.trySaveTuning("Under", under).wasOk()) << "string " << s;
    }
    EXPECT_EQ(store.entries().size(), 11u);
}

TEST(TuningStore, ASaveThatCannotWriteChangesNothing)
{
    TuningFolder folder;
    // The folder that should hold the file is a plain file, so it can be neither created nor written into.
    folder.file.getParentDirectory().getParentDirectory().createDirectory();
    // Only the innermost folder's name is taken by a file; the folder above it is a real one.
    folder.file.getParentDirectory().replaceWithText("in the way");

    TuningStore store(folder.file);
    EXPECT_FALSE(store.saveTuning("Low C", custom));
    EXPECT_EQ(store.entries().size(), 9u);
    EXPECT_EQ(folder.file.getParentDirectory().loadFileAsString(), "in the way");
}

// The fault of a framework write that reports success on a full disk: every user tuning lost.
TEST(TuningStore, AFullDiskKeepsEveryUserTuningAndSaysWhy)
{
    TuningFolder folder;
    TuningStore store(folder.file);
    ASSERT_TRUE(store.saveTuning("Mine", custom));
    juce::MemoryBlock before;
    ASSERT_TRUE(folder.file.loadFileAsData(before));

    // Fails the write at each of these steps in turn. The message, the file's bytes, the list in
    // memory and the folder's contents must come out the same whichever step failed.
    for (const auto step : {WriteStep::open, WriteStep::flush, WriteStep::sync, WriteStep::replace})
    {
        injectWriteFault(step, filesystem::FileError::diskFull);
        const auto result = store.trySaveTuning("Another", openG);
        EXPECT_EQ(result.getErrorMessage(), "The tunings file " + folder.file.getFullPathName() +
                                                " could not be written: the disk is full.");
        juce::MemoryBlock after;
        ASSERT_TRUE(folder.file.loadFileAsData(after));
        EXPECT_TRUE(after == before);
        EXPECT_EQ(store.entries().size(), 10u);
        // Only tunings.json may be there, so a failed save must not leave a temporary file behind.
        EXPECT_EQ(folder.file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
    }
    // Cleared so that the saves below can fail only because the small disk is really full.
    injectWriteFault(WriteStep::none, filesystem::FileError::none);

    // Declared after `folder`, so it is destroyed before the folder tree that contains it is
    // deleted.
    test::SmallFilesystem disk(folder.folder.getChildFile("small"), "size=64k");
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk case is not checked";
    const auto onDisk = disk.root().getChildFile("tunings.json");
    TuningStore small(onDisk);
    ASSERT_TRUE(small.saveTuning("Mine", custom));
    juce::MemoryBlock smallBefore;
    ASSERT_TRUE(onDisk.loadFileAsData(smallBefore));
    // Filled only after "Mine" was saved, so there is a tuning to lose.
    ASSERT_TRUE(disk.fillLeaving(0));
    EXPECT_FALSE(small.saveTuning("Another", openG));
    juce::MemoryBlock smallAfter;
    ASSERT_TRUE(onDisk.loadFileAsData(smallAfter));
    EXPECT_TRUE(smallAfter == smallBefore);
    EXPECT_EQ(TuningStore(onDisk).entries().size(), 10u);
}

TEST(TuningStore, ApplyingATuningSetsTheSixStringsWithOneGestureEach)
{
    // Declared before the harness, so it outlives the processor that is given a pointer to it.
    struct GestureCount : juce::AudioProcessorListener
    {
        int begins = 0, ends = 0, changes = 0;
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++changes; }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++ends; }
    } gestures;

    test::ProcessorHarness h;
    auto& store = h.processor.tuningStore();
    h.processor.addListener(&gestures);
    store.applyTuning(4, h.processor.parameterState());
    // This index and the one past the end must do nothing. If either had an effect, the gesture
    // counts below would exceed six or the tuning would no longer be Open G.
    store.applyTuning(-1, h.processor.parameterState());
    store.applyTuning(static_cast<int>(store.entries().size()), h.processor.parameterState());
    h.processor.removeListener(&gestures);

    EXPECT_EQ(h.processor.currentTuning().openNotes, openG);
    EXPECT_EQ(gestures.begins, 6);
    EXPECT_EQ(gestures.ends, 6);
    EXPECT_GE(gestures.changes, 5) << "the D string already sat at 50";
}
