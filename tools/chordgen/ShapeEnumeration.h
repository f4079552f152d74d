#pragma once

#include "common/GuitarStrings.h"

#include <array>
#include <vector>

namespace chordgen
{

inline constexpr int stringCount = rasmet::guitarStringCount;
using Frets = std::array<int, stringCount>;

// A shape that keeps every database rule, with what the selection and ordering need to know about it.
struct Candidate
{
    Frets frets{};
    int strings = 0;      // played strings
    int lowestString = 0; // index of the lowest played string
    int baseFret = 0;     // lowest fret above 0, 0 when all open
    int highestFret = 0;  // highest played fret
    int fingers = 0;      // fretting fingers needed, a barre at the lowest fret counting as one
    bool rootInBass = false;
    bool hasOpen = false;
    bool mixed = false; // open strings ringing under notes high up the neck
};

// Highest fret a database shape may use on a string; the middle strings stop one fret earlier so that
// every shape also fits the voicing search's limits in standard tuning.
int highestFretOn(int string);

// Every shape of the chord (root pitch class, intervals above it) in standard tuning that sounds only
// the chord's pitch classes and each at least once, on 3 to 6 adjacent strings, with fretted frets
// spanning at most 3 and within the fret limits.
std::vector<Candidate> enumerateShapes(int root, const std::vector<int>& intervals);

// Describes a fret pattern; false when it breaks a database rule for this chord.
bool describe(const Frets& frets, int root, const std::vector<int>& intervals, Candidate& out);

} // namespace chordgen
