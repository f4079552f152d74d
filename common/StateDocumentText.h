#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <optional>

namespace rasmet
{

// Checks shared by every reader of outside state documents (host state blocks and preset files):
// the binary capture form, the encoding, and the refusal of document type declarations, which the
// framework's XML parser would otherwise expand without bound.

// A byte range inside a caller's buffer.
struct ByteSpan
{
    const char* data = nullptr;
    size_t size = 0;
};

inline constexpr size_t stateCaptureHeaderSize = 8;

bool startsWithStateCaptureMagic(ByteSpan bytes) noexcept;

// The XML text of a "VC2!" capture: the stored length must be positive and fit inside the block.
std::optional<ByteSpan> stateCaptureText(ByteSpan bytes) noexcept;

// The bytes before the first zero byte.
ByteSpan untilFirstZero(ByteSpan bytes) noexcept;

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isStrictUtf8(ByteSpan bytes) noexcept;

bool declaresDocumentType(ByteSpan bytes) noexcept;

// Parses checked UTF-8 text once it has passed the XML guard (no processing instruction, bounded
// depth). The framework's parser repairs some broken documents (an unclosed element, say) and only
// reports it; those count as unreadable here.
std::unique_ptr<juce::XmlElement> parseXmlStrictly(ByteSpan utf8);

} // namespace rasmet
