#pragma once

#include "harmony/ChordLibrary.h"
#include "harmony/ChordShape.h"
#include "harmony/StringTuning.h"

#include <optional>

namespace rasmet
{

// Turns a chord (root, quality, bass filter) into a playable shape for a tuning and capo. Pure functions
// of their arguments and the read-only library: no allocation, no locks, safe on the audio thread.
// A bass filter of -1 accepts any bass, else the shape's bass pitch class must equal it.

// Number of strings a shape plays (frets >= 0).
int playedStringCount(const ChordShape& shape) noexcept;

// The shape's pitches moved by shift semitones onto the strings of the tuning; nothing when a fret would
// fall below the capo or beyond the neck, or the frets above the capo span more than 3.
std::optional<ChordShape> fitShape(const ChordShape& shape, const StringTuning& tuning, int shift) noexcept;

// The shapes of a root and quality that pass the bass filter and fit the tuning, in voicing order.
int countShapes(const ChordLibrary& library, int root, int quality, int bassFilter,
                const StringTuning& tuning) noexcept;

// The fitting shape at voicing (wrapped into the list, negative values count from the end); the empty
// shape when none fits.
ChordShape getShape(const ChordLibrary& library, int root, int quality, int voicing, int bassFilter,
                    const StringTuning& tuning) noexcept;

// The voicing moved into the octave of a MIDI note, or else the fitting shape that sounds closest to it.
ChordShape shapeNear(const ChordLibrary& library, int note, int quality, int voicing, int bassFilter,
                     const StringTuning& tuning) noexcept;

} // namespace rasmet
