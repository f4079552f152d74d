/*
 * Decides which string and fret a sounding note is written at. Ordinary notes keep their string
 * and only have the capo taken off; harmonics are searched for by pitch, first as a natural node
 * and then as an artificial one, trying the played string before its neighbours. The search
 * changes the note only when it succeeds, so the plain placement set beforehand stands if both
 * fail.
 */
#include "notation/TabNotes.h"

#include <algorithm>

namespace rasmet::notation
{
namespace
{
constexpr int stringCount = 6;
constexpr int octave = 12;
constexpr int highestFret = 24;

struct Node
{
    int fret;
    int interval;
};
// The nodes guitarists touch, and what each sounds over the open string.
constexpr std::array<Node, 8> nodes{
    {{12, 12}, {7, 19}, {19, 19}, {5, 24}, {24, 24}, {4, 28}, {9, 28}, {16, 28}}};

// Fret 5 with capo 3 is written 2; frets behind the capo become open strings.
int writtenFret(int fretFromNut, int capo)
{
    return std::max(fretFromNut - capo, 0);
}

int stringNumber(int s)
{
    return stringCount - s;
}

// The strings to try, the played one first, then outward from it.
std::array<int, stringCount> stringsOutwardFrom(int played)
{
    // From string 2 the order is 2, 1, 3, 0, 4, 5. The played string must be 0 to 5 for the array
    // to fill exactly.
    std::array<int, stringCount> order{};
    int n = 0;
    order[static_cast<std::size_t>(n++)] = played;
    for (int distance = 1; distance < stringCount; ++distance)
        for (int s : {played - distance, played + distance})
            if (s >= 0 && s < stringCount)
                order[static_cast<std::size_t>(n++)] = s;
    return order;
}

bool placeNatural(TabNote& note, const PlayedNote& played, const StringTuning& tuning, int busyStrings)
{
    for (int s : stringsOutwardFrom(played.string))
    {
        if (s != played.string && (busyStrings & (1 << s)) != 0)
            continue;
        // For 24 semitones over the capoed string, the played string takes node 24 and another
        // string takes node 5. With capo 2, node 24 would lie at fret 26, so node 5 is used there
        // too.
        const int interval = played.note - tuning.openNotes[static_cast<std::size_t>(s)] - tuning.capo;
        const Node* best = nullptr;
        for (const auto& node : nodes)
        {
            if (node.interval != interval || node.fret + tuning.capo > highestFret)
                continue;
            // On the played string the engine's fret is a node (12, 19, 24): the one touched.
            // Elsewhere it is unknown, and the lowest node is the one guitarists play.
            if (s == played.string && node.fret == interval)
            {
                best = &node;
                break;
            }
            if (best == nullptr || node.fret < best->fret)
                best = &node;
        }
        if (best != nullptr)
        {
            note.string = stringNumber(s);
            note.fret = best->fret;
            note.harmonic = TabHarmonic::natural;
            return true;
        }
    }
    return false;
}

bool placeArtificial(TabNote& note, const PlayedNote& played, const StringTuning& tuning, int busyStrings)
{
    for (int s : stringsOutwardFrom(played.string))
    {
        if (s != played.string && (busyStrings & (1 << s)) != 0)
            continue;
        // Touching twelve frets above the stopped fret sounds an octave higher. With open note 40,
        // no capo and pitch 60, fret 8 is stopped and fret 20 touched. The touched fret must still
        // be on the fingerboard.
        const int stopped =
            played.note - tuning.openNotes[static_cast<std::size_t>(s)] - tuning.capo - octave;
        if (stopped < 0 || stopped + octave + tuning.capo > highestFret)
            continue;
        note.string = stringNumber(s);
        note.fret = stopped;
        note.touchedFret = stopped + octave;
        note.harmonic = TabHarmonic::artificial;
        return true;
    }
    return false;
}
} // namespace

int naturalHarmonicInterval(int fret)
{
    for (const auto& node : nodes)
        if (node.fret == fret)
            return node.interval;
    return 0;
}

TabNote tabNoteFor(const PlayedNote& played, const StringTuning& tuning, int busyStrings)
{
    TabNote note;
    note.string = stringNumber(played.string);
    note.fret = writtenFret(played.fret, tuning.capo);
    note.midiNote = played.note;
    note.articulation = played.articulation;
    // The order matters: an artificial harmonic is tried only after no free string offers a
    // natural node.
    if (played.articulation == PlayArticulation::harmonic && !placeNatural(note, played, tuning, busyStrings))
        placeArtificial(note, played, tuning, busyStrings); // else no harmonic sounds it: a plain note
    return note;
}

} // namespace rasmet::notation
