#pragma once

#include "harmony/ChordShape.h"
#include "harmony/ChordSymbols.h"
#include "harmony/StringTuning.h"

namespace rasmet
{

class ChordLibrary;

// The chord the engine plays now, from the parameters or from the last chord key, fitted to the
// tuning and with disabled strings muted. Remembers its last answer: strums, arpeggio steps and
// string placement ask for it far more often than its inputs change.
class ChordShapeCache
{
public:
    struct Request
    {
        int key = -1; // -1: the parameter chord (root), else the chord key (MIDI note)
        int root = 0;
        int quality = 0;
        int voicing = 0;
        int bass = -1;
        StringTuning tuning;
        int stringMask = 0x3f;
        bool anyBassFallback = false; // no shape over that bass: take one over any bass (named chords)

        bool operator==(const Request& o) const noexcept
        {
            return key == o.key && (key >= 0 || root == o.root) && quality == o.quality &&
                   voicing == o.voicing && bass == o.bass && tuning == o.tuning &&
                   stringMask == o.stringMask && anyBassFallback == o.anyBassFallback;
        }
    };

    explicit ChordShapeCache(const ChordLibrary& chords) noexcept : library(chords) {}

    const ChordShape& shapeFor(const Request& request) noexcept;

private:
    const ChordLibrary& library;
    Request cachedRequest;
    ChordShape cachedShape;
    bool valid = false;
};

// Asks for a named chord where the voicing search puts its root, quality and bass.
inline void playNamedChord(ChordShapeCache::Request& request, const ChordSymbol& named) noexcept
{
    request.key = -1;
    request.root = named.root;
    request.quality = named.quality;
    request.bass = named.bass;
    request.anyBassFallback = true;
}

// The chord key's shape, or the parameter chord's, with strings whose mask bit is clear muted.
ChordShape chordShapeFor(const ChordLibrary& library, const ChordShapeCache::Request& request) noexcept;

} // namespace rasmet
