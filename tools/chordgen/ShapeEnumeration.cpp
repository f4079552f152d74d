/*
 * Finds the playable shapes of a chord by searching the fretboard depth-first, one window of
 * adjacent strings at a time. The search drops wrong notes and wide stretches early, then hands
 * each complete pattern to describe, which has the final word and fills in the facts used for
 * ranking. Chords are compared as 12-bit masks of pitch classes, so octaves and doubled notes do
 * not matter.
 */
#include "tools/chordgen/ShapeEnumeration.h"

#include "harmony/ChordShape.h"

#include <algorithm>

namespace chordgen
{
namespace
{
// Sets one bit per pitch class, wrapping past the octave. A minor, root 9 with 0, 3, 7, gives
// classes 9, 0 and 4, so the mask is 512 + 1 + 16 = 529.
int pitchClassMask(int root, const std::vector<int>& intervals)
{
    int mask = 0;
    for (const int i : intervals)
        mask |= 1 << ((root + i) % 12);
    return mask;
}

// Counts a barre first, then the runs of equal frets left over. For 1, 3, 3, 2, 1, 1 the barre at
// fret 1 is one finger, the pair at 3 a second and the 2 a third, giving 3.
int fingersFor(const Frets& frets)
{
    int lowest = 100;
    for (const int f : frets)
        if (f > 0)
            lowest = std::min(lowest, f);
    // Leaving here when nothing is fretted also guarantees that first and last below are real
    // string indices.
    if (lowest == 100)
        return 0;

    // The index finger can bar every string at the lowest fret between the first and the last of them,
    // as long as no open string lies underneath.
    int first = -1;
    int last = -1;
    for (int s = 0; s < stringCount; ++s)
        if (frets[static_cast<size_t>(s)] == lowest)
        {
            first = first < 0 ? s : first;
            last = s;
        }
    bool barre = last > first;
    for (int s = first; s <= last && barre; ++s)
        if (frets[static_cast<size_t>(s)] == 0)
            barre = false;

    // Every other finger holds one note, or one fret across neighbouring strings.
    int fingers = barre ? 1 : 0;
    for (int s = 0; s < stringCount; ++s)
    {
        const int f = frets[static_cast<size_t>(s)];
        if (f <= 0 || (barre && f == lowest))
            continue;
        const bool continuesRun = s > 0 && frets[static_cast<size_t>(s - 1)] == f;
        fingers += continuesRun ? 0 : 1;
    }
    return fingers;
}
} // namespace

int highestFretOn(int string)
{
    return (string == 0 || string == 5) ? 19 : 18;
}

// Measures the pattern in one pass from the low string up and copies the result to out only at the
// end, so a rejected pattern leaves out untouched. The root must be 0 to 11 to match the bass
// test.
bool describe(const Frets& frets, int root, const std::vector<int>& intervals, Candidate& out)
{
    const int wanted = pitchClassMask(root, intervals);
    int sounded = 0;
    int first = -1;
    int last = -1;
    int lowestNote = 1000;
    int minFretted = 100;
    int maxFretted = 0;
    Candidate c;
    c.frets = frets;

    for (int s = 0; s < stringCount; ++s)
    {
        const int f = frets[static_cast<size_t>(s)];
        if (f < 0)
            continue;
        if (f > highestFretOn(s))
            return false;
        if (first >= 0 && last != s - 1)
            return false; // a silent string between played ones
        first = first < 0 ? s : first;
        last = s;
        const int note = rasmet::standardOpenNotes[static_cast<size_t>(s)] + f;
        const int pc = 1 << (note % 12);
        if ((wanted & pc) == 0)
            return false;
        sounded |= pc;
        lowestNote = std::min(lowestNote, note);
        ++c.strings;
        if (f == 0)
            c.hasOpen = true;
        else
        {
            minFretted = std::min(minFretted, f);
            maxFretted = std::max(maxFretted, f);
        }
    }
    // Notes outside the chord were refused in the loop, so a difference here means that a chord
    // tone is missing.
    if (sounded != wanted || c.strings < 3 || c.strings > stringCount)
        return false;
    // Open strings are left out of the span: frets 3 to 6 pass and 3 to 7 fail, whatever rings
    // open beside them.
    if (minFretted != 100 && maxFretted - minFretted > 3)
        return false;

    c.lowestString = first;
    c.baseFret = minFretted == 100 ? 0 : minFretted;
    c.highestFret = maxFretted;
    c.fingers = fingersFor(frets);
    // Uses the lowest sounding note rather than the lowest string, because a string fretted high
    // can sound above its neighbour.
    c.rootInBass = lowestNote % 12 == root;
    c.mixed = c.hasOpen && c.highestFret > 5;
    out = c;
    return true;
}

// Each window fixes exactly which strings sound, so no shape can turn up twice. Starting last at
// first + 2 gives the minimum of three strings.
std::vector<Candidate> enumerateShapes(int root, const std::vector<int>& intervals)
{
    const int wanted = pitchClassMask(root, intervals);
    std::vector<Candidate> result;

    for (int first = 0; first < stringCount; ++first)
        for (int last = first + 2; last < stringCount; ++last)
        {
            Frets frets{-1, -1, -1, -1, -1, -1};
            // Depth-first over the strings of the window, keeping only chord tones and a span of 3.
            auto visit = [&](auto&& self, int s, int lo, int hi) -> void
            {
                if (s > last)
                {
                    Candidate c;
                    if (describe(frets, root, intervals, c))
                        result.push_back(c);
                    return;
                }
                for (int f = 0; f <= highestFretOn(s); ++f)
                {
                    const int note = rasmet::standardOpenNotes[static_cast<size_t>(s)] + f;
                    if ((wanted & (1 << (note % 12))) == 0)
                        continue;
                    const int newLo = f > 0 ? std::min(lo, f) : lo;
                    const int newHi = f > 0 ? std::max(hi, f) : hi;
                    // More strings can only widen the span, so cutting the branch here loses no
                    // valid shape.
                    if (newLo != 100 && newHi - newLo > 3)
                        continue;
                    frets[static_cast<size_t>(s)] = f;
                    self(self, s + 1, newLo, newHi);
                }
                frets[static_cast<size_t>(s)] = -1;
            };
            // The starting values 100 and 0 mean that nothing is fretted yet; open strings leave
            // both unchanged.
            visit(visit, first, 100, 0);
        }
    return result;
}

} // namespace chordgen
