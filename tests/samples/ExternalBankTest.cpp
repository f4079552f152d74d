/*
 * Builds the external bank from a fixture folder and checks the two sample sets that come out,
 * then spoils the map or the recordings and checks the message. The helpers find the bank, parse
 * its map.json and reach single regions, so that a case can change one value, write the map back
 * and build again. A refused bank must give a message and no sustain set; an accepted one gives an
 * empty message. Tests that change files work in a FixtureRoot of their own, while the first test
 * only reads the shared one.
 */
#include "samples/ExternalBank.h"

#include "samples/FixtureRoot.h"
#include "tools/support/WavWriter.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::FixtureRoot;

namespace
{

juce::File bridgeOf(const FixtureRoot& root)
{
    return root / "tstyle-gpl/bridge";
}

juce::var mapOf(const juce::File& bank)
{
    return test::parseJson(bank.getChildFile("map.json").loadFileAsString());
}

juce::DynamicObject& regionAt(juce::var& map, int index)
{
    // The reference leads into the map's own objects, so setting a property through it changes the
    // map. The index must exist, since nothing is checked here.
    return *map["regions"].getArray()->getReference(index).getDynamicObject();
}

// Region order of the demo map: notes 40..84, each mute then sustain layers 0..2.
int regionIndex(int note, int layer)
{
    // The mute counts as layer -1: note 50 has its mute at 40 and its sustain layers at 41 to 43.
    // Note 84 with layer 2 gives 179, the last of the 180 regions.
    return (note - 40) * 4 + layer + 1;
}

void writeWav(const juce::File& file, int rate, int bits, int channels = 1)
{
    // 200 frames whatever the channel count, so stereo needs 400 interleaved samples.
    std::vector<float> x(size_t(200 * channels), 0.1f);
    const auto wav = encodeWav(x.data(), 200, channels, rate, bits);
    // A failed ASSERT_TRUE returns from this helper only, and the calling test goes on. The macro
    // also needs the function to return void.
    ASSERT_TRUE(file.replaceWithData(wav.getData(), wav.getSize()));
}

} // namespace

TEST(ExternalBank, BuildsTheSustainAndRecordedMuteSets)
{
    const auto& root = test::sharedFixtureRoot();
    const auto bank = bridgeOf(root);
    const auto result = buildExternalBank(bank);
    ASSERT_EQ(result.message, "");
    ASSERT_NE(result.sustain, nullptr);
    ASSERT_NE(result.mute, nullptr);
    const auto& sustain = *result.sustain;
    const auto& mute = *result.mute;

    EXPECT_EQ(sustain.layerThresholds, (std::array<int, 3>{70, 95, 127}));
    EXPECT_EQ(mute.layerThresholds, (std::array<int, 3>{127, 127, 127}));
    for (const auto* set : {&sustain, &mute})
    {
        EXPECT_TRUE(set->valid);
        EXPECT_FALSE(set->stringMapped);
        EXPECT_EQ(set->sustainTakes, 1);
        EXPECT_EQ(set->releaseTakes, 0);
        EXPECT_FLOAT_EQ(set->gain, 1.0f);
    }
    // Notes 40 to 84 are 45 notes, each with one mute and three sustain layers: 45 * 4 = 180. The
    // sustain set holds the mute recordings too, so the mute set's pointers are good only while
    // those recordings live.
    EXPECT_EQ(sustain.recordingCount, 180);
    EXPECT_EQ(sustain.recordings.size(), 180u);
    EXPECT_EQ(mute.recordingCount, 45);
    EXPECT_TRUE(mute.recordings.empty()) << "the mute set points into the sustain set's recordings";
    EXPECT_EQ(mute.totalBytes, 0);
    juce::int64 bytes = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(bank.getChildFile("notes"), false, "*.wav"))
        bytes += entry.getFileSize();
    // The sustain set accounts for the mute files as well and the mute set reports 0 bytes, so
    // adding the two totals counts no file twice.
    EXPECT_EQ(sustain.totalBytes, bytes);

    auto map = mapOf(bank);
    for (int note = 40; note <= 84; ++note)
    {
        const auto n = size_t(note);
        // The indices are layer, take and note. The map has three layers for four places, so the
        // last place repeats the one before it.
        ASSERT_NE(sustain.sustain[2][0][n].pickup, nullptr);
        EXPECT_EQ(sustain.sustain[3][0][n].pickup, sustain.sustain[2][0][n].pickup)
            << "layer 3 plays layer 2";
        EXPECT_NE(sustain.sustain[0][0][n].pickup, sustain.sustain[1][0][n].pickup);
        // There is one mute recording for each note, and all four layers must point to it.
        for (int layer = 1; layer < 4; ++layer)
            EXPECT_EQ(mute.sustain[size_t(layer)][0][n].pickup, mute.sustain[0][0][n].pickup);
        EXPECT_NE(mute.sustain[0][0][n].pickup, sustain.sustain[0][0][n].pickup);
        EXPECT_EQ(mute.sustain[0][0][n].microphone, nullptr);
    }
    // The notes next to either end of the range stay empty instead of borrowing a neighbour's
    // recording.
    EXPECT_EQ(sustain.sustain[0][0][39].pickup, nullptr);
    EXPECT_EQ(sustain.sustain[0][0][85].pickup, nullptr);

    const auto* r = sustain.sustain[1][0][60].pickup;
    EXPECT_EQ(r->rootNote, 60);
    EXPECT_DOUBLE_EQ(r->tuningRatio, double(regionAt(map, regionIndex(60, 1)).getProperty("tuningRatio")));
    EXPECT_FLOAT_EQ(r->gain, 0.5f);
    // 441 frames are 10 ms at 44.1 kHz, the rate the bank's recordings must have.
    EXPECT_EQ(r->fadeFrames, 441);
    // Loads the same file on its own, to learn which onset the loader finds before the bank has
    // set gain, root and fade.
    Recording fresh;
    ASSERT_TRUE(fresh.loadFromFile(bank.getChildFile("notes/C4_sustain2.wav")));
    EXPECT_EQ(r->startOffset, fresh.startOffset) << "the detected onset stays";
    // Without this, two offsets of 0 would pass the comparison above and prove nothing.
    EXPECT_GT(r->startOffset, 0);
}

TEST(ExternalBank, MapFaultsGiveTheirMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(juce::var&)> edit;
        const char* message; // empty: accepted
    };
    // Makes an edit that sets one property of one region. It captures by value because it runs
    // later, when these parameters are gone.
    auto set = [](int index, const char* key, juce::var value)
    { return [=](juce::var& m) { regionAt(m, index).setProperty(key, value); }; };
    // The limits 0.95 and 1.05 are themselves accepted, while 1.06 is refused. A number given as
    // text is refused even if it reads as a fitting value, as with "1.0" for the ratio.
    const Case cases[] = {
        {"format in another case",
         [](juce::var& m) { m.getDynamicObject()->setProperty("format", "Halvern-Corvel-External-1"); },
         "Invalid external T-style bank metadata."},
        {"24 bits", [](juce::var& m) { m.getDynamicObject()->setProperty("bits", 24); },
         "Invalid external T-style bank metadata."},
        {"takes as text", [](juce::var& m) { m.getDynamicObject()->setProperty("takes", "1"); },
         "Invalid external T-style bank metadata."},
        {"no channels", [](juce::var& m) { m.getDynamicObject()->removeProperty("channels"); },
         "Invalid external T-style bank metadata."},
        {"179 regions", [](juce::var& m) { m["regions"].getArray()->remove(7); },
         "Incomplete external T-style mapping."},
        {"no regions", [](juce::var& m) { m.getDynamicObject()->removeProperty("regions"); },
         "Incomplete external T-style mapping."},
        {"low 40 high 41", set(regionIndex(40, 0), "high", 41), "Invalid T-style region."},
        {"mute on layer 1", set(regionIndex(50, -1), "layer", 1), "Invalid T-style region."},
        {"sustain on layer 3", set(regionIndex(50, 2), "layer", 3), "Invalid T-style region."},
        {"ratio 1.06", set(regionIndex(62, 0), "tuningRatio", 1.06), "Invalid T-style region."},
        {"ratio 1.05", set(regionIndex(62, 0), "tuningRatio", 1.05), ""},
        {"ratio 0.95", set(regionIndex(62, 0), "tuningRatio", 0.95), ""},
        {"ratio as text", set(regionIndex(62, 0), "tuningRatio", "1.0"), "Invalid T-style region."},
        {"take 1", set(regionIndex(70, 1), "take", 1), "Invalid T-style region."},
        {"kind release", set(regionIndex(70, 1), "kind", "release"), "Invalid T-style region."},
        {"unknown recording", set(regionIndex(70, 1), "pickup", "notes/missing.wav"),
         "Invalid T-style region."},
        {"path with a backslash", set(regionIndex(70, 1), "pickup", "notes\\Bb4_sustain2.wav"),
         "Invalid T-style region."},
        {"note 85",
         [](juce::var& m)
         {
             // All three keys move together, so the region still agrees with itself and the fault
             // is its note, one above the highest.
             for (const char* key : {"low", "high", "root"})
                 regionAt(m, regionIndex(84, 0)).setProperty(key, 85);
         },
         "Invalid T-style region."},
        {"two regions for one slot",
         [](juce::var& m)
         {
             // Moves the first sustain layer of note 41 onto note 40, which already has a region
             // for that layer.
             for (const char* key : {"low", "high", "root"})
                 regionAt(m, regionIndex(41, 0)).setProperty(key, 40);
         },
         "Duplicate T-style region."},
    };

    FixtureRoot root({"tstyle-gpl"});
    const auto bank = bridgeOf(root);
    const auto original = bank.getChildFile("map.json").loadFileAsString();
    for (const auto& c : cases)
    {
        // Parsed anew for each case: a copied juce::var shares its objects with the source, so
        // edits would pile up from case to case.
        auto map = test::parseJson(original);
        c.edit(map);
        ASSERT_TRUE(bank.getChildFile("map.json").replaceWithText(test::toJson(map)));
        const auto result = buildExternalBank(bank);
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(result.sustain == nullptr, juce::String(c.message).isNotEmpty()) << c.name;
    }

    // An empty file, JSON that breaks off, and valid JSON whose top level is an array and not an
    // object.
    for (const char* text : {"", "{\"format\": ", "[1, 2]"})
    {
        bank.getChildFile("map.json").replaceWithText(text);
        EXPECT_EQ(buildExternalBank(bank).message, "Invalid external T-style bank metadata.") << text;
    }
    // A map above 4 MiB is not read, even when what it holds is valid.
    ASSERT_TRUE(
        bank.getChildFile("map.json").replaceWithText(original + juce::String::repeatedString(" ", 4 << 20)));
    // The added spaces alone are 4 MiB, so the map's own text takes the file over the limit.
    // Blanks after the end do not change the JSON, which leaves the size as the reason for the
    // refusal.
    EXPECT_EQ(buildExternalBank(bank).message, "Invalid external T-style bank metadata.");
    bank.getChildFile("map.json").deleteFile();
    // A missing map gives the same message as an unreadable one.
    EXPECT_EQ(buildExternalBank(bank).message, "Invalid external T-style bank metadata.");
}

TEST(ExternalBank, OneRecordingServesTwoNotesWithTheLaterRoot)
{
    FixtureRoot root({"tstyle-gpl"});
    const auto bank = bridgeOf(root);
    auto map = mapOf(bank);
    // Region 5, for note 41, now names the recording of region 1, for note 40. The file it used
    // before stays in the folder, so the count of 180 recordings still holds.
    regionAt(map, regionIndex(41, 0))
        .setProperty("pickup", regionAt(map, regionIndex(40, 0)).getProperty("pickup"));
    ASSERT_TRUE(bank.getChildFile("map.json").replaceWithText(test::toJson(map)));
    const auto result = buildExternalBank(bank);
    ASSERT_EQ(result.message, "");
    EXPECT_EQ(result.sustain->sustain[0][0][40].pickup, result.sustain->sustain[0][0][41].pickup);
    // The root is kept in the recording and not per note, so both notes see one value: the region
    // that comes later in the map sets it.
    EXPECT_EQ(result.sustain->sustain[0][0][40].pickup->rootNote, 41);
}

TEST(ExternalBank, RecordingFaultsGiveTheirMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(const juce::File&)> spoil;
        // Empty where the bank must still be accepted.
        const char* message;
    };
    // The surplus files are 44.1 kHz, 16-bit and mono like the rest, so their number or place is
    // what gets tested. The spoiled recordings keep their names, so the count stays at 180 and the
    // format check is reached.
    const Case cases[] = {
        {"a 181st file",
         [](const juce::File& notes) { writeWav(notes.getChildFile("extra.wav"), 44100, 16); },
         "T-style needs all 180 recordings per pickup."},
        {"a missing file", [](const juce::File& notes) { notes.getChildFile("E2_mute.wav").deleteFile(); },
         "T-style needs all 180 recordings per pickup."},
        {"a file in a sub-folder",
         [](const juce::File& notes)
         {
             // A file below the notes folder does not count towards the 180, so this bank still
             // builds.
             notes.getChildFile("old").createDirectory();
             writeWav(notes.getChildFile("old/extra.wav"), 44100, 16);
         },
         ""},
        {"24-bit",
         [](const juce::File& notes) { writeWav(notes.getChildFile("A2_sustain1.wav"), 44100, 24); },
         "Invalid T-style PCM16 source recording."},
        {"48 kHz",
         [](const juce::File& notes) { writeWav(notes.getChildFile("A2_sustain1.wav"), 48000, 16); },
         "Invalid T-style PCM16 source recording."},
        {"stereo",
         [](const juce::File& notes) { writeWav(notes.getChildFile("A2_sustain1.wav"), 44100, 16, 2); },
         "Invalid T-style PCM16 source recording."},
        {"not a WAV",
         [](const juce::File& notes) { notes.getChildFile("A2_sustain1.wav").replaceWithText("hello"); },
         "Invalid T-style PCM16 source recording."},
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case, because the damage to the files is not undone.
        FixtureRoot root({"tstyle-gpl"});
        c.spoil(bridgeOf(root).getChildFile("notes"));
        const auto result = buildExternalBank(bridgeOf(root));
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(result.sustain == nullptr, juce::String(c.message).isNotEmpty()) << c.name;
    }
}
