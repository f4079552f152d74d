/*
 * Checks the conversion between parameter values and the text shown for them, in both directions.
 * valueText rounds and adds the unit; valueFromText accepts text with or without one and returns
 * no value when there is no number.
 */
#include "common/ValueText.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
TEST(ValueText, InstrumentUnitsAddTempoAndBareNumbersToTheEffectCodes)
{
    EXPECT_EQ(valueText(ValueUnit::milliseconds, 180.0f), "180 ms");
    EXPECT_EQ(valueText(ValueUnit::decibels, 12.0f), "12.0 dB");
    // A cut-off value is a position from 0 to 100, not a frequency; position 0 reads 1.20 kHz.
    EXPECT_EQ(valueText(ValueUnit::cutOff, 0.0f), "1.20 kHz");
    EXPECT_EQ(valueText(ValueUnit::percent, 69.6f), "70 %");
    EXPECT_EQ(valueText(ValueUnit::beatsPerMinute, 100.0f), "100 bpm");
    EXPECT_EQ(valueText(ValueUnit::plain, 41.6f), "42");
}

TEST(ValueText, TypedTextReadsBackWithOrWithoutItsUnit)
{
    struct Case
    {
        ValueUnit unit;
        const char* text;
        double value;
    };
    // Frequencies beyond the cut-off range clamp to its ends: 50 kHz gives 100, 10 Hz gives 0.
    const Case cases[] = {
        {ValueUnit::frequency, "2.5 kHz", 2500.0},  {ValueUnit::frequency, "2.5 KHZ", 2500.0},
        {ValueUnit::frequency, "440", 440.0},       {ValueUnit::decibels, " -12.5 dB", -12.5},
        {ValueUnit::milliseconds, "180 ms", 180.0}, {ValueUnit::cutOff, "50 kHz", 100.0},
        {ValueUnit::cutOff, "10 Hz", 0.0},          {ValueUnit::beatsPerMinute, "96 bpm", 96.0},
    };
    for (const auto& c : cases)
    {
        const auto value = valueFromText(c.unit, c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_NEAR(*value, c.value, 1e-9) << c.text;
    }
    // The text is rounded, so the position returns only approximately.
    EXPECT_NEAR(*valueFromText(ValueUnit::cutOff, "8.83 kHz"), 72.0, 0.02);
    EXPECT_FALSE(valueFromText(ValueUnit::percent, "loud").has_value());
}

} // namespace
} // namespace rasmet
