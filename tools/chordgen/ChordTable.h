/*
 * Keeps the chord qualities as one fixed table, with labels and interval sets beside reference
 * results to compare or aim for. The accessor builds the rows on its first call and hands out the
 * same ones afterwards, read-only. A row describes a quality without a root; adding its intervals
 * to a root's pitch class gives the chord's notes.
 */
#pragma once

#include "common/GuitarStrings.h"

#include <array>
#include <vector>

namespace chordgen
{

// One row of the quality table: the database keeps these rows in this order, with these totals over the
// twelve roots and this first shape for the root C (frets low E first, -1 = not played).
struct QualityRow
{
    const char* name;
    const char* suffix;
    // Rows of one group need not be neighbours: the last two rows belong to Extensions but follow
    // the Altered block, so grouping must compare this label rather than rely on row order.
    const char* group;
    // Semitones above the root, ascending from 0 and folded into one octave: a ninth is written as
    // 2, an eleventh as 5 and a thirteenth as 9. Major ninth is therefore 0, 2, 4, 7, 11.
    std::vector<int> intervals;
    // shareTotal keeps each unpinned root between 3 and 146 shapes, so without pinned counts a
    // total must lie between 36 and 1752. The smallest here, 274 for m13, averages about 23 a
    // root.
    int totalShapes;
    // For Major, the frets -1, 3, 2, 0, 1, 0 sound C, E, G, C, E from the A string up. The lowest
    // note need not be the root: the dominant seventh starts with an open low E under its C.
    std::array<int, rasmet::guitarStringCount> firstAtC;
};

// An inline function with a local static gives all source files that include this header one
// shared table, built once even when threads race for the first call. The reference stays valid
// until the program's statics are destroyed.
inline const std::vector<QualityRow>& qualityTable()
{
    // Values are matched to fields by position, so the field order of QualityRow and the order
    // inside each row must change together.
    static const std::vector<QualityRow> rows{
        {"Major", "", "Triads", {0, 4, 7}, 1076, {{-1, 3, 2, 0, 1, 0}}},
        {"Minor", "m", "Triads", {0, 3, 7}, 1058, {{-1, 3, 1, 0, 1, 3}}},
        {"Suspended 2", "sus2", "Triads", {0, 2, 7}, 1118, {{-1, 3, 0, 0, 3, 3}}},
        {"Suspended 4", "sus4", "Triads", {0, 5, 7}, 1118, {{-1, 3, 3, 0, 1, 1}}},
        {"Diminished", "dim", "Triads", {0, 3, 6}, 624, {{-1, 3, 4, 5, 4, 2}}},
        {"Augmented", "aug", "Triads", {0, 4, 8}, 1221, {{-1, 3, 2, 1, 1, 0}}},
        {"Power fifth", "5", "Triads", {0, 7}, 284, {{-1, 3, 5, 0, -1, -1}}},
        {"Dominant seventh", "7", "Sevenths", {0, 4, 7, 10}, 1238, {{0, 1, 2, 0, 1, 0}}},
        {"Major seventh", "maj7", "Sevenths", {0, 4, 7, 11}, 1377, {{-1, 3, 2, 0, 0, 0}}},
        {"Minor seventh", "m7", "Sevenths", {0, 3, 7, 10}, 1387, {{-1, 3, 1, 3, 1, 3}}},
        {"Minor major seventh", "mMaj7", "Sevenths", {0, 3, 7, 11}, 1142, {{-1, 3, 1, 0, 0, 3}}},
        {"Half diminished", "m7b5", "Sevenths", {0, 3, 6, 10}, 1263, {{-1, 3, 1, 3, 1, 2}}},
        {"Diminished seventh", "dim7", "Sevenths", {0, 3, 6, 9}, 1068, {{-1, 3, 1, 2, 1, 2}}},
        {"Augmented seventh", "7#5", "Sevenths", {0, 4, 8, 10}, 1010, {{0, 1, 2, 1, 1, 0}}},
        {"Augmented major seventh", "maj7#5", "Sevenths", {0, 4, 8, 11}, 1097, {{-1, 3, 2, 1, 0, 0}}},
        {"Seventh suspended 4", "7sus4", "Sevenths", {0, 5, 7, 10}, 1409, {{-1, 3, 3, 3, 1, 3}}},
        {"Seventh suspended 2", "7sus2", "Sevenths", {0, 2, 7, 10}, 1214, {{-1, 3, 0, 3, 3, 3}}},
        {"Major sixth", "6", "Sixths & added tones", {0, 4, 7, 9}, 1387, {{0, 0, 2, 0, 1, 0}}},
        {"Minor sixth", "m6", "Sixths & added tones", {0, 3, 7, 9}, 1263, {{-1, 3, 1, 2, 1, 3}}},
        {"Add ninth", "add9", "Sixths & added tones", {0, 2, 4, 7}, 1238, {{-1, 3, 0, 0, 3, 0}}},
        {"Minor add ninth", "madd9", "Sixths & added tones", {0, 2, 3, 7}, 904, {{-1, 3, 1, 0, 3, 3}}},
        {"Add eleventh", "add11", "Sixths & added tones", {0, 4, 5, 7}, 940, {{-1, 3, 3, 0, 1, 0}}},
        {"Minor add eleventh", "madd11", "Sixths & added tones", {0, 3, 5, 7}, 1214, {{-1, 3, 1, 0, 1, 1}}},
        {"Six nine", "6/9", "Sixths & added tones", {0, 2, 4, 7, 9}, 1211, {{0, 0, 0, 0, 1, 0}}},
        {"Minor six nine", "m6/9", "Sixths & added tones", {0, 2, 3, 7, 9}, 1044, {{-1, 3, 1, 2, 3, 3}}},
        {"Dominant ninth", "9", "Extensions", {0, 2, 4, 7, 10}, 974, {{0, 1, 0, 0, 1, 0}}},
        {"Major ninth", "maj9", "Extensions", {0, 2, 4, 7, 11}, 1039, {{-1, 3, 0, 0, 0, 0}}},
        {"Minor ninth", "m9", "Extensions", {0, 2, 3, 7, 10}, 968, {{-1, 3, 1, 3, 3, 3}}},
        {"Minor major ninth", "mMaj9", "Extensions", {0, 2, 3, 7, 11}, 611, {{-1, 3, 0, 4, 4, 3}}},
        {"Ninth suspended 4", "9sus4", "Extensions", {0, 2, 5, 7, 10}, 1211, {{-1, 3, 3, 3, 3, 3}}},
        {"Dominant eleventh", "11", "Extensions", {0, 2, 4, 5, 7, 10}, 382, {{0, 1, 0, 0, 1, 1}}},
        {"Minor eleventh", "m11", "Extensions", {0, 2, 3, 5, 7, 10}, 380, {{1, 3, 1, 3, 3, 3}}},
        {"Dominant thirteen (no 5, 11)", "13", "Extensions", {0, 2, 4, 9, 10}, 810, {{0, 1, 0, 2, 1, 0}}},
        {"Major thirteen (no 5, 11)", "maj13", "Extensions", {0, 2, 4, 9, 11}, 818, {{-1, 3, 0, 2, 0, 0}}},
        {"Minor thirteen (no 5, 11)", "m13", "Extensions", {0, 2, 3, 9, 10}, 274, {{-1, 3, 0, 3, 4, 5}}},
        {"Seventh flat ninth", "7b9", "Altered", {0, 1, 4, 7, 10}, 742, {{-1, 3, 2, 3, 2, 3}}},
        {"Seventh sharp ninth", "7#9", "Altered", {0, 3, 4, 7, 10}, 1004, {{0, 1, 1, 0, 1, 0}}},
        {"Seventh flat fifth", "7b5", "Altered", {0, 4, 6, 10}, 1002, {{-1, 3, 4, 3, 1, 0}}},
        {"Seventh sharp eleventh", "7#11", "Altered", {0, 4, 6, 7, 10}, 706, {{0, 1, 2, 0, 1, 2}}},
        {"Seventh flat thirteen", "7b13", "Altered", {0, 4, 7, 8, 10}, 809, {{0, 1, 2, 1, 1, 3}}},
        {"Major seventh sharp eleventh", "maj7#11", "Altered", {0, 4, 6, 7, 11}, 1173, {{-1, 3, 2, 0, 0, 2}}},
        {"Ninth flat fifth", "9b5", "Altered", {0, 2, 4, 6, 10}, 636, {{-1, 3, 2, 3, 3, 2}}},
        {"Ninth sharp fifth", "9#5", "Altered", {0, 2, 4, 8, 10}, 636, {{0, 1, 0, 1, 1, 0}}},
        {"Seventh flat ninth sharp fifth", "7b9#5", "Altered", {0, 1, 4, 8, 10}, 717, {{-1, 3, 2, 3, 2, 4}}},
        {"Seventh sharp ninth sharp fifth", "7#9#5", "Altered", {0, 3, 4, 8, 10}, 933, {{0, 1, 1, 1, 1, 0}}},
        {"Major seventh flat fifth", "maj7b5", "Altered", {0, 4, 6, 11}, 1219, {{-1, 3, 4, 4, 0, 0}}},
        {"Minor seventh add eleventh", "m7add11", "Extensions", {0, 3, 5, 7, 10}, 1211, {{1, 1, 1, 0, 1, 1}}},
        {"Major seventh add thirteenth",
         "maj7add13",
         "Extensions",
         {0, 4, 7, 9, 11},
         968,
         {{-1, 3, 2, 2, 0, 3}}},
    };
    return rows;
}

} // namespace chordgen
