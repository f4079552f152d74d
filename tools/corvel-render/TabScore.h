#pragma once

#include "corvel-render/PlayLog.h"
#include "corvel-render/RenderScript.h"
#include "harmony/StringTuning.h"

#include <vector>

namespace rasmet::render
{

// How a note is joined to the one before it on its string.
enum class TabConnection
{
    none,
    slideUp,
    slideDown,
    hammerOn,
    pullOff
};

// One note of a chord in the tab. Strings are numbered as guitarists do: 1 = high E.
struct TabNote
{
    int string = 1;
    int fret = 0;
    int midiNote = 0;
    PlayArticulation articulation = PlayArticulation::sustain;
    bool tieStart = false; // sounds on into the next piece (a bar line, a chord or tempo mark)
    bool tieStop = false;  // goes on from the previous piece
    TabConnection fromPrevious = TabConnection::none; // on the first piece only
    TabConnection toNext = TabConnection::none;       // on the last piece only
};

// A chord (notes) or a rest (no notes) at a position inside its measure, in divisions.
struct TabEvent
{
    int position = 0;
    int duration = 0;
    std::vector<TabNote> notes;
};

struct TabHarmony
{
    int position = 0;
    ChordMark chord;
};

struct TabTempo
{
    int position = 0;
    double bpm = 120.0;
};

struct TabMeasure
{
    std::vector<TabEvent> events; // fill the measure without gaps
    std::vector<TabHarmony> harmonies;
    std::vector<TabTempo> tempos;
};

// One pass of the input: its sound's name and guitar.
struct TabPart
{
    juce::String name;
    StringTuning tuning;
    std::vector<TabMeasure> measures;
};

// What the guitar played, quantised into measures: the plain record every tab writer reads.
struct TabScore
{
    int divisions = 2;   // per quarter note
    int gridUnits = 1;   // the quantisation step, in divisions
    int columnUnits = 1; // one text column, in divisions
    bool triplets = false;
    int beats = 4;
    int beatType = 4;
    int barUnits = 8;
    std::vector<TabPart> parts;
};

// The guitar of one pass: its sound's name, tuning and capo, and strum time.
struct PassGuitar
{
    juce::String name;
    StringTuning tuning;
    double strumSeconds = 0.07;
};

// Quantises the notes of every pass: to the chart's step, or for other input to the nearest 1/32
// (1/16 triplets when the onsets sit closer to those). Chord notes of one strum form one chord;
// each chord lasts until the next one starts or its notes end, tied across bar lines and marks.
TabScore buildTabScore(const RenderScript& once, const std::vector<PassGuitar>& passes,
                       const std::vector<PlayedNote>& notes);

} // namespace rasmet::render
