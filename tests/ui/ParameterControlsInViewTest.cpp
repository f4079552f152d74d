// The view's combos and dials take their choices, ranges and units from their parameters.
#include "ViewFixture.h"
#include "common/ParameterChoices.h"
#include "harmony/NoteNames.h"
#include "ui/ParameterIdText.h"
#include "ui/sections/ParameterCombo.h"

namespace rasmet::test
{
namespace
{
// Lists the texts in display order. Comparing the result therefore checks the order of the choices
// as well as their wording.
juce::StringArray itemsOf(const juce::ComboBox& combo)
{
    juce::StringArray items;
    for (int i = 0; i < combo.getNumItems(); ++i)
        items.add(combo.getItemText(i));
    return items;
}
} // namespace

struct ParameterControlsInView : ViewFixture
{
    // The facade is needed only to reach the parameter. The texts are returned by value, so they
    // outlive it.
    juce::StringArray choices(Param p)
    {
        EditorFacade facade(processor);
        return ParameterCombo::choicesOf(facade.parameter(p));
    }
};

TEST_F(ParameterControlsInView, CombosListTheirParametersChoices)
{
    struct Case
    {
        const char* id;
        Param parameter;
    };
    const Case cases[] = {
        {"midi-mode", Param::midiMode},     {"pattern", Param::pattern},
        {"division", Param::division},      {"amp-model", Param::ampType},
        {"t-style-pickup", Param::tPickup}, {"sg-lead-articulation", Param::leadArticulation},
        {"pedal-model", Param::pedalModel}, {"root", Param::root},
        {"quality", Param::quality},
    };
    // A combo with a missing, extra or reordered choice fails here, and such a combo would set the
    // wrong value.
    for (const auto& c : cases)
        EXPECT_EQ(itemsOf(find<juce::ComboBox>(c.id)), choices(c.parameter)) << c.id;

    EXPECT_EQ(itemsOf(find<juce::ComboBox>("t-style-articulation")),
              choiceTexts(tStyleArticulationShortNames))
        << "the narrow combo's short names, in the parameter's order";
    // The short names stand in for the parameter's choices by position, so there must be exactly
    // one for each.
    ASSERT_EQ(choices(Param::tArticulation).size(), static_cast<int>(tStyleArticulationShortNames.size()));

    // The parameter has "Any bass" at index 0, and only the display order differs. Item IDs, not
    // list positions, must be used to reach a bass value.
    auto bass = choices(Param::bass);
    bass.move(0, -1); // the editor lists "Any bass" last
    EXPECT_EQ(itemsOf(find<juce::ComboBox>("bass")), bass);
}

TEST_F(ParameterControlsInView, StringCombosSpanTheirParametersRanges)
{
    EditorFacade facade(processor);
    for (size_t s = 0; s < guitarStringCount; ++s)
    {
        const auto& range = facade.parameter(stringTuningParams[s]).getNormalisableRange();
        auto& combo = find<juce::ComboBox>(parameterIdText(stringTuningParams[s]));
        // One item per semitone with both ends included: a range from 28 to 52 would give 25
        // items.
        EXPECT_EQ(combo.getNumItems(), juce::roundToInt(range.end - range.start) + 1) << s;
        EXPECT_EQ(combo.getItemText(0), noteNameWithOctave(juce::roundToInt(range.start))) << s;
        // The limits are also available as functions of the string number, and these must agree
        // with the parameter's range.
        EXPECT_EQ(juce::roundToInt(range.start), lowestOpenNote(static_cast<int>(s)));
        EXPECT_EQ(juce::roundToInt(range.end), highestOpenNote(static_cast<int>(s)));
    }
    // One item per fret plus "No capo" for 0.
    EXPECT_EQ(find<juce::ComboBox>("capo").getNumItems(),
              juce::roundToInt(facade.parameter(Param::capo).getNormalisableRange().end) + 1);
}

TEST_F(ParameterControlsInView, DialsWriteTheirUnitsAndReadTypedValuesOneWay)
{
    // Two separate conversions per dial: value must be written as shown, and typed must be read as
    // the number in read.
    struct Case
    {
        const char* id;
        double value;
        const char* shown;
        const char* typed;
        double read;
    };
    // The typed texts vary on purpose: with and without a unit, no space before it, a leading
    // space or a plus sign. "0.1 kHz" must be scaled to 100 Hz, not read as 0.1.
    const Case cases[] = {
        {"strum", 5.0, "5 ms", "120 ms", 120.0},     // the view's dials: whole milliseconds
        {"compAttack", 5.0, "5.0 ms", "12ms", 12.0}, // the effects' and the hosts' rule
        {"ampLevel", -6.0, "-6.0 dB", "-3.5 dB", -3.5}, {"tempo", 133.0, "133 bpm", "90", 90.0},
        {"velocity", 100.0, "100", "64", 64.0},         {"pedalLevel", 2.0, "2.0 dB", "+4 dB", 4.0},
        {"gestureLevel", 50.0, "50 %", " 75 %", 75.0},  {"lowCut", 35.0, "35 Hz", "0.1 kHz", 100.0},
    };
    for (const auto& c : cases)
    {
        auto& dial = find<juce::Slider>(c.id);
        EXPECT_EQ(dial.getTextFromValue(c.value), c.shown) << c.id;
        EXPECT_DOUBLE_EQ(dial.getValueFromText(c.typed), c.read) << c.id;
        // Text without a number returns the dial's present value, so a typing mistake does not
        // send it to zero.
        EXPECT_DOUBLE_EQ(dial.getValueFromText("loud"), dial.getValue()) << c.id << ": no number, no move";
    }
}

} // namespace rasmet::test
