#pragma once

#include "harmony/StringTuning.h"
#include "notation/MusicTime.h"
#include "notation/PlayedNotes.h"
#include "notation/WrittenValue.h"

#include <vector>

namespace rasmet::notation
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

enum class TabHarmonic
{
    none,
    natural,   // `fret` is the node touched over the open string
    artificial // `fret` is stopped, the string touched at `touchedFret`
};

// One note of a chord in the tab. Strings are numbered as guitarists do: 1 = high E. Frets count
// from the capo, as a reader of a capo'd tab plays them.
struct TabNote
{
    int string = 1;
    int fret = 0;
    int midiNote = 0; // sounding
    PlayArticulation articulation = PlayArticulation::sustain;
    TabHarmonic harmonic = TabHarmonic::none;
    int touchedFret = 0;
    bool tieStart = false;                            // sounds on into the next piece
    bool tieStop = false;                             // goes on from the previous piece
    TabConnection fromPrevious = TabConnection::none; // on the first piece only
    TabConnection toNext = TabConnection::none;       // on the last piece only
};

// One written chord, rest or grace chord at its place in its measure. Positions and durations are
// in units of `TabScore::unitsPerQuarter`.
struct TabEvent
{
    int position = 0; // from the measure's start
    int duration = 0; // 0 for a grace chord, which sounds just before the event after it
    WrittenValue value;
    std::vector<TabNote> notes; // empty for a rest; high strings first
    bool grace = false;
    StrokeDirection strum = StrokeDirection::none; // on a strum's first piece
    bool accent = false;
    bool tupletStart = false;
    bool tupletStop = false;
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
    int start = 0; // from the start of the part
    int length = 0;
    int beats = 4;
    int beatType = 4;
    bool meterChanges = false;    // the first measure and every change of signature
    bool sectionEnd = false;      // a double bar line: the next measure goes on from another place
    std::vector<TabEvent> events; // fill the measure without gaps (grace chords take no time)
    std::vector<int> beatColumns; // text columns of each quarter note, in order
    std::vector<TabHarmony> harmonies;
    std::vector<TabTempo> tempos;
};

// A mark with an extent: palm mute or let ring, from `start` to `end` of the part.
struct TabSpan
{
    enum class Kind
    {
        palmMute,
        letRing
    };
    Kind kind = Kind::palmMute;
    int start = 0;
    int end = 0;
};

// One pass: its sound's name and guitar.
struct TabPart
{
    juce::String name;
    StringTuning tuning;
    int midiProgram = 28; // General MIDI, from 1: electric guitar (clean)
    std::vector<TabMeasure> measures;
    std::vector<TabSpan> spans;
};

// What the guitar played as a guitarist reads it: the plain record every tab writer reads.
struct TabScore
{
    static constexpr int unitsPerQuarter = 48; // takes sixty-fourths and triplets of sixteenths
    int divisions = 2; // the coarsest per quarter that writes every position and duration
    std::vector<TabPart> parts;
};

// The guitar of one pass: its sound's name, tuning and capo.
struct PassGuitar
{
    juce::String name;
    StringTuning tuning;
    int midiProgram = 28;
};

// The General MIDI program (from 1) of a guitar family: jazz guitar for the archtop (0), clean
// electric guitar for the others.
int guitarMidiProgram(int family);

// Builds the score of every pass. Strums are one chord each, at the time their stroke began; other
// notes group when they start together. Each quarter note gets the coarsest grid (straight or
// triplet, down to sixty-fourths) that keeps its onsets apart and close; onsets closer still become
// grace chords, so every played note is written. A chord lasts until the next one starts or its
// notes end; notes that ring over later ones carry a let-ring span, strings kept through a smooth
// chord change are tied into the new chord.
TabScore buildTabScore(const MusicTimeline& timeline, const std::vector<PassGuitar>& passes,
                       const PlayedTake& take);

} // namespace rasmet::notation
