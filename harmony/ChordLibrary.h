#pragma once

#include "harmony/ChordShape.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace rasmet
{

// A read-only run of shapes inside the library; safe to scan on the audio thread.
struct ShapeList
{
    const ChordShape* first = nullptr;
    int count = 0;

    const ChordShape* begin() const noexcept { return first; }
    const ChordShape* end() const noexcept { return first + count; }
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    const ChordShape& operator[](int index) const noexcept { return first[index]; }
};

// One chord quality of the database with its shapes for each of the 12 roots (index 0 = C).
struct ChordQuality
{
    juce::String name;
    juce::String suffix;
    juce::String group;
    std::vector<int> intervals;
    std::array<std::vector<ChordShape>, 12> shapes;
};

// The chord qualities and their shapes, loaded once from the embedded chord database and never changed,
// so any thread may read it without a lock.
class ChordLibrary
{
public:
    // Loads the embedded database.
    ChordLibrary();
    // Loads a database given as JSON text; text that does not parse gives a library with no qualities.
    explicit ChordLibrary(const juce::String& jsonText);

    // The embedded database, loaded by the first caller and shared by every instance of the process
    // until it ends: parsing it is most of what opening an instance costs, and hosts open one again
    // for every sample rate change (LV2) or project load.
    static const ChordLibrary& embedded();

    int qualityCount() const noexcept { return static_cast<int>(qualityList.size()); }
    juce::String qualityName(int quality) const;
    // The quality with the index clamped into range; nullptr when the library holds none.
    const ChordQuality* quality(int index) const noexcept;
    const std::vector<ChordQuality>& qualities() const noexcept { return qualityList; }

    // Root clamped to 0..11 and quality to the valid range; empty when the library holds no qualities.
    ShapeList shapes(int root, int quality) const noexcept;
    int shapeCount() const noexcept { return totalShapes; }

private:
    void load(const juce::String& jsonText);

    std::vector<ChordQuality> qualityList;
    int totalShapes = 0;
};

} // namespace rasmet
