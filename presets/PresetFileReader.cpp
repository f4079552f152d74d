/*
 * Turns the bytes of a preset file into a name and a state tree. After the size check, parsing
 * peels the layers in a fixed order: capture wrapper, anything from the first zero byte on,
 * byte-order mark. Encoding and document type are checked on what remains, before the XML parser
 * sees it. Outputs are assigned only on success, and checking the parameters is left to the
 * caller.
 */
#include "presets/PresetFileReader.h"

#include "common/InstrumentState.h"
#include "common/RegularFileRead.h"
#include "common/StateDocumentText.h"

#include <cstring>

namespace rasmet
{
namespace
{
// Must equal the tag savePreset builds from its state type.
const juce::String envelopeTag = stateIds::root.toString() + "Preset";

// Gives null both for no child element and for more than one. Text between the tags is skipped, so
// indentation does not count.
const juce::XmlElement* onlyChildElement(const juce::XmlElement& xml)
{
    const juce::XmlElement* only = nullptr;
    for (const auto* child : xml.getChildIterator())
    {
        if (child->isTextElement())
            continue;
        if (only != nullptr)
            return nullptr;
        only = child;
    }
    return only;
}
} // namespace

juce::Result readPresetBytes(const juce::File& file, juce::MemoryBlock& bytes)
{
    const juce::Result cannotRead = juce::Result::fail("Cannot read the preset file, or it exceeds 256 KiB.");
    juce::MemoryBlock data;
    const auto outcome = readRegularFile(file, maximumPresetFileSize, data);
    if (outcome == FileReadOutcome::incomplete)
        return juce::Result::fail("Incomplete preset file.");
    // Seven bytes are refused here, eight accepted.
    if (outcome != FileReadOutcome::read || static_cast<juce::int64>(data.getSize()) < minimumPresetFileSize)
        return cannotRead;
    bytes = std::move(data);
    return juce::Result::ok();
}

juce::Result parsePresetDocument(const juce::MemoryBlock& bytes, const juce::String& fileStem,
                                 const juce::String& productName, PresetDocument& document)
{
    // A view into `bytes`, not a copy; the steps below only narrow it.
    ByteSpan text{static_cast<const char*>(bytes.getData()), bytes.getSize()};
    if (startsWithStateCaptureMagic(text))
    {
        const auto captured = stateCaptureText(text);
        if (!captured)
            return juce::Result::fail("Invalid state capture.");
        text = *captured;
    }

    text = untilFirstZero(text);
    // Editors that save UTF-8 with a byte-order mark are common; the mark says nothing else.
    if (text.size >= 3 && std::memcmp(text.data, "\xEF\xBB\xBF", 3) == 0)
        text = {text.data + 3, text.size - 3};
    if (!isStrictUtf8(text))
        return juce::Result::fail("Invalid preset encoding.");
    if (declaresDocumentType(text))
        return juce::Result::fail("Unsupported preset document.");

    const auto xml = parseXmlStrictly(text);
    if (xml == nullptr)
        return juce::Result::fail("Invalid preset file.");

    PresetDocument parsed;
    if (xml->hasTagName(stateIds::root.toString()))
    {
        // A bare document has no name of its own, so the file's stem serves.
        parsed.name = fileStem;
        parsed.state = juce::ValueTree::fromXml(*xml);
        parsed.bare = true;
    }
    else if (const auto* child = onlyChildElement(*xml);
             xml->hasTagName(envelopeTag) && xml->getStringAttribute("format") == "1" && child != nullptr)
    {
        // The name comes from the envelope, so it may differ from the file's. `bare` stays false,
        // which makes validation demand complete values.
        parsed.name = xml->getStringAttribute("name");
        parsed.state = juce::ValueTree::fromXml(*child);
    }
    else
    {
        return juce::Result::fail("Unsupported preset for " + productName + ".");
    }

    if (!parsed.state.isValid())
        return juce::Result::fail("Invalid preset file.");
    document = std::move(parsed);
    return juce::Result::ok();
}

} // namespace rasmet
