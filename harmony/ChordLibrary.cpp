/*
 * Turns JSON text into a list of chord qualities, each with a list of shapes per root, and answers
 * lookups from it. Both constructors end in load, which fills the list; the lookups only read it.
 * A malformed shape is dropped on its own while its neighbours are kept. The shape lookup goes
 * through the quality lookup and shares its clamping, and the run it returns points into the
 * library's own vectors, so it must not outlive the library.
 */
#include "harmony/ChordLibrary.h"

#include "CorvelResources.h"

namespace rasmet
{
namespace
{
juce::String embeddedDatabase()
{
    return juce::String::fromUTF8(CorvelResources::chords_json, CorvelResources::chords_jsonSize);
}

// A shape is six frets; anything else is skipped, as are frets no guitar could hold, so that later
// integer arithmetic on them cannot overflow.
bool readShape(const juce::var& value, ChordShape& shape)
{
    const auto* frets = value.getArray();
    if (frets == nullptr || frets->size() != guitarStringCount)
        return false;
    // Frets are collected here first, so a shape that fails halfway leaves the caller's object
    // untouched.
    std::array<int, guitarStringCount> read{};
    for (int s = 0; s < guitarStringCount; ++s)
    {
        const auto& fret = frets->getReference(s);
        if (!(fret.isInt() || fret.isInt64() || fret.isDouble()))
            return false;
        const double number = static_cast<double>(fret);
        // Written as a negated in-range test so that NaN is refused too. The cast below drops
        // fractions: 3.7 becomes fret 3.
        if (!(number >= -1.0 && number <= 127.0))
            return false;
        read[static_cast<size_t>(s)] = static_cast<int>(number);
    }
    shape = ChordShape::fromFrets(read);
    return true;
}
} // namespace

ChordLibrary::ChordLibrary() : ChordLibrary(embeddedDatabase()) {}

const ChordLibrary& ChordLibrary::embedded()
{
    // Initialisation of a local static is thread-safe, so callers that arrive together wait for
    // one load.
    static const ChordLibrary library;
    return library;
}

ChordLibrary::ChordLibrary(const juce::String& jsonText)
{
    load(jsonText);
}

void ChordLibrary::load(const juce::String& jsonText)
{
    const auto root = juce::JSON::parse(jsonText);
    const auto* qualities = root["qualities"].getArray();
    if (qualities == nullptr)
        return;

    for (const auto& entry : *qualities)
    {
        // Each entry is added even when fields are missing, so a quality's index equals its
        // position in the JSON array.
        ChordQuality quality;
        quality.name = entry["name"].toString();
        quality.suffix = entry["suffix"].toString();
        quality.group = entry["group"].toString();
        if (const auto* intervals = entry["intervals"].getArray())
            for (const auto& interval : *intervals)
                quality.intervals.push_back(static_cast<int>(interval));

        if (const auto* roots = entry["roots"].getArray())
        {
            // Root lists after the twelfth are ignored because the shapes array has twelve slots.
            const int rootCount = juce::jmin(12, roots->size());
            for (int r = 0; r < rootCount; ++r)
            {
                const auto* shapes = roots->getReference(r).getArray();
                if (shapes == nullptr)
                    continue;
                auto& list = quality.shapes[static_cast<size_t>(r)];
                list.reserve(static_cast<size_t>(shapes->size()));
                for (const auto& value : *shapes)
                {
                    ChordShape shape;
                    if (readShape(value, shape))
                    {
                        list.push_back(shape);
                        ++totalShapes;
                    }
                }
            }
        }
        qualityList.push_back(std::move(quality));
    }
}

juce::String ChordLibrary::qualityName(int index) const
{
    // Unlike the lookup below, an index out of range is not clamped here but gives an empty name.
    if (index < 0 || index >= qualityCount())
        return {};
    return qualityList[static_cast<size_t>(index)].name;
}

const ChordQuality* ChordLibrary::quality(int index) const noexcept
{
    // Must come before the clamp, whose upper limit would be -1 for an empty list.
    if (qualityList.empty())
        return nullptr;
    return &qualityList[static_cast<size_t>(juce::jlimit(0, qualityCount() - 1, index))];
}

ShapeList ChordLibrary::shapes(int root, int qualityIndex) const noexcept
{
    const auto* q = quality(qualityIndex);
    if (q == nullptr)
        return {};
    // The root is clamped, not wrapped: 14 reads as 11, not as 2.
    const auto& list = q->shapes[static_cast<size_t>(juce::jlimit(0, 11, root))];
    return {list.data(), static_cast<int>(list.size())};
}

} // namespace rasmet
