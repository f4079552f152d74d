#include "core/common/ValueText.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
TEST(ValueText, EachUnitReadsWithItsPrecision)
{
    struct Case
    {
        ValueUnit unit;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {ValueUnit::percent, 69.6f, "70 %"},
        {ValueUnit::decibels, 12.0f, "12.0 dB"},
        {ValueUnit::decibels, -0.7f, "-0.7 dB"},
        {ValueUnit::frequency, 1200.0f, "1.20 kHz"},
        {ValueUnit::frequency, 350.0f, "350 Hz"},
        {ValueUnit::frequency, 0.32f, "0.32 Hz"},
        {ValueUnit::milliseconds, 180.0f, "180 ms"},
        {ValueUnit::milliseconds, 0.1f, "0.1 ms"},
        {ValueUnit::seconds, 1.8f, "1.80 s"},
        {ValueUnit::ratio, 6.0f, "6.0:1"},
        {ValueUnit::cutOff, 0.0f, "1.20 kHz"},
        {ValueUnit::cutOff, 72.0f, "8.83 kHz"},
        {ValueUnit::cutOff, 100.0f, "19.20 kHz"},
        {ValueUnit::beatsPerMinute, 100.0f, "100 bpm"},
        {ValueUnit::plain, 41.6f, "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.unit, c.value), c.text) << c.text;
}

TEST(ValueText, TypedTextReadsBackWithOrWithoutItsUnit)
{
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::frequency, "2.5 kHz"), 2500.0f);
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::frequency, "2.5 KHZ"), 2500.0f);
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::frequency, "440"), 440.0f);
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::decibels, " -12.5 dB"), -12.5f);
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::milliseconds, "180 ms"), 180.0f);
    EXPECT_NEAR(valueFromText(ValueUnit::cutOff, "8.83 kHz"), 72.0f, 0.02f);
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::cutOff, "50 kHz"), 100.0f) << "clamped to the highest cut-off";
    EXPECT_FLOAT_EQ(valueFromText(ValueUnit::cutOff, "10 Hz"), 0.0f) << "clamped to the lowest cut-off";
}

} // namespace
} // namespace rasmet
