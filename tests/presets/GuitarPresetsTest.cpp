/*
 * Exercises the store of user presets from end to end: naming, saving, loading, listing, and
 * carrying the current preset inside the host's saved state. The fixture gives each test a
 * temporary folder and a processor whose store works there; tests either save through the store or
 * write file bytes directly to reach cases that saving would refuse. Two rules run through the
 * tests: a failed operation leaves the files, the parameter values and the current preset as they
 * were, and each refusal gives an exact message. The modified mark comes from comparing values
 * with a remembered baseline, which is why many tests change ampGain around a save or load.
 */
#include "common/SafeFileWrite.h"
#include "core/CorvelProcessor.h"
#include "presets/PresetFolderLock.h"
#include "support/SmallFilesystem.h"
#include "support/StateBlocks.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>

#if JUCE_LINUX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace rasmet;
using rasmet::test::removeFolderLockFile;
using rasmet::test::stateCapture;
using rasmet::test::stateFixture;
using rasmet::test::TemporaryFolder;

namespace
{
// The member order matters, as each one is built from those above it: the folder needs the
// temporary root, the processor needs the folder, and the store is a reference into the processor.
// The preset folder itself is not created here, because one test checks that refused saves do not
// create it.
struct PresetStore : ::testing::Test
{
    TemporaryFolder temp;
    juce::File folder = temp.child("Presets");
    CorvelProcessor processor{folder};
    GuitarPresets& presets = processor.userPresets();

    // The lock is found by processor name and folder, so its file is removed once per folder. The
    // second path is the one under a plain file that
    // SavingRefusesBadNamesFactoryNamesAndForeignStates uses. The body runs before the members are
    // destroyed, so processor and folder are still usable.
    ~PresetStore() override
    {
        removeFolderLockFile(processor.getName(), folder);
        removeFolderLockFile(processor.getName(), temp.child("file").getChildFile("Presets"));
    }

    // Takes the state at the moment of the call, so a parameter must be set before it. Without
    // `overwrite` an existing name is refused.
    juce::Result save(const juce::String& name, bool overwrite = false)
    {
        return presets.savePreset(name, presets.currentStateForSaving(), overwrite);
    }

    // Puts bytes into the folder without going through the store, so there is no check, lock or
    // envelope. An existing file of that name is replaced, which lets the tables below reuse one
    // file name.
    juce::File write(const juce::String& fileName, const juce::MemoryBlock& bytes)
    {
        folder.createDirectory();
        auto file = folder.getChildFile(fileName);
        file.replaceWithData(bytes.getData(), bytes.getSize());
        return file;
    }
    juce::File write(const juce::String& fileName, const std::string& text)
    {
        // Passes the length along instead of relying on a terminator, because some cases contain
        // zero bytes.
        return write(fileName, juce::MemoryBlock(text.data(), text.size()));
    }

    // Runs the checking half of a load and drops the state it read, so the processor's values play
    // no part. The name is handed out whatever the result.
    juce::Result read(const juce::File& file, juce::String* name = nullptr)
    {
        juce::String readName;
        juce::ValueTree state;
        auto result = presets.readPresetFile(file, readName, state);
        if (name != nullptr)
            *name = readName;
        return result;
    }
};

// The current state as a tree, changed by `edit`, as the text of a preset file.
std::string presetText(CorvelProcessor& processor, const std::function<void(juce::ValueTree&)>& edit = {},
                       const juce::String& envelopeAttributes = "format=\"1\" name=\"Tone\"")
{
    auto state = processor.userPresets().currentStateForSaving();
    // `edit` gets the tree by reference and may even replace it whole, as the case with another
    // instrument's state does.
    if (edit)
        edit(state);
    // The header is left out because the envelope below writes its own, and an XML declaration is
    // allowed only at the very start of a document.
    const auto body = state.toXmlString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HalvernCorvelStatePreset " + envelopeAttributes +
            ">" + body + "</HalvernCorvelStatePreset>\n")
        .toStdString();
}

std::string repeatedText(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

void setValue(juce::ValueTree& state, const char* id, const juce::var& value)
{
    // The child returned by the search is a handle to the same node, so setting its property
    // changes the tree passed in. The value is a var so that a test can also store text such as
    // \"12dB\" where a number belongs.
    state.getChildWithProperty("id", id).setProperty("value", value, nullptr);
}

void removeParameter(juce::ValueTree& state, const char* id)
{
    state.removeChild(state.getChildWithProperty("id", id), nullptr);
}
} // namespace

TEST(PresetNames, FollowTheFileNameRules)
{
    // Device names are refused in any letter case and also when an extension follows, as in
    // \"aux.txt\".
    for (const auto* refused :
         {"", " lead", "lead ", "lead.", "a/b", "a\\b", "a:b", "a*", "a?", "a|b", "a\"b", "<a>", "CON",
          "con.hcorvel", "LPT1", "com9", "Nul", "aux.txt", "tab\there"})
        EXPECT_FALSE(GuitarPresets::isValidPresetName(refused)) << refused;
    // The limit is 48 characters: 49 are refused here and 48 are accepted below.
    EXPECT_FALSE(GuitarPresets::isValidPresetName(juce::String::repeatedString("x", 49)));

    // Names that merely resemble a reserved one pass: COM0 and LPT10 fall outside the digits 1 to
    // 9, and CONSOLE only begins like CON.
    for (const auto* accepted : {"COM0", "Lead 1", "LPT10", "CONSOLE", "a.b", "Hammer & Pull"})
        EXPECT_TRUE(GuitarPresets::isValidPresetName(accepted)) << accepted;
    EXPECT_TRUE(GuitarPresets::isValidPresetName(juce::String::repeatedString("x", 48)));
    EXPECT_TRUE(GuitarPresets::isValidPresetName(juce::String::fromUTF8("Cl\xc3\xa9 \xe2\x82\xac")));
}

TEST_F(PresetStore, APresetSavedInOneInstanceLoadsInAnother)
{
    processor.applyFactorySound(3); // a sound index in the state must not reach the file
    processor.setParameterFromEditor("ampGain", 33.0f);
    processor.setParameterFromEditor("quality", 9.0f);
    ASSERT_TRUE(save("Lead 1").wasOk());

    EXPECT_EQ(presets.getCurrentPreset().name, "Lead 1");
    EXPECT_EQ(presets.getCurrentPreset().fileName, "Lead 1.hcorvel");
    // Saving makes the user preset the current one, so the index of factory sound 3 is gone.
    EXPECT_EQ(presets.getCurrentPreset().soundIndex, -1);

    const auto xml = juce::parseXML(folder.getChildFile("Lead 1.hcorvel"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "HalvernCorvelStatePreset");
    EXPECT_EQ(xml->getStringAttribute("format"), "1");
    EXPECT_EQ(xml->getStringAttribute("name"), "Lead 1");
    // Must hold before the loop below, which uses the first child without asking whether it
    // exists.
    ASSERT_EQ(xml->getNumChildElements(), 1);
    // These attributes describe which preset is current and belong to the host's state. In a
    // preset file they would carry one session's choice into another.
    for (const auto* attribute : {"soundPreset", "userPresetName", "userPresetFile", "userPresetBaseline"})
        EXPECT_FALSE(xml->getFirstChildElement()->hasAttribute(attribute)) << attribute;

    // A second processor over the same folder plays the part of another instance; it knows the
    // preset only through the file.
    CorvelProcessor other{folder};
    std::vector<PresetEntry> list;
    ASSERT_TRUE(other.userPresets().listPresets(list).wasOk());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Lead 1");
    ASSERT_TRUE(other.userPresets().loadPreset(list[0].file).wasOk());
    EXPECT_NEAR(other.getParameterValue("ampGain"), 33.0f, 1e-4f);
    EXPECT_EQ(other.getParameterValue("quality"), 9.0f);
    // Sound 3 put this value in place before the save. It arrives as a plain parameter value,
    // although the sound's index was kept out of the file.
    EXPECT_EQ(other.getParameterValue("ampType"), 2.0f) << "the sound's own amplifier";
    // A successful load asks for a reset; AFailedLoadChangesNothing checks that a refused one does
    // not.
    EXPECT_TRUE(other.resetPending());
    const auto current = other.userPresets().getCurrentPreset();
    EXPECT_EQ(current.name, "Lead 1");
    EXPECT_EQ(current.fileName, "Lead 1.hcorvel");
    EXPECT_EQ(current.soundIndex, -1);
    EXPECT_FALSE(current.modified);
}

// The mark is worked out by comparison and not latched by an edit, so putting the old value back
// clears it again.
TEST_F(PresetStore, ModifiedFollowsTheValuesAgainstThePresetAsLoaded)
{
    processor.setParameterFromEditor("ampGain", 20.0f);
    // Skewed wide ranges lose a little in the host's normalised form; that is no edit.
    processor.setParameterFromEditor("delayHigh", 17333.3f);
    processor.setParameterFromEditor("reverbHigh", 19876.5f);
    processor.setParameterFromEditor("compRelease", 987.6f);
    ASSERT_TRUE(save("Edit me").wasOk());
    EXPECT_FALSE(presets.getCurrentPreset().modified);
    ASSERT_TRUE(presets.loadPreset(folder.getChildFile("Edit me.hcorvel")).wasOk());
    EXPECT_FALSE(presets.getCurrentPreset().modified);

    // A step of 0.01 has to count as an edit, while the small loss from the host's normalised
    // form, tested above, must not. The comparison needs a tolerance between the two.
    processor.setParameterFromEditor("ampGain", 20.01f);
    EXPECT_TRUE(presets.getCurrentPreset().modified);
    processor.setParameterFromEditor("ampGain", 20.0f);
    EXPECT_FALSE(presets.getCurrentPreset().modified);

    // The root counts towards the mark too, although a factory sound leaves it to the player.
    processor.setParameterFromEditor("root", 4.0f);
    EXPECT_TRUE(presets.getCurrentPreset().modified);
    // Selecting a factory sound drops the user preset's name and baseline. The root is still
    // edited, but with nothing to compare against the mark stays off.
    presets.selectFactorySound(5);
    const auto factory = presets.getCurrentPreset();
    EXPECT_EQ(factory.soundIndex, 5);
    EXPECT_TRUE(factory.name.isEmpty());
    EXPECT_FALSE(factory.modified) << "factory sounds keep no baseline";
}

TEST_F(PresetStore, TheCurrentPresetTravelsInTheHostState)
{
    processor.setParameterFromEditor("ampGain", 20.0f);
    ASSERT_TRUE(save("Session").wasOk());
    processor.setParameterFromEditor("ampGain", 25.0f); // edited after saving
    juce::MemoryBlock hostState;
    processor.getStateInformation(hostState);

    CorvelProcessor reopened{folder};
    reopened.setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
    auto current = reopened.userPresets().getCurrentPreset();
    EXPECT_EQ(current.name, "Session");
    EXPECT_EQ(current.fileName, "Session.hcorvel");
    EXPECT_TRUE(current.modified) << "the baseline came along, so the edit still shows";
    // The baseline holds the 20 that was saved and not the 25 in the host state, so going back to
    // 20 clears the mark in the reopened processor as well.
    reopened.setParameterFromEditor("ampGain", 20.0f);
    EXPECT_FALSE(reopened.userPresets().getCurrentPreset().modified);

    // A factory sound takes the user preset's place in the host state, and restoring it must also
    // clear the name \"Session\" that the reopened processor still holds.
    processor.applyFactorySound(7);
    processor.getStateInformation(hostState);
    reopened.setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
    current = reopened.userPresets().getCurrentPreset();
    EXPECT_EQ(current.soundIndex, 7);
    EXPECT_TRUE(current.name.isEmpty());
}

TEST_F(PresetStore, ANameDifferingOnlyInLetterCaseReplacesTheExistingFile)
{
    processor.setParameterFromEditor("ampGain", 10.0f);
    ASSERT_TRUE(save("My Tone").wasOk());
    processor.setParameterFromEditor("ampGain", 30.0f);

    // The search for an existing preset ignores letter case. On a disk that tells the cases apart,
    // a plain check for the file would miss \"My Tone\" and leave two presets side by side.
    EXPECT_EQ(save("my tone").getErrorMessage(), "A preset with this name already exists.");
    ASSERT_TRUE(save("my tone", true).wasOk());

    const auto files = folder.findChildFiles(juce::File::findFiles, false);
    ASSERT_EQ(files.size(), 1);
    // The overwrite goes to the file already there, so the file keeps its old spelling while the
    // name stored inside takes the new one. File name and preset name may therefore differ in
    // case.
    EXPECT_EQ(files[0].getFileName(), "My Tone.hcorvel");
    EXPECT_EQ(presets.getCurrentPreset().fileName, "My Tone.hcorvel");
    EXPECT_EQ(presets.getCurrentPreset().name, "my tone");
    juce::String name;
    ASSERT_TRUE(read(files[0], &name).wasOk());
    EXPECT_EQ(name, "my tone");
}

TEST_F(PresetStore, AFailedOverwriteLeavesTheOldFileAndTheCurrentPreset)
{
    ASSERT_TRUE(save("Keep").wasOk());
    const auto file = folder.getChildFile("Keep.hcorvel");
    const auto before = file.loadFileAsString();

    auto huge = presets.currentStateForSaving();
    // 300,000 characters in one attribute are already more than the 262,144 bytes allowed,
    // whatever the rest of the state takes.
    huge.setProperty("note", juce::String::repeatedString("x", 300000), nullptr);
    EXPECT_EQ(presets.savePreset("Keep", huge, true).getErrorMessage(), "Preset exceeds 256 KiB.");
    EXPECT_EQ(file.loadFileAsString(), before);
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1) << "no temporary file left";

    // A target that cannot be replaced.
    folder.getChildFile("Stuck.hcorvel").createDirectory();
    // A folder with something in it cannot be replaced by a file. Passing `overwrite` gets the
    // save past the check for an existing name and on to the replacing step.
    folder.getChildFile("Stuck.hcorvel").getChildFile("inside").create();
    EXPECT_EQ(save("Stuck", true).getErrorMessage(), "Cannot replace the preset file.");
    EXPECT_EQ(presets.getCurrentPreset().name, "Keep");
}

// A disk that fills or fails at any step of the write: the old preset stays byte for byte, the
// store says the save failed and keeps its current preset.
TEST_F(PresetStore, AWriteThatFailsAtAnyStepKeepsTheOldPresetByteForByte)
{
    ASSERT_TRUE(save("Keep").wasOk());
    const auto file = folder.getChildFile("Keep.hcorvel");
    juce::MemoryBlock before;
    ASSERT_TRUE(file.loadFileAsData(before));
    // Makes the new content differ from the old, so a partial or completed write would show in the
    // byte comparison and a baseline taken over too early would clear the mark.
    processor.setParameterFromEditor("ampGain", 30.0f);

    const auto full = "Cannot write " + file.getFullPathName() + ": the disk is full.";
    // The message depends on the step. A failed open or replace has its own fixed text even when
    // the disk is full; flush, sync and close name the file and the cause.
    const std::pair<WriteStep, juce::String> cases[] = {
        {WriteStep::open, "Cannot write the preset."},
        {WriteStep::flush, full},
        {WriteStep::sync, full},
        {WriteStep::close, full},
        {WriteStep::replace, "Cannot replace the preset file."},
    };
    for (const auto& [step, message] : cases)
    {
        // Set again for each case, so the save below meets exactly one failing step.
        injectWriteFault(step, filesystem::FileError::diskFull);
        EXPECT_EQ(save("Keep", true).getErrorMessage(), message);
        juce::MemoryBlock after;
        ASSERT_TRUE(file.loadFileAsData(after));
        EXPECT_TRUE(after == before) << message;
        EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false, "*").size(), 1) << "no temporary left";
        // A failed save must not take the new values as its baseline, or the player would believe
        // the edit was stored.
        EXPECT_TRUE(presets.getCurrentPreset().modified) << "the edit is still unsaved";
    }
    // The fault is switched off before the second part, where the error has to come from the disk
    // itself.
    injectWriteFault(WriteStep::none, filesystem::FileError::none);

    // A real disk with room for only a part of the preset.
    test::SmallFilesystem disk(temp.child("small"), "size=128k");
    // Skipping ends the test here, but the injected faults above have been checked by then.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk case is not checked";
    const auto smallFolder = disk.root().getChildFile("Presets");
    CorvelProcessor onSmallDisk{smallFolder};
    auto& store = onSmallDisk.userPresets();
    ASSERT_TRUE(store.savePreset("Keep", store.currentStateForSaving(), false).wasOk());
    const auto smallFile = smallFolder.getChildFile("Keep.hcorvel");
    // The old preset has to be larger than the 4,096 bytes left free below; otherwise a second
    // copy of about that size might fit and the save would succeed.
    ASSERT_GT(smallFile.getSize(), 4096);
    juce::MemoryBlock smallBefore;
    ASSERT_TRUE(smallFile.loadFileAsData(smallBefore));
    ASSERT_TRUE(disk.fillLeaving(4096));
    onSmallDisk.setParameterFromEditor("ampGain", 30.0f);
    EXPECT_EQ(store.savePreset("Keep", store.currentStateForSaving(), true).getErrorMessage(),
              "Cannot write " + smallFile.getFullPathName() + ": the disk is full.");
    juce::MemoryBlock smallAfter;
    ASSERT_TRUE(smallFile.loadFileAsData(smallAfter));
    EXPECT_TRUE(smallAfter == smallBefore);
    EXPECT_EQ(smallFolder.findChildFiles(juce::File::findFiles, false, "*").size(), 1);
    // The fixture's destructor does not know this folder, so its lock file is removed here.
    removeFolderLockFile(onSmallDisk.getName(), smallFolder);
}

TEST_F(PresetStore, APresetWithAByteOrderMarkLoads)
{
    ASSERT_TRUE(save("Marked").wasOk());
    juce::MemoryBlock bytes("\xEF\xBB\xBF", 3);
    juce::MemoryBlock saved;
    ASSERT_TRUE(folder.getChildFile("Marked.hcorvel").loadFileAsData(saved));
    bytes.append(saved.getData(), saved.getSize());
    juce::String name;
    // The three mark bytes stand before the XML header and must be passed over. The name comes
    // from the envelope, \"Marked\", and not from the file name \"With mark\".
    EXPECT_TRUE(read(write("With mark.hcorvel", bytes), &name).wasOk());
    EXPECT_EQ(name, "Marked");
}

TEST_F(PresetStore, SavingRefusesBadNamesFactoryNamesAndForeignStates)
{
    // The literal is split after \\x93 because a hex escape takes in every hex digit that follows,
    // and the 48 would become part of it.
    const auto nameRule = juce::String::fromUTF8("Use 1\xe2\x80\x93"
                                                 "48 characters without path characters or reserved names.");
    EXPECT_EQ(save("a/b").getErrorMessage(), nameRule);
    // The comparison with the factory names ignores letter case too.
    EXPECT_EQ(save("archtop CLEAN").getErrorMessage(), "Choose a name different from the factory sounds.");

    juce::ValueTree foreign("OtherState");
    EXPECT_EQ(presets.savePreset("Mine", foreign, false).getErrorMessage(),
              "This preset belongs to another instrument.");
    // A state is checked when it is saved as well as when it is read, so a file that could not be
    // loaded again is not written.
    auto partial = presets.currentStateForSaving();
    removeParameter(partial, "capo");
    EXPECT_EQ(presets.savePreset("Mine", partial, false).getErrorMessage(), "Missing parameter: capo");
    EXPECT_FALSE(folder.exists()) << "the folder is made only when a preset is written";

    // A plain file stands where the parent folder would have to be, so creating the preset folder
    // below it must fail.
    const auto blocker = temp.child("file");
    blocker.create();
    CorvelProcessor misplaced{blocker.getChildFile("Presets")};
    EXPECT_EQ(misplaced.userPresets()
                  .savePreset("Mine", misplaced.userPresets().currentStateForSaving(), false)
                  .getErrorMessage(),
              "The preset folder could not be created.");
}

TEST_F(PresetStore, SavingWaitsForTheFolderLockAndGivesUp)
{
    // Built from the same name and folder as the store's own lock, so the two stand for the same
    // thing. Holding it here plays another instance in the middle of a save.
    PresetFolderLock held(processor.getName(), folder);
    ASSERT_TRUE(held.enter());
    EXPECT_EQ(save("Blocked").getErrorMessage(), "Another instance is saving presets. Try again.");
    held.exit();
    // This save does not overwrite, so its success also shows that the blocked attempt left no
    // file behind.
    EXPECT_TRUE(save("Blocked").wasOk());
}

TEST_F(PresetStore, ReadingChecksSizeEnvelopeEncodingAndEveryValue)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const auto text = [this](const std::function<void(juce::ValueTree&)>& edit)
    { return presetText(processor, edit); };
    const auto envelope = [this](const char* attributes) { return presetText(processor, {}, attributes); };
    auto twoChildren = presetText(processor);
    // Inserted just before the closing tag, which makes a second element beside the state.
    twoChildren.insert(twoChildren.find("</HalvernCorvelStatePreset>"), "<Extra/>");
    const std::string good = presetText(processor);
    auto withByte = [&good](const std::string& bytes)
    {
        auto s = good;
        // The 11 characters replaced are the whole of name=\"Tone\", quotes included. The bytes
        // land inside an otherwise good preset, so the encoding is the one thing wrong with it.
        return s.replace(s.find("name=\"Tone\""), 11, "name=\"T" + bytes + "\"");
    };

    // The rows go from the outside in: size, host capture, text encoding, XML, envelope, name,
    // then the state's type, version and parameters. Each file is meant to pass the checks before
    // its own, so the expected message shows which check refused it. A change in the order of the
    // checks can therefore change messages here even if the same files are refused.
    const std::vector<Case> cases{
        {"seven bytes", "<a></a>", "Cannot read the preset file, or it exceeds 256 KiB."},
        {"capture of length 0", std::string("VC2!\0\0\0\0<x/>", 12), "Invalid state capture."},
        {"capture longer than the file", std::string("VC2!\xff\0\0\0<x/>", 12), "Invalid state capture."},
        {"lone continuation byte", withByte("\x80"), "Invalid preset encoding."},
        {"overlong two bytes", withByte("\xc1\xbf"), "Invalid preset encoding."},
        {"overlong three bytes", withByte("\xe0\x9f\xbf"), "Invalid preset encoding."},
        {"surrogate", withByte("\xed\xa0\x80"), "Invalid preset encoding."},
        {"above U+10FFFF", withByte("\xf4\x90\x80\x80"), "Invalid preset encoding."},
        {"bad continuation", withByte("\xc3\x28"), "Invalid preset encoding."},
        {"truncated at the end", good + "\xe2\x82", "Invalid preset encoding."},
        {"document type", "<?xml version=\"1.0\"?><!DOCTYPE x><HalvernCorvelState/>",
         "Unsupported preset document."},
        {"entity", "<HalvernCorvelState a=\"<!ENTITY\"/>", "Unsupported preset document."},
        {"cut off in the start tag", "<HalvernCorvelStatePreset format=\"1\"", "Invalid preset file."},
        {"unclosed element", "<HalvernCorvelStatePreset format=\"1\"><HalvernCorvelState>",
         "Invalid preset file."},
        {"not XML at all", "just some words", "Invalid preset file."},
        {"repeated attribute", envelope("format=\"1\" name=\"Tone\" name=\"Other\""), "Invalid preset file."},
        {"foreign root", "<OtherSynth format=\"1\"/>", "Unsupported preset for Halvern Corvel."},
        {"format 2", envelope("format=\"2\" name=\"Tone\""), "Unsupported preset for Halvern Corvel."},
        {"format 1.0", envelope("format=\"1.0\" name=\"Tone\""), "Unsupported preset for Halvern Corvel."},
        {"two children", twoChildren, "Unsupported preset for Halvern Corvel."},
        {"bad name", envelope("format=\"1\" name=\"a/b\""), "Invalid preset name."},
        {"another instrument", text([](auto& s) { s = juce::ValueTree("Other"); }),
         "This preset belongs to another instrument."},
        {"schema 10", text([](auto& s) { s.setProperty("schema", 10, nullptr); }),
         "Unsupported instrument state version."},
        {"schema 0", text([](auto& s) { s.setProperty("schema", 0, nullptr); }),
         "Unsupported instrument state version."},
        {"schema 8.0", text([](auto& s) { s.setProperty("schema", "8.0", nullptr); }),
         "Unsupported instrument state version."},
        {"schema absent in an envelope", text([](auto& s) { s.removeProperty("schema", nullptr); }),
         "Unsupported instrument state version."},
        {"unknown id",
         text([](auto& s)
              { s.appendChild(juce::ValueTree("PARAM").setProperty("id", "nope", nullptr), nullptr); }),
         "Unknown or duplicate parameter: nope"},
        {"duplicate id",
         text([](auto& s) { s.appendChild(s.getChildWithProperty("id", "ampGain").createCopy(), nullptr); }),
         "Unknown or duplicate parameter: ampGain"},
        {"foreign child", text([](auto& s) { s.appendChild(juce::ValueTree("EXTRA"), nullptr); }),
         "Unknown or duplicate parameter: "},
        {"half a chord quality", text([](auto& s) { setValue(s, "quality", 0.5); }),
         "Invalid parameter value: quality"},
        {"above the range", text([](auto& s) { setValue(s, "ampGain", 42.01); }),
         "Invalid parameter value: ampGain"},
        {"not a number", text([](auto& s) { setValue(s, "ampGain", "loud"); }),
         "Invalid parameter value: ampGain"},
        {"trailing characters", text([](auto& s) { setValue(s, "ampGain", "12dB"); }),
         "Invalid parameter value: ampGain"},
        {"not finite", text([](auto& s) { setValue(s, "ampGain", "nan"); }),
         "Invalid parameter value: ampGain"},
        {"no value in an envelope",
         text([](auto& s) { s.getChildWithProperty("id", "ampGain").removeProperty("value", nullptr); }),
         "Invalid parameter value: ampGain"},
        {"missing parameter", text([](auto& s) { removeParameter(s, "capo"); }), "Missing parameter: capo"},
        {"missing in a version that had it",
         text(
             [](auto& s)
             {
                 // Parameters were added over the versions, so what may be absent depends on the
                 // schema number. Version 7 already had this one, so leaving it out is an error
                 // and not a sign of an older file.
                 s.setProperty("schema", 7, nullptr);
                 removeParameter(s, "archtopGestureKeys");
             }),
         "Missing parameter: archtopGestureKeys"},
        {"switch value 0.5", text([](auto& s) { setValue(s, "ring", 0.5); }),
         "Invalid parameter value: ring"},
    };

    for (const auto& c : cases)
        EXPECT_EQ(read(write("case.hcorvel", c.bytes)).getErrorMessage(), c.message) << c.what;

    // Characters of two, three and four bytes. The last one lies directly below the refused F4 90
    // 80 80, so both sides of the upper limit are covered.
    for (const auto* accepted :
         {"\xc3\xa9", "\xe2\x82\xac", "\xef\xbf\xbd", "\xf0\x9d\x84\x9e", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(read(write("case.hcorvel", withByte(accepted))).wasOk()) << accepted;
    // An absent file gives the same message as one that is too large.
    EXPECT_EQ(read(folder.getChildFile("absent.hcorvel")).getErrorMessage(),
              "Cannot read the preset file, or it exceeds 256 KiB.");
    EXPECT_TRUE(
        read(write("case.hcorvel", text([](auto& s) { setValue(s, "ampGain", " 12.00004 "); }))).wasOk())
        << "values are trimmed and may sit within 0.0001 of the grid";
}

TEST_F(PresetStore, AFileOfExactly256KiBIsReadAndOneByteMoreIsNot)
{
    const auto base = presetText(processor);
    const auto padded = [&](size_t size)
    {
        auto s = base;
        const std::string attribute = " pad=\"\"";
        // The first match is in the envelope's start tag, as the envelope comes before the state.
        // The padding is therefore an extra attribute there, which reading has to tolerate.
        const auto at = s.find(" format=");
        // The empty attribute takes 7 bytes and the filler makes up the rest. With a base of
        // 40,000 bytes, for example, 262,144 needs 222,137 letters, since 40,000 + 7 + 222,137 =
        // 262,144.
        s.insert(at, " pad=\"" + std::string(size - base.size() - attribute.size(), 'x') + "\"");
        EXPECT_EQ(s.size(), size);
        return s;
    };
    EXPECT_TRUE(read(write("big.hcorvel", padded(262144))).wasOk());
    EXPECT_EQ(read(write("big.hcorvel", padded(262145))).getErrorMessage(),
              "Cannot read the preset file, or it exceeds 256 KiB.");
}

TEST_F(PresetStore, AHostCaptureOrABareStateLoadsUnderItsFileName)
{
    processor.setParameterFromEditor("ampGain", 27.0f);
    juce::MemoryBlock capture;
    processor.getStateInformation(capture);
    // Moved away from the captured 27 so that finding 27 after the load proves the file was
    // applied.
    processor.setParameterFromEditor("ampGain", 5.0f);

    const auto file = write("Host Capture.hcorvel", capture);
    juce::String name;
    ASSERT_TRUE(read(file, &name).wasOk());
    // A capture has no envelope and so no name of its own; the file name without its extension is
    // used.
    EXPECT_EQ(name, "Host Capture");
    ASSERT_TRUE(presets.loadPreset(file).wasOk());
    EXPECT_NEAR(processor.getParameterValue("ampGain"), 27.0f, 1e-4f);
    EXPECT_EQ(presets.getCurrentPreset().name, "Host Capture");

    // A version-1 document as a bare file: no schema, no smooth chord changes, nothing after index 95.
    processor.setParameterFromEditor("legato", 1.0f);
    const auto old = write("Old Song.hcorvel", stateFixture("schema1-no-legato.xml").toStdString());
    ASSERT_TRUE(presets.loadPreset(old).wasOk());
    EXPECT_EQ(presets.getCurrentPreset().name, "Old Song");
    EXPECT_EQ(processor.getParameterValue("legato"), 0.0f);
    EXPECT_EQ(processor.getParameterValue("pedalDrive"), 45.0f);
    EXPECT_NEAR(processor.getParameterValue("ampGain"), 30.5f, 1e-4f);
    EXPECT_TRUE(processor.legacyDynamics());

    // A bare file may leave out values; an envelope may not (see the table above).
    const auto sparse = stateFixture("schema8-no-dynamics-flag.xml")
                            .replace("<PARAM id=\"capo\" value=\"3\"/>", "<PARAM id=\"capo\"/>");
    ASSERT_TRUE(read(write("Sparse.hcorvel", sparse.toStdString())).wasOk());
}

TEST_F(PresetStore, APresetFromOutsideTheFolderHasNoFileName)
{
    // The file sits beside the preset folder and not in it. The store can show the name from the
    // envelope but has no file of its own to remember.
    const auto outside = temp.child("Elsewhere.hcorvel");
    outside.replaceWithText(presetText(processor, {}, "format=\"1\" name=\"Far Away\""));
    ASSERT_TRUE(presets.loadPreset(outside).wasOk());
    EXPECT_EQ(presets.getCurrentPreset().name, "Far Away");
    EXPECT_TRUE(presets.getCurrentPreset().fileName.isEmpty());
}

TEST_F(PresetStore, AFailedLoadChangesNothing)
{
    processor.setParameterFromEditor("ampGain", 17.0f);
    presets.selectFactorySound(2);
    // 99 is above the range of ampGain, which already ends below 42.01. The other values are good,
    // so a loader that applied them while still checking would be caught part of the way through.
    const auto bad = write("Bad.hcorvel", presetText(processor, [](auto& s) { setValue(s, "ampGain", 99); }));
    EXPECT_FALSE(presets.loadPreset(bad).wasOk());
    EXPECT_NEAR(processor.getParameterValue("ampGain"), 17.0f, 1e-4f);
    EXPECT_EQ(presets.getCurrentPreset().soundIndex, 2);
    EXPECT_FALSE(processor.resetPending());
}

TEST_F(PresetStore, ListingSortsByNameAndCountsUnreadableFiles)
{
    // File names and preset names sort differently on purpose: by file name beta would come
    // second, by preset name it comes last. \"Alpha\" and \"ALPHA\" count as equal when case is
    // ignored, and the test expects a.hcorvel before c.hcorvel.
    write("b.hcorvel", presetText(processor, {}, "format=\"1\" name=\"beta\""));
    write("a.hcorvel", presetText(processor, {}, "format=\"1\" name=\"Alpha\""));
    write("c.hcorvel", presetText(processor, {}, "format=\"1\" name=\"ALPHA\""));
    write("broken.hcorvel", std::string("<not a preset"));
    write("ignored.txt", std::string("<not a preset"));
    folder.getChildFile("sub").createDirectory();
    folder.getChildFile("sub").getChildFile("deep.hcorvel").replaceWithText(presetText(processor));

    std::vector<PresetEntry> list;
    // The result reports the one unreadable file, yet the list still holds the readable ones, so a
    // caller should not discard it on this message. The .txt file and the file in the subfolder
    // are neither listed nor counted.
    EXPECT_EQ(presets.listPresets(list).getErrorMessage(), "1 unreadable preset file(s).");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].file.getFileName(), "a.hcorvel");
    EXPECT_EQ(list[1].file.getFileName(), "c.hcorvel");
    EXPECT_EQ(list[2].name, "beta");

    folder.deleteRecursively();
    EXPECT_TRUE(presets.listPresets(list).wasOk()) << "a folder not made yet is an empty list";
    EXPECT_TRUE(list.empty());
    // Creates a plain file at the folder's path. Something that exists but cannot be listed is an
    // error, unlike a path where nothing exists yet.
    folder.create();
    EXPECT_EQ(presets.listPresets(list).getErrorMessage(), "The preset folder cannot be opened.");
}

// Files built to hang or crash the framework's parser: each is refused with its message, by a read,
// by the folder listing and by a load, and changes nothing.
TEST_F(PresetStore, HostileFilesAreRefusedQuicklyAndChangeNothing)
{
    const auto processingInstruction =
        juce::File(CORVEL_SOURCE_DIR)
            .getChildFile("tests/fixtures/hostile/processing-instruction.hcorvel")
            .loadFileAsString()
            .toStdString();
    // Loading a file that is absent gives an empty string, and an empty case would be refused
    // without ever testing the parser.
    ASSERT_FALSE(processingInstruction.empty());
    // 30,000 nested elements: about 90 KB, far below the size limit.
    auto deep = presetText(processor);
    // Each level takes 7 bytes for its two tags, 210,000 in all. The whole file has to stay under
    // 262,144 bytes, or the size check would answer instead of the one for nesting.
    deep.insert(deep.find("<PARAM"), repeatedText("<N>", 30000) + repeatedText("</N>", 30000));
    auto strayInstruction = presetText(processor);
    strayInstruction.insert(strayInstruction.find("<PARAM"), "<?pi?>");

    struct Case
    {
        const char* name;
        std::string text;
        const char* message;
    };
    // The last row differs in its message: a line break is a real character, so the document
    // itself is valid and the name rules refuse it. The other coded characters make the file
    // invalid before the name is judged.
    const std::vector<Case> cases{
        {"a processing instruction before text", processingInstruction, "Invalid preset file."},
        {"a stray processing instruction", strayInstruction, "Invalid preset file."},
        {"30,000 nested elements", deep, "Invalid preset file."},
        // Entities decode past the name rules: a zero ends the name early, the others are no characters.
        {"a zero in the name", presetText(processor, {}, "format=\"1\" name=\"T&#0;\""),
         "Invalid preset file."},
        {"a surrogate in the name", presetText(processor, {}, "format=\"1\" name=\"&#xD800;\""),
         "Invalid preset file."},
        {"beyond Unicode in the name", presetText(processor, {}, "format=\"1\" name=\"&#xFFFFFFFF;\""),
         "Invalid preset file."},
        {"a decoded line break in the name", presetText(processor, {}, "format=\"1\" name=\"a&#10;b\""),
         "Invalid preset name."},
    };
    processor.setParameterFromEditor("ampGain", 17.0f);
    for (const auto& c : cases)
    {
        // Cleared for each case so that the listing finds exactly one file, the one under test.
        folder.deleteRecursively();
        const auto file = write("Hostile.hcorvel", c.text);
        EXPECT_EQ(read(file).getErrorMessage(), c.message) << c.name;
        std::vector<PresetEntry> list;
        EXPECT_EQ(presets.listPresets(list).getErrorMessage(), "1 unreadable preset file(s).") << c.name;
        EXPECT_FALSE(presets.loadPreset(file).wasOk()) << c.name;
        EXPECT_NEAR(processor.getParameterValue("ampGain"), 17.0f, 1e-4f) << c.name;
        EXPECT_FALSE(processor.resetPending()) << c.name;
    }
}

#if JUCE_LINUX
TEST_F(PresetStore, AFifoInThePresetFolderIsNeverWaitedFor)
{
    folder.createDirectory();
    write("Good.hcorvel", presetText(processor));
    const auto fifo = folder.getChildFile("Pipe.hcorvel");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The store has to notice that this is no ordinary file before it reads, or the
    // test would hang.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ(read(fifo).getErrorMessage(), "Cannot read the preset file, or it exceeds 256 KiB.");
    std::vector<PresetEntry> list;
    EXPECT_EQ(presets.listPresets(list).getErrorMessage(), "1 unreadable preset file(s).");
    EXPECT_EQ(list.size(), 1u);
}
#endif

TEST_F(PresetStore, AHostStateBaselineCountsOnlyAtTheLengthOfItsSchema)
{
    // ampGain is 20 in the document; a baseline that is used remembers 25 for it, so the preset
    // shows as modified. A baseline of the wrong length is ignored and the document's values count.
    struct Case
    {
        int schema;
        int tokens;
        const char* userPresetFile;
        bool modified;
        const char* fileName;
    };
    // In these rows a baseline counts with 120 values for schema 9, 112 for 8, 96 for 1, and
    // either 110 or 120 for 7; 110 values under schema 8 and 5 under schema 9 are ignored. The
    // file name is judged separately: its extension may be in any letter case, while .txt or a
    // reserved name leaves it empty. The fourth row shows both at once, with the file name dropped
    // and the baseline still used.
    const Case cases[]{
        {9, 120, "Mine.hcorvel", true, "Mine.hcorvel"},
        {8, 112, "Mine.hcorvel", true, "Mine.hcorvel"},
        {7, 110, "Mine.HCORVEL", true, "Mine.HCORVEL"},
        {7, 120, "Mine.txt", true, ""},
        {8, 110, "con.hcorvel", false, ""},
        {1, 96, "Mine.hcorvel", true, "Mine.hcorvel"},
        {9, 5, "Mine.hcorvel", false, "Mine.hcorvel"},
    };
    processor.setParameterFromEditor("ampGain", 20.0f);
    for (const auto& c : cases)
    {
        auto state = presets.currentStateForSaving();
        // Changes the number alone; the tree still holds the full set of parameters, so the
        // baseline's length is what the case tests.
        state.setProperty("schema", c.schema, nullptr);
        state.setProperty("userPresetName", "Mine", nullptr);
        state.setProperty("userPresetFile", c.userPresetFile, nullptr);
        juce::StringArray tokens;
        // A baseline is a list of values in the order of parameterIds, without ids. Position 3 is
        // ampGain, and the other positions repeat the processor's values, so this one entry
        // decides the mark.
        for (int i = 0; i < c.tokens; ++i)
            tokens.add(
                i == 3 ? "25.000000000"
                       : juce::String(
                             processor.getParameterValue(parameterIds[static_cast<size_t>(i)].data()), 9));
        state.setProperty("userPresetBaseline", tokens.joinIntoString(","), nullptr);
        juce::MemoryBlock block;
        // Packs the XML the way a host would hand it back, which setStateInformation below
        // expects.
        juce::AudioProcessor::copyXmlToBinary(*state.createXml(), block);

        CorvelProcessor reopened{folder};
        reopened.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        const auto current = reopened.userPresets().getCurrentPreset();
        EXPECT_EQ(current.name, "Mine") << c.schema << "/" << c.tokens;
        EXPECT_EQ(current.fileName, c.fileName) << c.userPresetFile;
        EXPECT_EQ(current.modified, c.modified) << c.schema << "/" << c.tokens;
    }
}

#if JUCE_LINUX
namespace
{
// Makes a folder refuse new files, even for root, for as long as it lives. False when this system
// offers no way to do that.
struct UnwritableFolder
{
    // Root is not held back by permission bits, so for root the folder gets the immutable
    // attribute instead; other users just lose write permission.
    explicit UnwritableFolder(const juce::File& f) : folder(f)
    {
        folder.createDirectory();
        if (geteuid() == 0)
            made = run({"chattr", "+i", folder.getFullPathName()});
        else
            made = folder.setReadOnly(true, false);
        // A command or call that reports success may still have no effect, so the folder is tried
        // out with a real file. The probe is made only if the first step worked.
        made = made && !folder.getChildFile("probe").create().wasOk();
    }
    // Undone whatever `made` says, since the first step may have worked although the probe failed.
    // The object is local to the test and goes before the fixture, so the temporary folder can be
    // removed again.
    ~UnwritableFolder()
    {
        if (geteuid() == 0)
            run({"chattr", "-i", folder.getFullPathName()});
        else
            folder.setReadOnly(false, false);
    }
    static bool run(const juce::StringArray& command)
    {
        juce::ChildProcess process;
        // False if the program cannot be started, does not end within 10 seconds or returns an
        // error code, so a system without chattr leads to a skipped test and not a failed one.
        return process.start(command) && process.waitForProcessToFinish(10000) && process.getExitCode() == 0;
    }

    juce::File folder;
    bool made = false;
};
} // namespace

TEST_F(PresetStore, AFolderThatRefusesNewFilesGivesTheWriteMessage)
{
    const UnwritableFolder unwritable(folder);
    if (!unwritable.made)
        GTEST_SKIP() << "this system cannot make a folder refuse new files";
    // The same message as a fault at the open step, since the new content cannot even be started.
    EXPECT_EQ(save("Locked out").getErrorMessage(), "Cannot write the preset.");
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 0);
}

TEST_F(PresetStore, AFileThatDeliversLessThanItsSizeIsIncomplete)
{
    // Kernel attribute files report a whole page as their size but deliver only their short text.
    const juce::File shortRead("/sys/kernel/mm/transparent_hugepage/enabled");
    // Compares the reported size with the text that arrives. The test is skipped where the file is
    // absent or the two agree, as it could then prove nothing.
    if (!shortRead.existsAsFile() || shortRead.getSize() <= shortRead.loadFileAsString().length())
        GTEST_SKIP() << "no file here delivers less than its size";
    // Without comparing the bytes received with the reported size, the store would go on to parse
    // a partly filled buffer and give a different message.
    EXPECT_EQ(read(shortRead).getErrorMessage(), "Incomplete preset file.");
}
#endif
