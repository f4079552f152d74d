/*
 * Takes an outside byte block apart without copying it and turns its text into an XML tree. The
 * spans handed back point into the caller's buffer and are valid no longer than it is.
 * parseXmlStrictly does not test the encoding itself, so isStrictUtf8 has to run on the bytes
 * before it.
 */
#include "common/StateDocumentText.h"

#include "common/TextGuards.h"

#include <cstring>
#include <set>
#include <string_view>

namespace rasmet
{
namespace
{
juce::uint32 readLittleEndian32(const char* p) noexcept
{
    // Read as unsigned so that bytes from 0x80 up are not sign-extended: 10 01 00 00 gives 0x110,
    // which is 272.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<juce::uint32>(b[0]) | (static_cast<juce::uint32>(b[1]) << 8) |
           (static_cast<juce::uint32>(b[2]) << 16) | (static_cast<juce::uint32>(b[3]) << 24);
}

bool inLegalSequenceRange(juce::uint32 sequence, int length) noexcept
{
    // The bytes arrive packed with the first one highest, so E2 82 AC is 0xE282AC. The gap between
    // the two three-byte ranges is the surrogates; the lower bounds 0xE0A080 and 0xF0908080 shut
    // out overlong forms.
    switch (length)
    {
    case 2:
        return sequence >= 0xC280u && sequence <= 0xDFBFu;
    case 3:
        return (sequence >= 0xE0A080u && sequence <= 0xED9FBFu) ||
               (sequence >= 0xEE8080u && sequence <= 0xEFBFBFu);
    default:
        return sequence >= 0xF0908080u && sequence <= 0xF48FBFBFu;
    }
}
// Unique attribute names are a well-formedness rule the framework's parser does not enforce; with
// a repeated one, readers and the next save would disagree about the value.
bool hasUniqueAttributeNames(const juce::XmlElement& element)
{
    std::set<juce::String> names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (!names.insert(element.getAttributeName(i)).second)
            return false;
    // The recursion is bounded because parseXmlStrictly lets only depth-limited text get this far.
    for (const auto* child : element.getChildIterator())
        if (!hasUniqueAttributeNames(*child))
            return false;
    return true;
}
} // namespace

bool startsWithStateCaptureMagic(ByteSpan bytes) noexcept
{
    return bytes.size >= 4 && std::memcmp(bytes.data, "VC2!", 4) == 0;
}

std::optional<ByteSpan> stateCaptureText(ByteSpan bytes) noexcept
{
    if (!startsWithStateCaptureMagic(bytes) || bytes.size < stateCaptureHeaderSize)
        return std::nullopt;
    const auto length = static_cast<size_t>(readLittleEndian32(bytes.data + 4));
    // The header size test above keeps this subtraction from wrapping. A 12-byte block may store a
    // length of 4 but not 5; bytes after the text are ignored.
    if (length == 0 || length > bytes.size - stateCaptureHeaderSize)
        return std::nullopt;
    return ByteSpan{bytes.data + stateCaptureHeaderSize, length};
}

ByteSpan untilFirstZero(ByteSpan bytes) noexcept
{
    const auto* zero = static_cast<const char*>(std::memchr(bytes.data, 0, bytes.size));
    return {bytes.data, zero != nullptr ? static_cast<size_t>(zero - bytes.data) : bytes.size};
}

bool isStrictUtf8(ByteSpan bytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data);
    size_t i = 0;
    while (i < bytes.size)
    {
        const unsigned lead = p[i];
        if (lead < 0x80u)
        {
            ++i;
            continue;
        }
        // 80 to BF can only continue a sequence, C0 and C1 would start overlong forms, and F5 and
        // above would pass U+10FFFF.
        if (lead < 0xC2u || lead > 0xF4u)
            return false;
        const int length = lead < 0xE0u ? 2 : (lead >= 0xF0u ? 4 : 3);
        // Tested before the inner loop, which reads up to p[i + length - 1].
        if (bytes.size - i < static_cast<size_t>(length))
            return false;
        juce::uint32 sequence = lead;
        for (size_t k = 1; k < static_cast<size_t>(length); ++k)
        {
            // The ranges alone would let a non-continuation byte such as C2 C0 through.
            if ((p[i + k] & 0xC0u) != 0x80u)
                return false;
            sequence = (sequence << 8) | p[i + k];
        }
        if (!inLegalSequenceRange(sequence, length))
            return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

bool declaresDocumentType(ByteSpan bytes) noexcept
{
    // A plain search of the whole text, so a match inside a comment or character data counts too.
    const std::string_view text(bytes.data, bytes.size);
    return text.find("<!DOCTYPE") != std::string_view::npos ||
           text.find("<!ENTITY") != std::string_view::npos;
}

std::unique_ptr<juce::XmlElement> parseXmlStrictly(ByteSpan utf8)
{
    if (!isGuardedXmlText({utf8.data, utf8.size}))
        return nullptr;
    const auto text = juce::String::fromUTF8(utf8.data, static_cast<int>(utf8.size));
    // A document cut off inside its root's start tag parses without any error reported.
    if (!text.trimEnd().endsWithChar('>'))
        return nullptr;
    juce::XmlDocument document(text);
    auto xml = document.getDocumentElement();
    // The error is read after getDocumentElement because that call does the parsing; a tree
    // returned along with an error is dropped.
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || !hasUniqueAttributeNames(*xml))
        return nullptr;
    return xml;
}

} // namespace rasmet
