/*
 * Parses a JSON map into a juce::var and reads single typed fields out of it. A file is read whole
 * under the size limit, checked as UTF-8 and then handed to the guarded parser; each failure gives
 * a void var. The field readers return false and leave `out` as it was, so callers must test the
 * result before using it.
 */
#include "samples/MapFields.h"

#include "common/RegularFileRead.h"
#include "common/TextGuards.h"

#include <limits>

namespace rasmet
{

juce::var parseMapText(const juce::String& text)
{
    return parseGuardedJson(text);
}

juce::var parseMapFile(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (readRegularFile(file, maxMapFileBytes, bytes) != FileReadOutcome::read)
        return {};
    // Checked first because fromUTF8 expects well-formed bytes.
    if (!juce::CharPointer_UTF8::isValidString(static_cast<const char*>(bytes.getData()),
                                               int(bytes.getSize())))
        return {};
    return parseMapText(
        juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), int(bytes.getSize())));
}

// A double is refused even when it is whole, such as 3.0.
bool readInt(const juce::var& object, const juce::Identifier& key, int& out)
{
    const auto* obj = object.getDynamicObject();
    if (obj == nullptr || !obj->hasProperty(key))
        return false;
    const auto& v = obj->getProperty(key);
    if (v.isInt())
    {
        out = int(v);
        return true;
    }
    if (v.isInt64())
    {
        const auto wide = juce::int64(v);
        // Refused instead of wrapped: 2147483647 passes, 2147483648 returns false.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        out = int(wide);
        return true;
    }
    return false;
}

bool readNumber(const juce::var& object, const juce::Identifier& key, double& out)
{
    const auto* obj = object.getDynamicObject();
    if (obj == nullptr || !obj->hasProperty(key))
        return false;
    const auto& v = obj->getProperty(key);
    // Whole numbers are widened to double, but a bool or a string such as "3" is refused.
    if (!(v.isDouble() || v.isInt() || v.isInt64()))
        return false;
    out = double(v);
    return true;
}

bool readString(const juce::var& object, const juce::Identifier& key, juce::String& out)
{
    const auto* obj = object.getDynamicObject();
    if (obj == nullptr || !obj->hasProperty(key) || !obj->getProperty(key).isString())
        return false;
    out = obj->getProperty(key).toString();
    return true;
}

} // namespace rasmet
