/*
 * Looks a chord shape up in the library, mutes the strings that are off and keeps the last answer
 * until the request changes.
 */
#include "engine/ChordShapeCache.h"

#include "harmony/VoicingSearch.h"

namespace rasmet
{

ChordShape chordShapeFor(const ChordLibrary& library, const ChordShapeCache::Request& r) noexcept
{
    ChordShape shape = r.key >= 0 ? shapeNear(library, r.key, r.quality, r.voicing, r.bass, r.tuning)
                                  : getShape(library, r.root, r.quality, r.voicing, r.bass, r.tuning);
    // This must precede the muting, which could empty a shape that was found.
    if (r.anyBassFallback && r.bass >= 0 && playedStringCount(shape) == 0)
        shape = getShape(library, r.root, r.quality, r.voicing, -1, r.tuning);
    for (int s = 0; s < guitarStringCount; ++s)
        if ((r.stringMask & (1 << s)) == 0)
            shape.frets[static_cast<std::size_t>(s)] = -1;
    return shape;
}

const ChordShape& ChordShapeCache::shapeFor(const Request& request) noexcept
{
    // The valid flag makes the first call search even if its request equals the default one.
    if (!valid || !(request == cachedRequest))
    {
        cachedShape = chordShapeFor(library, request);
        cachedRequest = request;
        valid = true;
    }
    return cachedShape;
}

} // namespace rasmet
