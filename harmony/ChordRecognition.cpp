/*
 * Matches a set of held pitch classes, kept as a 12-bit mask, against the chords of a library. The
 * constructor folds each quality's intervals into a mask on C; naming rotates those masks to each
 * held root, first looking for an exact match and then for one that lacks only its fifth. The
 * quality in the result is an index into the library, so the text must be made with the same
 * library the recognizer was built from.
 */
#include "harmony/ChordRecognition.h"

#include "harmony/ChordLibrary.h"
#include "harmony/NoteNames.h"

#include <algorithm>

namespace rasmet
{
namespace
{
constexpr int allPitchClasses = 0xfff;

// Needs a 12-bit mask and a root of 0 to 11. Bits 0, 4 and 7 rotated by 7 give 7, 11 and, wrapped
// round, 2.
int rotated(int mask, int root) noexcept
{
    return ((mask << root) | (mask >> (12 - root))) & allPitchClasses;
}

int pitchClassCount(int mask) noexcept
{
    int n = 0;
    for (int p = 0; p < 12; ++p)
        n += (mask >> p) & 1;
    return n;
}
} // namespace

ChordRecognizer::ChordRecognizer(const ChordLibrary& library)
{
    // Qualities past maxQualities get no mask and are never named.
    count = std::min(library.qualityCount(), maxQualities);
    for (int q = 0; q < count; ++q)
    {
        int mask = 0;
        // Intervals above an octave fold down: 14 sets bit 2.
        for (int interval : library.qualities()[static_cast<size_t>(q)].intervals)
            mask |= 1 << (((interval % 12) + 12) % 12);
        masks[static_cast<size_t>(q)] = static_cast<std::uint16_t>(mask);
    }
}

bool ChordRecognizer::name(int pitchClasses, int lowest, ChordSymbol& chord) const noexcept
{
    const int held = pitchClasses & allPitchClasses;
    lowest = ((lowest % 12) + 12) % 12;
    if (pitchClassCount(held) < 2)
        return false;
    for (const bool withoutFifth : {false, true})
    {
        if (withoutFifth && pitchClassCount(held) < 3)
            break;
        int best = -1;
        int bestRank = 0;
        for (int q = 0; q < count; ++q)
            for (int root = 0; root < 12; ++root)
            {
                if ((held & (1 << root)) == 0)
                    continue;
                const int chordMask = rotated(masks[static_cast<size_t>(q)], root);
                const int fifth = 1 << ((root + 7) % 12);
                // C, E and Bb fit a chord of C, E, G and Bb: G is in the chord, is not held, and
                // adding it makes the masks equal.
                const bool fits = withoutFifth ? (chordMask & fifth) != 0 && (held & fifth) == 0 &&
                                                     (held | fifth) == chordMask
                                               : held == chordMask;
                if (!fits)
                    continue;
                // Lower ranks win: root position first, then the quality, then the root's distance.
                const int rank = (root == lowest ? 0 : 1) * 100000 + q * 100 + (root - lowest + 12) % 12;
                // The weights keep the criteria apart: the distance is at most 11 and the quality
                // part at most 6300. Quality 5 inverted with distance 9 ranks 100509, behind any
                // root position.
                if (best < 0 || rank < bestRank)
                {
                    best = q * 12 + root;
                    bestRank = rank;
                }
            }
        if (best >= 0)
        {
            chord.quality = best / 12;
            chord.root = best % 12;
            chord.bass = chord.root == lowest ? -1 : lowest;
            return true;
        }
    }
    return false;
}

juce::String recognisedChordName(const ChordLibrary& library, const ChordSymbol& chord)
{
    // Called without a shape, chordName adds no bass of its own, so the slash is written only
    // once.
    auto text = chordName(library, chord.root, chord.quality);
    if (chord.bass >= 0 && chord.bass != chord.root)
        text << "/" << noteName(chord.bass);
    return text;
}

} // namespace rasmet
