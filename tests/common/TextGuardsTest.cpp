/*
 * Checks the guards that judge XML and JSON text by its shape before the framework's parsers see
 * it. Tables pair a text with the expected verdict, and small helpers build nesting exactly at the
 * depth limit, one past it and far beyond. The last checks follow JSON through parseGuardedJson,
 * where a refusal by the guard and a failed parse both end as a void value.
 */
#include "common/TextGuards.h"

#include <gtest/gtest.h>

#include <string>

using namespace rasmet;

namespace
{
std::string repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// The x inside the innermost element gives it text content; depth counts elements, so depth 2 is
// two opening tags, x and two closing tags.
std::string nestedElements(int depth)
{
    return repeated("<a>", depth) + "x" + repeated("</a>", depth);
}

// Depth 3 gives [[[]]].
std::string nestedArrays(int depth)
{
    return repeated("[", depth) + repeated("]", depth);
}
} // namespace

TEST(TextGuards, XmlInThePlainShapeOnly)
{
    struct Case
    {
        std::string text;
        bool accepted;
    };
    // The refused character references are those that name no usable character: zero, the
    // surrogate D800, and 1114112, which is hexadecimal 110000, one past the last Unicode code
    // point.
    const std::vector<Case> cases{
        {R"(<?xml version="1.0" encoding="UTF-8"?>)"
         "\r\n\r\n<R format=\"1\" name=\"a &amp; b &#xE9;&#233;\"><S><PARAM id=\"x\" "
         "value=\"1\"/></S></R>\r\n",
         true},
        {"<R><!-- note --><![CDATA[<raw>]]>text &lt;&GT;</R><!-- after -->", true},
        {nestedElements(maximumNestingDepth), true},
        {"<R a='1' b = \"2\"/>", true},
        // The framework's parser loops forever on a processing instruction followed by text.
        {R"(<HalvernCorvelStatePreset format="1" name="x"><?pi?>x</HalvernCorvelStatePreset>)", false},
        {"<?pi?><R/>", false},
        {"<?xml-stylesheet href='a'?><R/>", false},
        {"<R/><?xml version='1.0'?>", false},
        {nestedElements(maximumNestingDepth + 1), false},
        {nestedElements(30000), false},
        {"<!DOCTYPE R><R/>", false},
        {"<R>&#0;</R>", false},
        {"<R name=\"T&#0;\"/>", false},
        {"<R name=\"&#xD800;\"/>", false},
        {"<R name=\"&#xFFFFFFFF;\"/>", false},
        {"<R name=\"&#1114112;\"/>", false},
        {"<R name=\"&#x;\"/>", false},
        {"<R name=\"&unknown;\"/>", false},
        {"<R name=\"a<b\"/>", false},
        {"<R><S></R></S>", false},
        {"<R></R>trailing", false},
        {"<R/><R/>", false},
        {"<R>", false},
        {"<R a=1/>", false},
        {"< R/>", false},
        {"", false},
    };
    // The message is cut to 120 characters because the deepest case is 210001 characters long.
    for (const auto& c : cases)
        EXPECT_EQ(isGuardedXmlText(c.text), c.accepted) << c.text.substr(0, 120);
}

TEST(TextGuards, JsonOfBoundedDepthWithNothingAfterIt)
{
    struct Case
    {
        std::string text;
        bool accepted;
    };
    // Brackets inside strings, single-quoted ones included, do not count as depth. The
    // whole-number limit lies between the neighbours 999999999999999999 and 1000000000000000000,
    // and leading zeros do not count towards it.
    const std::vector<Case> cases{
        {R"( {"format": "sg-lead-1", "regions": [{"pitch": 64.5, "interval": -2}]} )"
         "\r\n",
         true},
        {nestedArrays(maximumNestingDepth), true},
        {R"(["[[[[", '{{{{', "\"[["])", true},
        {R"([999999999999999999, -999999999999999999, 0000000000000000000001, 1.5e300])", true},
        {nestedArrays(maximumNestingDepth + 1), false},
        {nestedArrays(100000), false},
        // 2^64 + 39 and 2^64 + 40 wrap to 39 and 40 in the framework's reader.
        {R"([18446744073709551655])", false},
        {R"({"low": 18446744073709551656})", false},
        {R"([1000000000000000000])", false},
        {R"([-  1000000000000000000.5])", false},
        {R"({"format": "x"} trailing)", false},
        {R"({"format": "x"}{})", false},
        {R"("just a string")", false},
        {R"({"open": [1, 2)", false},
        {R"(["unterminated)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isGuardedJsonText(c.text), c.accepted) << c.text.substr(0, 120);

    EXPECT_TRUE(parseGuardedJson(R"({"a": [1]})").isObject());
    EXPECT_TRUE(parseGuardedJson(juce::String(nestedArrays(100000))).isVoid());
    EXPECT_TRUE(parseGuardedJson(R"({"a": [1,]x})").isVoid()); // passes the guard, fails the parse
}
