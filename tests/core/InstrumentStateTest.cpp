/*
 * Drives whole processors through state blocks: restoring documents of older schemas, saving them
 * again, refusing blocks that do not read, and carrying the rhythm pattern. Fixture text goes
 * through stateCapture to become a binary block, restore hands it to a processor, and the tests
 * read back parameters, pages, flags and the pending reset. Saved blocks take the opposite way
 * through stateDocumentOf, so that the written XML can be inspected directly.
 */
#include "common/InstrumentState.h"
#include "core/CorvelProcessor.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::stateCapture;
using rasmet::test::stateDocumentOf;
using rasmet::test::stateFixture;

namespace
{
void restore(CorvelProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// Values that differ from every fixture and from the defaults, one parameter of every version at
// least, so that a parameter the restore forgot shows up.
void dirty(CorvelProcessor& processor)
{
    processor.setParameterFromEditor("ampGain", 1.0f);
    processor.setParameterFromEditor("legato", 0.0f);
    processor.setParameterFromEditor("guitarModel", 1.0f);        // version 2
    processor.setParameterFromEditor("pedalDrive", 90.0f);        // 3
    processor.setParameterFromEditor("sStyle", 1.0f);             // 4
    processor.setParameterFromEditor("tPickup", 1.0f);            // 5
    processor.setParameterFromEditor("gestureLevel", 20.0f);      // 6
    processor.setParameterFromEditor("archtopGestureKeys", 1.0f); // 7
    processor.setParameterFromEditor("sgLead", 1.0f);             // 8
    processor.setParameterFromEditor("leadArticulation", 2.0f);
    // The flag and the two pages have setters of their own and no parameter id, so a restore has
    // to bring them back separately. With the flag on here, the cases of schema 2 to 8 show that a
    // restore also switches it off.
    processor.setLegacyDynamics(true);
    processor.setFxPage(5);
    processor.setPerformancePage(3);
}
} // namespace

struct OlderDocumentCase
{
    const char* fixture;
    // Counted from 1; the test subtracts 1 to find this version's entry in schemaParameterCounts.
    int schema;
    bool legacyDynamics;
    int fxPage;
    int performancePage;
    float legato;
    // A parameter of the document's own version with a value other than its default, or null.
    const char* ownParameter = nullptr;
    // Read only when ownParameter is set.
    float ownValue = 0.0f;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of
// OlderDocumentCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const OlderDocumentCase& c, std::ostream* os)
{
    *os << c.fixture;
}

class InstrumentStateDocuments : public ::testing::TestWithParam<OlderDocumentCase>
{
};

TEST_P(InstrumentStateDocuments, RestoreTheirValuesAndDefaultsForWhatTheyLack)
{
    const auto& c = GetParam();
    CorvelProcessor processor;
    // Taken while the processor is still fresh; after dirty() the parameters no longer hold their
    // defaults.
    const auto defaults = parameterDefaults(processor.parameterState());
    dirty(processor);
    restore(processor, stateCapture(stateFixture(c.fixture)));

    EXPECT_EQ(processor.legacyDynamics(), c.legacyDynamics);
    EXPECT_EQ(processor.fxPage(), c.fxPage);
    EXPECT_EQ(processor.performancePage(), c.performancePage);
    EXPECT_EQ(processor.getParameterValue("legato"), c.legato);
    // No audio block has run since the restore, so the reset it asked for is still waiting.
    EXPECT_TRUE(processor.resetPending());

    // The document's own values.
    EXPECT_NEAR(processor.getParameterValue("ampGain"), 30.5f, 1e-4f);
    EXPECT_EQ(processor.getParameterValue("capo"), 3.0f);
    EXPECT_EQ(processor.getParameterValue("tuneLowE"), 38.0f);
    EXPECT_EQ(processor.getParameterValue("quality"), 9.0f);
    if (c.ownParameter != nullptr)
    {
        EXPECT_EQ(processor.getParameterValue(c.ownParameter), c.ownValue);
    }

    // Every parameter of later versions at its default, in the processor and in the upgraded
    // document itself (the framework would fill a missing parameter in by itself, a preset would not).
    const auto block = stateCapture(stateFixture(c.fixture));
    // Repeats the upgrade on a bare document, outside the processor, with the defaults passed in
    // by hand.
    auto document = readStateBlock(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_TRUE(document.isValid());
    upgradeStateDocument(document, defaults);
    // Starts at the first parameter the document's version did not have. For schema 3 the count at
    // index 2 is that start, and lower indices are skipped because the document may hold other
    // values there. This works only while new parameters are appended to parameterIds and never
    // inserted.
    for (int i = schemaParameterCounts[static_cast<size_t>(c.schema - 1)]; i < parameterCount; ++i)
    {
        const auto id = juce::String(parameterIds[static_cast<size_t>(i)].data());
        EXPECT_NEAR(processor.getParameterValue(id), defaults[static_cast<size_t>(i)], 1e-4f) << id;
        const auto child = document.getChildWithProperty(stateIds::id, id);
        ASSERT_TRUE(child.isValid()) << id;
        // The document's value is checked against addedParameterValue, the processor's against the
        // plain default, so a parameter added later has to satisfy both.
        EXPECT_NEAR(static_cast<float>(child[stateIds::value]),
                    addedParameterValue(static_cast<Param>(i), defaults), 1e-4f)
            << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, InstrumentStateDocuments,
                         ::testing::Values(
                             // Version 1 wrote no "schema" and predates smooth chord changes.
                             OlderDocumentCase{"schema1-no-legato.xml", 1, true, 0, 0, 0.0f},
                             OlderDocumentCase{"schema2.xml", 2, false, 1, 0, 1.0f, "guitarModel", 0.0f},
                             OlderDocumentCase{"schema3.xml", 3, false, 2, 1, 1.0f, "pedalDrive", 70.0f},
                             OlderDocumentCase{"schema4.xml", 4, false, 3, 2, 1.0f, "sStyle", 0.0f},
                             OlderDocumentCase{"schema5.xml", 5, false, 4, 3, 1.0f, "tPickup", 0.0f},
                             OlderDocumentCase{"schema6.xml", 6, false, 5, 4, 1.0f, "gestureLevel", 80.0f},
                             // fxPage 9 and performancePage -2 are clamped.
                             OlderDocumentCase{"schema7.xml", 7, false, 6, 0, 1.0f, "archtopGestureKeys",
                                               0.0f},
                             OlderDocumentCase{"schema8-no-dynamics-flag.xml", 8, false, 3, 2, 1.0f}),
                         [](const ::testing::TestParamInfo<OlderDocumentCase>& param)
                         {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique within the suite: "schema1-no-legato.xml" becomes
                             // "schema1_no_legato". Two fixtures that differ only after the first
                             // dot would collide.
                             return juce::String(param.param.fixture)
                                 .upToFirstOccurrenceOf(".", false, false)
                                 .replaceCharacter('-', '_')
                                 .toStdString();
                         });

// Starts from the oldest fixture, so that whatever the saved document has beyond schema 1 must
// have been added between restore and save.
TEST(InstrumentState, SavingAfterARestoreWritesTheCurrentSchemaWithEveryParameter)
{
    CorvelProcessor processor;
    restore(processor, stateCapture(stateFixture("schema1-no-legato.xml")));
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    const auto xml = stateDocumentOf(saved);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "HalvernCorvelState");
    EXPECT_EQ(xml->getIntAttribute("schema"), 9);
    EXPECT_TRUE(xml->getBoolAttribute("legacyDynamics"));
    EXPECT_EQ(xml->getNumChildElements(), parameterCount + 1); // and the rhythm pattern
    const auto* pattern = xml->getChildByName("RHYTHM");
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->getStringAttribute("steps"), "D.DU.UDU");
    const auto* legato = xml->getChildByAttribute("id", "legato");
    ASSERT_NE(legato, nullptr);
    EXPECT_EQ(legato->getDoubleAttribute("value"), 0.0);
    // Bytes 4 to 7 hold the text length, lowest byte first. It is the block's size less the eight
    // header bytes and one more, so a block of 1009 bytes states 1000.
    EXPECT_EQ(static_cast<juce::uint32>(saved.getSize() - 9),
              juce::ByteOrder::littleEndianInt(static_cast<const char*>(saved.getData()) + 4));
}

TEST(InstrumentState, AnUnknownParameterSurvivesTheNextSave)
{
    auto text = stateFixture("schema8-no-dynamics-flag.xml");
    // Puts the extra element last inside the root, under an id that the parameter table does not
    // know. The restore has to keep it in the document for the save to write it out again.
    text = text.replace("</HalvernCorvelState>",
                        "<PARAM id=\"fromTheFuture\" value=\"7\"/></HalvernCorvelState>");
    CorvelProcessor processor;
    restore(processor, stateCapture(text));
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    const auto xml = stateDocumentOf(saved);
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(xml->getChildByAttribute("id", "fromTheFuture"), nullptr);
}

TEST(InstrumentState, UnreadableOrForeignDataChangesNothing)
{
    const auto valid = stateFixture("schema7.xml");
    auto truncatedLength = stateCapture(valid);
    // Byte 7 is the highest byte of the little-endian length. With 0x7f there the length is at
    // least 2,130,706,432, still positive as a signed int but far beyond the data.
    static_cast<char*>(truncatedLength.getData())[7] = 0x7f;
    auto zeroLength = stateCapture(valid);
    // Clears the four length bytes alone; the four before them stay valid, so the block gets past
    // a check of those.
    std::memset(static_cast<char*>(zeroLength.getData()) + 4, 0, 4);
    auto badEncoding = stateCapture(valid);
    // 0xC0 occurs nowhere in well-formed UTF-8. Index 60 lies 52 bytes past the eight header
    // bytes, inside the text, so the header itself still reads.
    static_cast<char*>(badEncoding.getData())[60] = static_cast<char>(0xC0);

    // Each entry pairs a label for failure messages with a block to refuse. Several carry an
    // ampGain of 2, and the fixture's own is 30.5, so a block that was accepted after all would
    // move the gain away from the 33 set below.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> blocks{
        {"plain text", juce::MemoryBlock("not a state", 11)},
        {"no header", juce::MemoryBlock(valid.toRawUTF8(), valid.getNumBytesAsUTF8())},
        {"foreign root",
         stateCapture("<OtherSynthState schema=\"8\"><PARAM id=\"ampGain\" value=\"2\"/></OtherSynthState>")},
        {"length beyond the block", truncatedLength},
        {"length zero", zeroLength},
        {"not XML", stateCapture("HalvernCorvelState")},
        {"malformed UTF-8", badEncoding},
        {"entity declarations",
         stateCapture(
             "<?xml version=\"1.0\"?><!DOCTYPE HalvernCorvelState [<!ENTITY g \"20\">]>"
             "<HalvernCorvelState schema=\"8\"><PARAM id=\"ampGain\" value=\"&g;\"/></HalvernCorvelState>")},
        {"empty", juce::MemoryBlock()},
        {"repeated attribute", stateCapture("<HalvernCorvelState schema=\"8\"><PARAM id=\"ampGain\" "
                                            "value=\"2\" value=\"3\"/></HalvernCorvelState>")},
        // The framework's parser loops forever on this one and overflows its stack on the next.
        {"processing instruction before text",
         stateCapture("<HalvernCorvelState schema=\"8\"><?pi?>x<PARAM id=\"ampGain\" value=\"2\"/>"
                      "</HalvernCorvelState>")},
        {"50,000 nested elements",
         stateCapture("<HalvernCorvelState schema=\"8\">" + juce::String::repeatedString("<N>", 50000) +
                      juce::String::repeatedString("</N>", 50000) +
                      "<PARAM id=\"ampGain\" value=\"2\"/></HalvernCorvelState>")},
        {"valid but above the size limit",
         stateCapture(valid.replace("</HalvernCorvelState>",
                                    "<!--" + juce::String::repeatedString(" ", maximumStateBlockBytes) +
                                        "--></HalvernCorvelState>"))},
    };

    for (const auto& [what, block] : blocks)
    {
        // A new processor for each block, so that one wrongly accepted block cannot disturb the
        // checks of the next.
        CorvelProcessor processor;
        processor.setParameterFromEditor("ampGain", 33.0f);
        processor.setFxPage(2);
        processor.setLegacyDynamics(true);
        restore(processor, block);
        EXPECT_NEAR(processor.getParameterValue("ampGain"), 33.0f, 1e-4f) << what;
        EXPECT_EQ(processor.fxPage(), 2) << what;
        EXPECT_TRUE(processor.legacyDynamics()) << what;
        // A refused block must not ask for a reset either, or bad data would still interrupt the
        // sound.
        EXPECT_FALSE(processor.resetPending()) << what;
    }
}

TEST(InstrumentState, TheBlockAfterARestoreConsumesTheReset)
{
    CorvelProcessor processor;
    processor.setPlayConfigDetails(0, 2, 48000.0, 64);
    processor.prepareToPlay(48000.0, 64);
    // Restoring after prepareToPlay leaves processBlock as the only step between the two checks of
    // the flag. The MIDI buffer stays empty, so the reset may not depend on an event arriving.
    restore(processor, stateCapture(stateFixture("schema7.xml")));
    ASSERT_TRUE(processor.resetPending());
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.processBlock(buffer, midi);
    EXPECT_FALSE(processor.resetPending());
}

TEST(InstrumentState, ThePatternTravelsInTheDocumentAndOlderOnesPlayTheDefault)
{
    CorvelProcessor processor;
    restore(processor, stateCapture(stateFixture("schema9-rhythm.xml")));
    auto pattern = processor.rhythmPattern();
    EXPECT_EQ(pattern.name, "Campfire, my way");
    EXPECT_EQ(pattern.style, "Folk");
    EXPECT_EQ(pattern.steps, "D.D.DUDUD.D.>DUdu");
    EXPECT_EQ(pattern.grid, RhythmGrid::sixteenth);
    EXPECT_EQ(pattern.bars, 2);
    EXPECT_NEAR(pattern.swingPercent, 20.0f, 1e-4f);
    EXPECT_EQ(processor.getParameterValue("chordSplit"), 55.0f);

    // Saved and reopened elsewhere, the project plays the same pattern.
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    CorvelProcessor reopened;
    restore(reopened, saved);
    // Compares the pattern as a whole, so a field lost on the way through the saved block shows up
    // even if it is not named above.
    EXPECT_EQ(reopened.rhythmPattern(), pattern);
    const auto xml = stateDocumentOf(saved);
    ASSERT_NE(xml, nullptr);
    // The restored document already had a RHYTHM element. A save that appended its own instead of
    // replacing it would give parameterCount + 2 children.
    EXPECT_EQ(xml->getNumChildElements(), parameterCount + 1) << "one RHYTHM element, however often saved";

    // A document from before the player: the default pattern, the player off.
    restore(reopened, stateCapture(stateFixture("schema8-no-dynamics-flag.xml")));
    EXPECT_EQ(reopened.rhythmPattern().steps, "D.DU.UDU");
    EXPECT_EQ(reopened.getParameterValue("rhythm"), 0.0f);

    // An element that does not read changes the parameters but keeps the pattern.
    for (const char* element : {"<RHYTHM name=\"Bad\" steps=\"DQ\"/>", "<RHYTHM name=\"\" steps=\"D\"/>",
                                "<RHYTHM name=\" Spaced\" steps=\"D\"/>"})
    {
        auto text = stateFixture("schema9-rhythm.xml");
        // Cuts from "<RHYTHM" through the next "/>", both included, and swaps in the bad element.
        // The fixture's element therefore has to stay self-closing, with no "/>" inside an
        // attribute.
        text = text.replace(
            text.fromFirstOccurrenceOf("<RHYTHM", true, false).upToFirstOccurrenceOf("/>", true, false),
            element);
        restore(processor, stateCapture(text));
        // The processor still holds the pattern from the first restore. The bad elements carry the
        // steps "DQ" or "D", so one that was taken, or a fall back to the default, would differ
        // from this text.
        EXPECT_EQ(processor.rhythmPattern().steps, "D.D.DUDUD.D.>DUdu") << element;
    }
}
