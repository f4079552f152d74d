/*
 * Walks XML or JSON text once, byte by byte, and refuses it before a recursive parser could be led
 * too deep. XmlScan checks the structure of the markup, moving one shared cursor and keeping a
 * fixed stack of open element names. The JSON check is looser: it follows strings, brackets and
 * number lengths and leaves the rest of the grammar to the parser, which parseGuardedJson calls
 * only after the check has passed. Neither scan copies the text or allocates memory.
 */
#include "common/TextGuards.h"

#include <array>

namespace rasmet
{
namespace
{
// Every integer of this many digits fits the 64-bit value the framework's JSON reader builds.
constexpr int maximumIntegerDigits = 18;
// The largest code point, 10FFFF or 1114111, needs exactly these digit counts. Leading zeros count
// as digits, so a reference padded beyond them is refused.
constexpr int maximumHexReferenceDigits = 6;
constexpr int maximumDecimalReferenceDigits = 7;

bool isXmlSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The framework's JSON reader also skips vertical tab and form feed.
bool isJsonSpace(char c) noexcept
{
    return isXmlSpace(c) || c == '\v' || c == '\f';
}

bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a character that is no hex digit, which reference() takes as a failure.
int hexValue(char c) noexcept
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII only: outside it the framework's idea of a name character depends on the locale.
bool isNameChar(char c) noexcept
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

// The gaps leave out most control characters, the surrogates D800 to DFFF, and FFFE and FFFF.
bool isXmlCharacter(juce::uint32 c) noexcept
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Needs at <= text.size(), or the unsigned subtraction would wrap and the test would pass wrongly.
bool startsWithAt(std::string_view text, size_t at, std::string_view prefix) noexcept
{
    return text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// The framework matches the five named entities ignoring letter case.
bool startsWithIgnoringCase(std::string_view text, size_t at, std::string_view prefix) noexcept
{
    if (text.size() - at < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(text[at + i])) !=
            static_cast<juce::juce_wchar>(prefix[i]))
            return false;
    return true;
}

// A single pass that accepts only documents the framework's parser reads the same way, so that the
// depth counted here is the depth it recurses to.
class XmlScan
{
public:
    // Keeps a view, so the text must outlive the scan.
    explicit XmlScan(std::string_view utf8) : text(utf8) {}

    // Good for one call per object, since the cursor, depth and root flag are not reset.
    bool accepts() noexcept
    {
        skipSpace();
        // The character after "<?xml" must be a space or the closing "?>". Otherwise
        // "<?xml-stylesheet" would pass for a declaration; as it is, it falls through to markup(),
        // which refuses it.
        if (startsWithAt(text, at, "<?xml") && at + 5 < text.size() &&
            (isXmlSpace(text[at + 5]) || startsWithAt(text, at + 5, "?>")))
        {
            const auto end = text.find("?>", at + 5);
            if (end == std::string_view::npos)
                return false;
            at = end + 2;
        }
        // Each branch moves the cursor forward or fails, so the loop ends. Outside the root only
        // white space and comments may stand around the element.
        while (at < text.size())
        {
            const char c = text[at];
            bool ok = true;
            if (c == '<')
                ok = markup();
            else if (c == '&')
                ok = depth > 0 && reference();
            else if (depth == 0 && !isXmlSpace(c))
                ok = false;
            else
                ++at;
            if (!ok)
                return false;
        }
        // Empty text fails because no root was closed; "<a>" alone fails because its depth is
        // still 1.
        return rootClosed && depth == 0;
    }

private:
    void skipSpace() noexcept
    {
        while (at < text.size() && isXmlSpace(text[at]))
            ++at;
    }

    // Leaves the cursor where it was when the terminator is missing; the scan fails then anyway.
    bool skipPast(std::string_view terminator, size_t from) noexcept
    {
        const auto end = text.find(terminator, from);
        if (end == std::string_view::npos)
            return false;
        at = end + terminator.size();
        return true;
    }

    // May return an empty view. attribute() tests for that, and in endTag() an empty name matches
    // no open element.
    std::string_view name() noexcept
    {
        const auto start = at;
        while (at < text.size() && isNameChar(text[at]))
            ++at;
        return text.substr(start, at - start);
    }

    bool markup() noexcept
    {
        // The search starts after the four opening characters, so the dashes of "<!-->" cannot
        // also close the comment.
        if (startsWithAt(text, at, "<!--"))
            return skipPast("-->", at + 4);
        if (startsWithAt(text, at, "<![CDATA["))
            return depth > 0 && skipPast("]]>", at + 9);
        if (at + 1 < text.size() && text[at + 1] == '/')
            return endTag();
        if (at + 1 < text.size() && isNameChar(text[at + 1]))
            return startTag();
        return false; // processing instructions, document types, a bare '<'
    }

    bool startTag() noexcept
    {
        // A second root element is refused here, whether it would be empty or have content.
        if (depth == 0 && rootClosed)
            return false;
        ++at;
        const auto tag = name();
        for (;;)
        {
            skipSpace();
            if (at >= text.size())
                return false;
            if (startsWithAt(text, at, "/>"))
            {
                at += 2;
                // An empty element at depth 0 is the whole root, as in "<a/>"; deeper down the
                // flag keeps its value.
                rootClosed = rootClosed || depth == 0;
                return true;
            }
            if (text[at] == '>')
            {
                ++at;
                // Must come before the store below: the stack has maximumNestingDepth slots, so
                // the last valid index is one less.
                if (depth == maximumNestingDepth)
                    return false;
                open[static_cast<size_t>(depth++)] = tag;
                return true;
            }
            if (!attribute())
                return false;
        }
    }

    bool attribute() noexcept
    {
        if (name().empty())
            return false;
        skipSpace();
        if (at >= text.size() || text[at] != '=')
            return false;
        ++at;
        skipSpace();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return false;
        const char quote = text[at++];
        // The other kind of quote is ordinary text here. References are stepped over as a whole,
        // so that a malformed one fails the scan.
        while (at < text.size() && text[at] != quote)
        {
            if (text[at] == '<')
                return false;
            if (text[at] == '&')
            {
                if (!reference())
                    return false;
            }
            else
            {
                ++at;
            }
        }
        if (at >= text.size())
            return false;
        ++at;
        return true;
    }

    bool endTag() noexcept
    {
        at += 2;
        const auto tag = name();
        skipSpace();
        // The depth test stands before the lookup because depth - 1 would be no valid index at 0.
        // For "<a><b></a>" the top of the stack is "b", which differs from "a", so the text is
        // refused.
        if (at >= text.size() || text[at] != '>' || depth == 0 || open[static_cast<size_t>(depth - 1)] != tag)
            return false;
        ++at;
        rootClosed = --depth == 0;
        return true;
    }

    // Starts on the '&' and ends just after the ';'. For "&#x41;" the digits give 4 * 16 + 1 = 65,
    // which is allowed; "&#0;" has valid digits but fails isXmlCharacter. Entities other than the
    // five named ones are refused.
    bool reference() noexcept
    {
        ++at;
        for (const std::string_view named : {"amp;", "quot;", "apos;", "lt;", "gt;"})
            if (startsWithIgnoringCase(text, at, named))
            {
                at += named.size();
                return true;
            }
        if (at >= text.size() || text[at] != '#')
            return false;
        ++at;
        const bool hex = at < text.size() && (text[at] == 'x' || text[at] == 'X');
        if (hex)
            ++at;
        const int base = hex ? 16 : 10;
        const int maximumDigits = hex ? maximumHexReferenceDigits : maximumDecimalReferenceDigits;
        juce::uint32 code = 0;
        int digits = 0;
        for (; at < text.size() && text[at] != ';'; ++at)
        {
            const int digit = hex ? hexValue(text[at]) : (isDigit(text[at]) ? text[at] - '0' : -1);
            // Counting digits before the multiplication keeps the code within 0xFFFFFF or 9999999,
            // so 32 bits cannot overflow.
            if (digit < 0 || ++digits > maximumDigits)
                return false;
            code = code * static_cast<juce::uint32>(base) + static_cast<juce::uint32>(digit);
        }
        if (at >= text.size() || digits == 0 || !isXmlCharacter(code))
            return false;
        ++at;
        return true;
    }

    std::string_view text;
    size_t at = 0;
    int depth = 0;
    bool rootClosed = false;
    // Slots 0 to depth - 1 name the open elements from the root inwards; slots above that may hold
    // old names.
    std::array<std::string_view, maximumNestingDepth> open{};
};

size_t skipJsonSpace(std::string_view text, size_t at) noexcept
{
    while (at < text.size() && isJsonSpace(text[at]))
        ++at;
    return at;
}

// Steps over a number starting at `at` (a '-' or a digit); npos when its integer part is too long.
size_t skipJsonNumber(std::string_view text, size_t at) noexcept
{
    if (text[at] == '-')
        at = skipJsonSpace(text, at + 1); // the framework allows space after the sign
    // Leading zeros add nothing to the value and are not counted towards the limit.
    while (at < text.size() && text[at] == '0')
        ++at;
    int digits = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        if (++digits > maximumIntegerDigits)
            return std::string_view::npos;
    // Digits of the fraction and exponent are not limited, as the limit concerns integers only.
    if (at < text.size() && text[at] == '.')
        for (++at; at < text.size() && isDigit(text[at]);)
            ++at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        while (at < text.size() && isDigit(text[at]))
            ++at;
    }
    return at;
}
} // namespace

bool isGuardedXmlText(std::string_view utf8) noexcept
{
    return XmlScan(utf8).accepts();
}

bool isGuardedJsonText(std::string_view text) noexcept
{
    // A bare value such as 42 is refused: the outermost item must be an object or array.
    size_t at = skipJsonSpace(text, 0);
    if (at >= text.size() || (text[at] != '{' && text[at] != '['))
        return false;
    // Brackets are counted wherever they stand outside strings: where the framework reads them
    // otherwise it stops with an error first, so its depth never exceeds this count.
    int depth = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '"' || c == '\'')
        {
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. The step may jump past the end, which the test below catches.
            for (++at; at < text.size() && text[at] != c;)
                at += text[at] == '\\' ? size_t(2) : size_t(1);
            if (at >= text.size())
                return false;
            ++at;
        }
        else if (c == '{' || c == '[')
        {
            if (++depth > maximumNestingDepth)
                return false;
            ++at;
        }
        else if (c == '}' || c == ']')
        {
            ++at;
            // The first return to depth 0 decides, so "{} {}" is refused. The count cannot go
            // negative, because the text starts with an opening bracket and the scan ends here.
            if (--depth == 0)
                return skipJsonSpace(text, at) == text.size();
        }
        else if (c == '-' || isDigit(c))
        {
            at = skipJsonNumber(text, at);
            if (at == std::string_view::npos)
                return false;
        }
        else
        {
            ++at;
        }
    }
    // The text ran out with a bracket still open.
    return false;
}

juce::var parseGuardedJson(const juce::String& text)
{
    if (!isGuardedJsonText({text.toRawUTF8(), text.getNumBytesAsUTF8()}))
        return {};
    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed())
        return {};
    return parsed;
}

} // namespace rasmet
