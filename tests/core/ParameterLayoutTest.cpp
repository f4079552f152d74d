/*
 * Pins down what a host sees of the parameters: their order, names, defaults, ranges, choices and
 * texts, and the agreement of the effect table with them. Hosts work with normalised values from 0
 * to 1, so the tests convert to and from real units through each parameter's own range. The
 * fixture builds a new processor for each of its tests, so values set in one do not reach another.
 */
#include "common/EffectParameterTable.h"
#include "common/ParameterIds.h"
#include "core/CorvelProcessor.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
struct ParameterLayoutTest : ::testing::Test
{
    CorvelProcessor processor;

    juce::RangedAudioParameter* parameter(const char* id)
    {
        // Null for an unknown id; the processor keeps ownership of the parameter.
        return processor.parameterState().getParameter(id);
    }
};
} // namespace

TEST_F(ParameterLayoutTest, HostSeesEveryParameterInCreationOrderWithNamesAndDefaults)
{
    const auto& params = processor.getParameters();
    // Fatal on purpose: the loop indexes both lists with the same i.
    ASSERT_EQ(params.size(), static_cast<int>(test::expectedParameters.size()));
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& expected = test::expectedParameters[static_cast<size_t>(i)];
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(ranged->getParameterID(), expected.id) << "index " << i;
        EXPECT_EQ(ranged->getName(100), expected.name) << expected.id;
        // The default is stored normalised and converted back, so the allowed error grows with the
        // value: about 0.0081 for a default of 8000, and 0.0001 near zero.
        EXPECT_NEAR(ranged->convertFrom0to1(ranged->getDefaultValue()), expected.defaultValue,
                    1e-4f + 1e-6f * std::abs(expected.defaultValue))
            << expected.id;
        // Ties the id table to the host's order, so code that uses a position in parameterIds
        // reaches the same parameter as the host does.
        EXPECT_EQ(parameterIds[static_cast<size_t>(i)], expected.id);
        EXPECT_EQ(ranged->getVersionHint(), 1);
    }
    // A fixed position: a parameter inserted anywhere before it would shift this one and fail
    // here.
    EXPECT_EQ(processor.getParameters()[96]->getName(100), "Guitar model");
}

TEST_F(ParameterLayoutTest, SwitchesNeverShowInBetweenValues)
{
    auto* ring = parameter("ring");
    ring->setValueNotifyingHost(0.3f);
    EXPECT_EQ(ring->getValue(), 0.0f);
    EXPECT_EQ(processor.getParameterValue("ring"), 0.0f);
    // The midpoint itself counts as on, while 0.3 above falls back to off.
    ring->setValueNotifyingHost(0.5f);
    EXPECT_EQ(ring->getValue(), 1.0f);
    EXPECT_EQ(processor.getParameterValue("ring"), 1.0f);
}

TEST_F(ParameterLayoutTest, RangesSkewsAndChoices)
{
    EXPECT_NEAR(parameter("strum")->convertFrom0to1(0.5f), 86.06f, 0.01f);
    // The range runs from 20 to 1600 ms with a skew that squares the position: halfway gives 0.5 *
    // 0.5 = 0.25 of 1580, plus 20, which is 415 ms.
    EXPECT_NEAR(parameter("release")->convertFrom0to1(0.5f), 20.0f + 1580.0f * 0.25f, 0.01f);
    EXPECT_EQ(parameter("velocity")->convertFrom0to1(0.0f), 1.0f);

    auto* bass = dynamic_cast<juce::AudioParameterChoice*>(parameter("bass"));
    ASSERT_NE(bass, nullptr);
    // "Any bass" comes before the twelve notes, so a note's index is one above its pitch class: C
    // is 1 and B is 12.
    ASSERT_EQ(bass->choices.size(), 13);
    EXPECT_EQ(bass->choices[0], "Any bass");
    EXPECT_EQ(bass->choices[1], "C");
    EXPECT_EQ(bass->choices[12], "B");

    auto* quality = dynamic_cast<juce::AudioParameterChoice*>(parameter("quality"));
    ASSERT_NE(quality, nullptr);
    ASSERT_EQ(quality->choices.size(), 48);
    EXPECT_EQ(quality->choices[0], "Major");
    EXPECT_EQ(quality->choices[47], "Major seventh add thirteenth");

    auto* grid = dynamic_cast<juce::AudioParameterChoice*>(parameter("rhythmGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->choices.joinIntoString("|"), "1/4|1/8|1/16|1/8 triplet|1/16 triplet");
    auto* change = dynamic_cast<juce::AudioParameterChoice*>(parameter("rhythmChange"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->choices.joinIntoString("|"), "Next step|At once");
    EXPECT_EQ(parameter("rhythmSwing")->getText(parameter("rhythmSwing")->convertTo0to1(33.0f), 64), "33 %");

    auto* tuneLowE = dynamic_cast<juce::AudioParameterInt*>(parameter("tuneLowE"));
    ASSERT_NE(tuneLowE, nullptr);
    // Twelve semitones either way of MIDI note 40, the low E of standard tuning.
    EXPECT_EQ(tuneLowE->getRange().getStart(), 28);
    EXPECT_EQ(tuneLowE->getRange().getEnd(), 52);
}

TEST_F(ParameterLayoutTest, HostsShowValuesWithUnitsAndReadTypedTextBack)
{
    struct Case
    {
        const char* id;
        const char* textAtDefault;
        const char* typed;
        float readBack;
    };
    // The typed texts cover a bare number, a unit with or without a space, and a unit in capitals:
    // "2.5 KHZ" must give 2500. Tone shows a frequency but stores another scale, so "1.2 kHz"
    // reads back as 0. Text without a number leaves pedalLevel at -6, its default.
    const Case cases[] = {
        {"release", "180 ms", "250", 250.0f},
        {"ampGain", "12.0 dB", "20.5 dB", 20.5f},
        {"tone", "8.83 kHz", "1.2 kHz", 0.0f},
        {"microphone", "0 %", "70 %", 70.0f},
        {"tempo", "100 bpm", "96", 96.0f},
        {"compRatio", "6.0:1", "4:1", 4.0f},
        {"reverbDecay", "1.80 s", "2.5 s", 2.5f},
        {"delayHigh", "6.50 kHz", "2.5 KHZ", 2500.0f},
        {"velocity", "100", "64", 64.0f},
        {"ceiling", "-0.7 dB", "-3 dB", -3.0f},
        {"pedalLevel", "-6.0 dB", "nonsense", -6.0f},
        {"strum", "70 ms", "120ms", 120.0f},
    };
    for (const auto& c : cases)
    {
        auto* p = parameter(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->getText(p->getDefaultValue(), 64), c.textAtDefault) << c.id;
        EXPECT_NEAR(p->convertFrom0to1(p->getValueForText(c.typed)), c.readBack, 0.01f)
            << c.id << " " << c.typed;
    }
    // Units never change what automation carries.
    auto* release = parameter("release");
    EXPECT_NEAR(release->convertFrom0to1(0.5f), 20.0f + 1580.0f * 0.25f, 0.01f);
}

TEST(EffectParameterTable, RowsMatchTheirParametersAndSections)
{
    const CorvelProcessor processor;
    for (size_t i = 0; i < effectParameterTable.size(); ++i)
    {
        const auto& row = effectParameterTable[i];
        // The row number has to equal the index, so rows cannot be reordered without renumbering.
        EXPECT_EQ(row.row, static_cast<int>(i));
        EXPECT_EQ(parameterId(row.param), row.id);
        // Reaching the parameter state needs a non-const processor; the test only reads from it.
        auto* p = const_cast<CorvelProcessor&>(processor).parameterState().getParameter(row.id);
        ASSERT_NE(p, nullptr) << row.id;
        EXPECT_FLOAT_EQ(p->getNormalisableRange().start, row.minimum) << row.id;
        EXPECT_FLOAT_EQ(p->getNormalisableRange().end, row.maximum) << row.id;
        EXPECT_FLOAT_EQ(p->getNormalisableRange().skew, row.skew) << row.id;
    }
    EXPECT_STREQ(effectSectionName(6), "Output");
}

TEST(EffectParameterTable, ValueTextsByUnit)
{
    struct Case
    {
        int unit;
        float value;
        const char* text;
    };
    // Precision depends on size as well as unit: in unit 2, 1500 turns into kHz with two decimals,
    // 200 has none and 8.5 has two. Unit 6 maps 0 to 100 onto 1.20 to 19.20 kHz.
    const Case cases[] = {
        {0, 49.6f, "50 %"},    {1, -3.25f, "-3.2 dB"}, {2, 1500.0f, "1.50 kHz"}, {2, 8.5f, "8.50 Hz"},
        {2, 200.0f, "200 Hz"}, {3, 5.0f, "5.0 ms"},    {3, 140.0f, "140 ms"},    {4, 1.8f, "1.80 s"},
        {5, 6.0f, "6.0:1"},    {6, 0.0f, "1.20 kHz"},  {6, 100.0f, "19.20 kHz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effectValueText(c.unit, c.value), c.text) << "unit " << c.unit << " value " << c.value;
}
