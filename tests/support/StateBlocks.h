#pragma once

#include <juce_core/juce_core.h>

namespace rasmet::test
{

// A host state block exactly as the framework writes one: "VC2!", the little-endian length of the
// rest minus the terminator, the text, a zero byte. The text is taken byte for byte.
inline juce::MemoryBlock stateCapture(const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.write("VC2!", 4);
    out.writeInt(static_cast<int>(text.getNumBytesAsUTF8()));
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    return out.getMemoryBlock();
}

inline juce::String stateFixture(const char* name)
{
    return juce::File(CORVEL_SOURCE_DIR)
        .getChildFile("tests/fixtures/state")
        .getChildFile(name)
        .loadFileAsString();
}

// The XML document inside a state block, for inspecting what was saved.
inline std::unique_ptr<juce::XmlElement> stateDocumentOf(const juce::MemoryBlock& block)
{
    if (block.getSize() < 9)
        return nullptr;
    return juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(block.getData()) + 8,
                                                 static_cast<int>(block.getSize()) - 9));
}

} // namespace rasmet::test
