#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace rasmet
{

// Checks that outside XML and JSON text must pass before the framework's parsers see it: those
// recurse once per nesting level without a limit, and the XML one loops forever on a processing
// instruction followed by text. Every reader of outside bytes goes through these.

// Deeper than any of the instrument's formats needs (a preset nests three elements, a map three
// containers), shallow enough for any thread's stack.
inline constexpr int maximumNestingDepth = 64;

// Well-formed XML in the plain shape the instrument writes: an optional leading declaration, then one
// root element, comments and character data sections; no other processing instruction, no document
// type, no element nested deeper than the limit, no reference to a character that XML does not allow
// (so a decoded text never holds a zero, a surrogate or a code point above U+10FFFF). Names are ASCII.
bool isGuardedXmlText(std::string_view utf8) noexcept;

// One JSON object or array nested no deeper than the limit, with nothing but white space after it,
// and no number with more than 18 integer digits (no field needs one, and the framework would
// silently wrap it).
bool isGuardedJsonText(std::string_view utf8) noexcept;

// The parsed document, or a void var when the text fails the check or does not parse.
juce::var parseGuardedJson(const juce::String& text);

} // namespace rasmet
