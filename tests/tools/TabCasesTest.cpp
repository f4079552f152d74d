/*
 * Runs the renderer on a table of short musical inputs and checks the tablature it writes. A case
 * builds its arguments, writing a MIDI file first if it needs one; the test renders them, readTab
 * flattens the MusicXML into a list of notes, and the case's check looks at those notes, at the
 * raw text or at the string MIDI. Checks that hold for any input, such as pitches agreeing with
 * string and fret, line width and schema validity, run in the shared loop, so a new case needs
 * only its own input and expectations.
 */
#include "RenderProgramSupport.h"
#include "support/MusicXmlSchema.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace rasmet::test
{
namespace
{
// writeMidi uses this both as the file's time format and to turn quarters into ticks, so the two
// cannot drift apart.
constexpr int ticksPerQuarter = 480;
// MIDI keys of the open strings from low to high. MusicXML numbers strings from the highest, so
// string n is at index 6 - n: string 1 is standard[5], key 64.
const std::array<int, 6> standard{40, 45, 50, 55, 59, 64};

// A note of the tab as a reader of the MusicXML meets it.
struct XmlNote
{
    // Counted from 0 in document order, not taken from the measure's own number attribute.
    int measure = 0;
    int position = 0; // in divisions from the measure's start
    int duration = 0;
    int string = 0;
    int fret = 0;
    int pitch = 0;
    bool grace = false, tieStart = false, tieStop = false, natural = false, artificial = false,
         triplet = false, accent = false;
};

struct ReadTab
{
    // The whole file as text, for checks that only ask whether a marking occurs.
    juce::String text;
    // Divisions per quarter note, the unit of every position and duration; checks multiply by it
    // instead of assuming a resolution.
    int divisions = 1;
    int capo = 0;
    std::vector<XmlNote> notes;
    std::vector<int> beatsPerMeasure; // 0 where the measure keeps the signature
};

// MusicXML's octave 4 starts at middle C, MIDI key 60, hence the + 1: E4 gives (4 + 1) * 12 + 4 =
// 64. An unknown step name makes at() throw.
int pitchOf(const juce::XmlElement& pitch)
{
    static const std::map<juce::String, int> steps{{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5},
                                                   {"G", 7}, {"A", 9}, {"B", 11}};
    return (pitch.getChildElementAllSubText("octave", {}).getIntValue() + 1) * 12 +
           steps.at(pitch.getChildElementAllSubText("step", {})) +
           pitch.getChildElementAllSubText("alter", "0").getIntValue();
}

ReadTab readTab(const juce::File& file)
{
    ReadTab tab;
    tab.text = file.loadFileAsString();
    const auto root = juce::parseXML(tab.text);
    // Text that does not parse leaves the notes empty, which the test reports as a failure before
    // any check runs.
    if (root == nullptr)
        return tab;
    auto* part = root->getChildByName("part");
    int number = 0;
    for (auto* measure : part->getChildWithTagNameIterator("measure"))
    {
        int beats = 0;
        if (auto* attributes = measure->getChildByName("attributes"))
        {
            // Divisions and capo are declared only where they are set or change, so a measure that
            // leaves divisions out keeps the value read earlier.
            tab.divisions =
                attributes->getChildElementAllSubText("divisions", juce::String(tab.divisions)).getIntValue();
            if (auto* time = attributes->getChildByName("time"))
                beats = time->getChildElementAllSubText("beats", {}).getIntValue();
            if (auto* details = attributes->getChildByName("staff-details"))
                tab.capo = details->getChildElementAllSubText("capo", "0").getIntValue();
        }
        tab.beatsPerMeasure.push_back(beats);
        int cursor = 0;
        int chordAt = 0;
        for (auto* note : measure->getChildWithTagNameIterator("note"))
        {
            XmlNote read;
            read.measure = number;
            read.grace = note->getChildByName("grace") != nullptr;
            read.duration = note->getChildElementAllSubText("duration", "0").getIntValue();
            // A chord note starts with the note before it and does not move the cursor. Durations
            // 240, 240 (chord), 240 give the positions 0, 0 and 240.
            if (note->getChildByName("chord") != nullptr)
                read.position = chordAt;
            else
            {
                read.position = chordAt = cursor;
                cursor += read.duration;
            }
            auto* pitch = note->getChildByName("pitch");
            auto* notations = note->getChildByName("notations");
            auto* technical = notations != nullptr ? notations->getChildByName("technical") : nullptr;
            // Rests have no pitch and are left out of the list, but only here, after their
            // duration has moved the cursor; skipping them sooner would shift every later note in
            // the measure.
            if (pitch == nullptr || technical == nullptr)
                continue;
            read.pitch = pitchOf(*pitch);
            read.string = technical->getChildElementAllSubText("string", {}).getIntValue();
            read.fret = technical->getChildElementAllSubText("fret", {}).getIntValue();
            if (auto* harmonic = technical->getChildByName("harmonic"))
            {
                read.natural = harmonic->getChildByName("natural") != nullptr;
                read.artificial = harmonic->getChildByName("artificial") != nullptr;
            }
            // A note in the middle of a tied chain carries two tie elements and gets both flags.
            for (auto* tie : note->getChildWithTagNameIterator("tie"))
                (tie->getStringAttribute("type") == "start" ? read.tieStart : read.tieStop) = true;
            read.triplet = note->getChildByName("time-modification") != nullptr;
            if (auto* articulations = notations->getChildByName("articulations"))
                read.accent = articulations->getChildByName("accent") != nullptr;
            tab.notes.push_back(read);
        }
        ++number;
    }
    return tab;
}

// Struck notes: neither tied on nor grace.
std::vector<XmlNote> struck(const ReadTab& tab)
{
    std::vector<XmlNote> notes;
    for (const auto& note : tab.notes)
        if (!note.tieStop)
            notes.push_back(note);
    return notes;
}

// Returns the number of note-ons over all tracks, or -1 if the file cannot be read. The optional
// vector gets one entry per track, the time in seconds of its first note-on, or -1 for a track
// without notes.
int noteOnsIn(const juce::File& midi, std::vector<double>* firstOnPerTrack = nullptr)
{
    juce::FileInputStream stream(midi);
    juce::MidiFile file;
    if (!file.readFrom(stream))
        return -1;
    file.convertTimestampTicksToSeconds();
    int count = 0;
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        double first = -1.0;
        for (const auto* holder : *file.getTrack(t))
            if (holder->message.isNoteOn())
            {
                ++count;
                if (first < 0.0)
                    first = holder->message.getTimeStamp();
            }
        if (firstOnPerTrack != nullptr)
            firstOnPerTrack->push_back(first);
    }
    return count;
}

struct MidiNote
{
    // Where the note starts, in quarters from the beginning of the file.
    double quarter;
    double length; // quarters
    int key;
    int velocity = 100;
};

// A one-track file at 120 BPM; signatures as (quarter, numerator, denominator).
juce::File writeMidi(const juce::File& file, const std::vector<MidiNote>& notes,
                     const std::vector<std::array<int, 3>>& signatures = {})
{
    juce::MidiMessageSequence track;
    // Microseconds per quarter note: 500000 is half a second, which makes 120 BPM.
    track.addEvent(juce::MidiMessage::tempoMetaEvent(500000), 0.0);
    for (const auto& s : signatures)
        track.addEvent(juce::MidiMessage::timeSignatureMetaEvent(s[1], s[2]), s[0] * ticksPerQuarter);
    for (const auto& n : notes)
    {
        // noteOn has one overload for a float velocity from 0 to 1 and one for a byte from 0 to
        // 127; the cast picks the byte, and a plain int would be ambiguous.
        track.addEvent(juce::MidiMessage::noteOn(1, n.key, static_cast<juce::uint8>(n.velocity)),
                       n.quarter * ticksPerQuarter);
        track.addEvent(juce::MidiMessage::noteOff(1, n.key), (n.quarter + n.length) * ticksPerQuarter);
    }
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(ticksPerQuarter);
    midi.addTrack(track);
    // FileOutputStream writes on from the end of an existing file, so an old one has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    midi.writeTo(out);
    return file;
}

// One row of the table: input runs before the render and may write files into the folder, check
// runs after it and finds the renderer's out.* files in the same folder.
struct Case
{
    const char* name;
    std::function<juce::StringArray(const juce::File& folder)> input;
    std::function<void(const ReadTab& tab, const juce::File& folder)> check;
    // A function rather than a folder, so that building the table generates no samples; a library
    // is made when the first case using it runs. Cases that need ringing notes or lead
    // articulations name ringingRoot instead.
    const juce::File& (*root)() = tinyCoreRoot;
};

juce::StringArray chart(const juce::String& chart, const juce::String& pattern,
                        const juce::String& tempo = "96")
{
    return {"--chart", chart, "--pattern", pattern, "--tempo", tempo};
}

juce::StringArray midiInput(const juce::File& file, juce::StringArray settings = {})
{
    juce::StringArray arguments{"--midi", file.getFullPathName()};
    arguments.addArray(settings);
    return arguments;
}

// Staff tuning + capo + fret is what sounds; a natural harmonic sounds its node's interval higher.
void expectPitchesAgree(const ReadTab& tab, const char* name)
{
    for (const auto& note : tab.notes)
    {
        // The capo raises every open string, and frets are counted from it: with capo 2, string 5
        // is open at 45 + 2 = 47.
        const int open = standard[static_cast<size_t>(6 - note.string)] + tab.capo;
        if (note.natural)
        {
            // Semitones above the open string by the fret touched. The node at fret 7 divides the
            // string in three and sounds 19 higher, as does fret 19; at fret 12 the interval and
            // the fret happen to agree.
            static const std::map<int, int> intervals{{12, 12}, {7, 19}, {19, 19}, {5, 24},
                                                      {24, 24}, {4, 28}, {9, 28}};
            // Stops before at() would throw on a fret that is no known node. The assertion leaves
            // only this function; the case's own check still runs.
            ASSERT_TRUE(intervals.count(note.fret) != 0) << name << ": fret " << note.fret;
            EXPECT_EQ(open + intervals.at(note.fret), note.pitch) << name;
        }
        else if (note.artificial)
            EXPECT_EQ(open + note.fret + 12, note.pitch) << name;
        else
            EXPECT_EQ(open + note.fret, note.pitch)
                << name << ": string " << note.string << " fret " << note.fret;
    }
}

// The renderer's command line is completed in the test below, so a row gives only what sets its
// music apart.
const Case cases[] = {
    {"capo 2",
     [](const juce::File&)
     {
         auto a = chart("| C |", "D.DU.UDU");
         a.addArray({"--set", "capo=2"});
         return a;
     },
     [](const ReadTab& tab, const juce::File&)
     {
         EXPECT_EQ(tab.capo, 2);
         // The capo-2 shape x 3 5 5 5 3 reads x 1 3 3 3 1 from the capo.
         std::set<std::pair<int, int>> frets;
         // The set folds the bar's repeated strums into a single shape.
         for (const auto& note : struck(tab))
             frets.insert({note.string, note.fret});
         // String 5 at fret 1 is 45 + 2 + 1 = 48, the C at the bottom of the chord.
         EXPECT_EQ(frets, (std::set<std::pair<int, int>>{{5, 1}, {4, 3}, {3, 3}, {2, 3}, {1, 1}}));
     }},
    {"capo 5",
     [](const juce::File&)
     {
         auto a = chart("| G |", "D.DU.UDU");
         a.addArray({"--set", "capo=5"});
         return a;
     },
     [](const ReadTab& tab, const juce::File&) { EXPECT_EQ(tab.capo, 5); }},
    {"natural and artificial harmonics",
     [](const juce::File& folder)
     {
         std::vector<MidiNote> notes;
         int i = 0;
         for (int key : {76, 83, 78, 71, 79, 68, 66})
             notes.push_back({static_cast<double>(i++), 0.5, key});
         return midiInput(writeMidi(folder.getChildFile("h.mid"), notes),
                          {"--guitar", "4", "--set", "leadArticulation=Natural harmonic"});
     },
     [](const ReadTab& tab, const juce::File&)
     {
         std::vector<std::pair<int, int>> nodes;
         for (const auto& note : struck(tab))
         {
             // Every key must become a harmonic of one kind or the other, never a plain fretted
             // note.
             EXPECT_TRUE(note.natural || note.artificial) << note.pitch;
             nodes.push_back({note.string, note.fret});
         }
         // B5 sounds where the engine played it, the high E's 19th fret; F#5, played at the high E's
         // 14th fret, has the B string's lowest node.
         EXPECT_EQ(nodes, (std::vector<std::pair<int, int>>{
                              {1, 12}, {1, 19}, {2, 7}, {2, 12}, {3, 5}, {6, 4}, {4, 4}}));
         // The last key, 66, lies on no natural node of any open string, so it is fretted at 4 on
         // string 4 and sounds an octave up: 50 + 4 + 12 = 66.
         EXPECT_TRUE(tab.notes.back().artificial);
     },
     ringingRoot},
    {"sixteenths at 200 BPM",
     [](const juce::File&)
     {
         // Sixteen strums in each of four bars, one every 60 / 200 / 4 = 0.075 s, so the strings
         // of one strum sound close to the start of the next.
         auto a = chart("| C | G | Am | F |", "DUDUDUDUDUDUDUDU", "200");
         a.addArray({"--step", "1/16"});
         return a;
     },
     [](const ReadTab& tab, const juce::File& folder)
     {
         EXPECT_EQ(tab.beatsPerMeasure.size(), 4u) << "no bar added";
         // A tied continuation is no new attack, so the struck notes must match the note-ons of
         // the string MIDI one for one.
         EXPECT_EQ(static_cast<int>(struck(tab).size()), noteOnsIn(folder.getChildFile("out.mid")));
         std::map<std::pair<int, int>, int> chords;
         for (const auto& note : struck(tab))
         {
             EXPECT_FALSE(note.grace);
             ++chords[{note.measure, note.position}];
         }
         // 4 bars of 16 strums make 64 distinct places; a string written slightly late would add
         // another.
         EXPECT_EQ(chords.size(), 64u) << "one chord per strum";
     }},
    {"smooth chord change",
     [](const juce::File& folder)
     {
         // Key 48 holds for the whole bar and key 57 joins it halfway, so the chord changes while
         // the first key is still down.
         return midiInput(writeMidi(folder.getChildFile("c.mid"), {{0.0, 4.0, 48}, {2.0, 2.0, 57}}),
                          {"--set", "midiMode=Chord keys"});
     },
     [](const ReadTab& tab, const juce::File&)
     {
         std::map<int, std::set<int>> tiedIn, all; // by position in the first bar
         for (const auto& note : tab.notes)
             if (note.measure == 0)
             {
                 // Tied notes go into both maps, so the size of this set counts the kept strings
                 // and the struck ones together.
                 all[note.position].insert(note.string);
                 if (note.tieStop)
                     tiedIn[note.position].insert(note.string);
             }
         // Two quarters into the bar, where key 57 comes in.
         const int change = 2 * tab.divisions;
         ASSERT_EQ(all.count(change), 1u) << "the new chord starts on its beat";
         EXPECT_FALSE(tiedIn[change].empty()) << "the kept strings ring on into it";
         EXPECT_EQ(all[change].size(), 5u) << "kept and struck strings make one chord";
         // Any other position would mean that the change was split into strings released or struck
         // slightly apart.
         for (const auto& [position, strings] : all)
             EXPECT_TRUE(position == 0 || position == change) << "no chord between: " << position;
     },
     ringingRoot},
    {"ringing picked chord", [](const juce::File&) { return chart("| C |", "P......."); },
     [](const ReadTab& tab, const juce::File&)
     {
         EXPECT_TRUE(tab.text.contains("<words>let ring</words>"));
         // One pick in the bar strikes five strings once each; notes tied on to fill the bar are
         // not counted again.
         EXPECT_EQ(struck(tab).size(), 5u);
     },
     ringingRoot},
    {"palm mute and strum directions",
     [](const juce::File&)
     {
         auto a = chart("| C |", "D.U.D.U.");
         a.addArray({"--set", "palm=80"});
         return a;
     },
     [](const ReadTab& tab, const juce::File&)
     {
         // The wording stands over the staff and the mute belongs to single notes; both have to be
         // written.
         EXPECT_TRUE(tab.text.contains("<words>P.M.</words>"));
         EXPECT_TRUE(tab.text.contains("<mute>palm</mute>"));
         EXPECT_TRUE(tab.text.contains("<down-bow/>"));
         EXPECT_TRUE(tab.text.contains("<up-bow/>"));
     }},
    {"hammer-on",
     [](const juce::File& folder)
     {
         // The first note lasts 1.1 quarters and the second starts at 1.0: this overlap, with the
         // pitch rising from 60 to 62, is what the hammer-on is expected from.
         return midiInput(writeMidi(folder.getChildFile("l.mid"), {{0.0, 1.1, 60}, {1.0, 1.0, 62}}),
                          {"--guitar", "4", "--set", "leadArticulation=Legato"});
     },
     [](const ReadTab& tab, const juce::File&)
     {
         EXPECT_TRUE(tab.text.contains("<hammer-on type=\"start\""));
         EXPECT_TRUE(tab.text.contains("<slur type=\"start\""));
         EXPECT_TRUE(tab.text.contains("<slur type=\"stop\""));
     },
     ringingRoot},
    {"slide",
     [](const juce::File& folder)
     {
         // The same overlap as in the hammer-on case, here falling from 62 to 60.
         return midiInput(writeMidi(folder.getChildFile("s.mid"), {{0.0, 1.1, 62}, {1.0, 1.0, 60}}),
                          {"--guitar", "4", "--set", "leadArticulation=Slide"});
     },
     [](const ReadTab& tab, const juce::File&) { EXPECT_TRUE(tab.text.contains("<slide type=\"start\"")); },
     ringingRoot},
    {"accents",
     [](const juce::File& folder)
     {
         return midiInput(
             writeMidi(folder.getChildFile("a.mid"),
                       {{0.0, 0.5, 60, 70}, {1.0, 0.5, 62, 70}, {2.0, 0.5, 64, 127}, {3.0, 0.5, 65, 70}}));
     },
     [](const ReadTab& tab, const juce::File&)
     {
         // Only key 64 is played at 127 among notes at 70, so it alone may carry an accent; an
         // accent on any other note fails as well.
         for (const auto& note : struck(tab))
             EXPECT_EQ(note.accent, note.pitch == 64) << note.pitch;
     }},
    {"mixed triplets",
     [](const juce::File& folder)
     {
         // Three notes at thirds of the first beat, then two at halves of the second, so triplets
         // and plain eighths meet in one bar.
         const double third = 1.0 / 3.0;
         return midiInput(writeMidi(
             folder.getChildFile("t.mid"),
             {{0.0, 0.3, 60}, {third, 0.3, 62}, {2 * third, 0.3, 64}, {1.0, 0.45, 65}, {1.5, 0.45, 67}}));
     },
     [](const ReadTab& tab, const juce::File&)
     {
         const auto notes = struck(tab);
         ASSERT_EQ(notes.size(), 5u);
         for (size_t i = 0; i < notes.size(); ++i)
             EXPECT_EQ(notes[i].triplet, i < 3) << "note " << i;
         // The fourth note falls on quarter 1 and the fifth on quarter 1.5; with 480 divisions
         // that is 480 and 720.
         EXPECT_EQ(notes[3].position, tab.divisions);
         EXPECT_EQ(notes[4].position, tab.divisions * 3 / 2);
         EXPECT_TRUE(tab.text.contains("<tuplet type=\"start\""));
         EXPECT_TRUE(tab.text.contains("<tuplet type=\"stop\""));
     }},
    {"4/4 to 3/4",
     [](const juce::File& folder)
     {
         return midiInput(writeMidi(folder.getChildFile("m.mid"),
                                    {{0.0, 1.0, 60}, {4.0, 1.0, 62}, {7.0, 1.0, 64}},
                                    {{{0, 4, 4}}, {{4, 3, 4}}}));
     },
     [](const ReadTab& tab, const juce::File& folder)
     {
         ASSERT_EQ(tab.beatsPerMeasure.size(), 3u);
         EXPECT_EQ(tab.beatsPerMeasure[0], 4);
         EXPECT_EQ(tab.beatsPerMeasure[1], 3);
         // The first bar covers quarters 0 to 4 and the second, in 3/4, quarters 4 to 7, so the
         // note at quarter 7 is the eighth beat counted from one.
         EXPECT_EQ(struck(tab)[2].measure, 2) << "beat 8 opens the third bar";
         juce::FileInputStream stream(folder.getChildFile("out.mid"));
         juce::MidiFile file;
         ASSERT_TRUE(file.readFrom(stream));
         juce::MidiMessageSequence signatures;
         file.findAllTimeSigEvents(signatures);
         // The string MIDI must carry the change of signature as well as the tab.
         EXPECT_EQ(signatures.getNumEvents(), 2);
     }},
    {"two passes",
     [](const juce::File&)
     {
         auto a = chart("| C |", "D.......");
         a.addArray({"--sound", "Archtop Clean", "--sound", "Humbucker Rock"});
         return a;
     },
     [](const ReadTab&, const juce::File& folder)
     {
         std::vector<double> firsts;
         noteOnsIn(folder.getChildFile("out.mid"), &firsts);
         // Each pass has a track of its own, and a further track, even one without notes, would
         // make this three.
         ASSERT_EQ(firsts.size(), 2u);
         EXPECT_NEAR(firsts[0], 0.0, 0.001);
         // One bar of chart and one bar apart at 96 BPM: the second pass starts 5 s in.
         EXPECT_NEAR(firsts[1], 5.0, 0.001);
     }},
    {"the demo chart", [](const juce::File&) { return chart("| C | G/B | Am7 | Fmaj7 |", "D.DU.UDU"); },
     [](const ReadTab& tab, const juce::File&)
     {
         std::map<int, int> open; // string: tie starts not yet stopped
         for (const auto& note : tab.notes)
         {
             // A note in the middle of a chain takes one away and adds one, so only the ends of a
             // chain change the count. Above 0 at the end, a tie was never stopped; below 0, a
             // stop had no start.
             if (note.tieStop)
                 --open[note.string];
             if (note.tieStart)
                 ++open[note.string];
         }
         for (const auto& [string, count] : open)
             EXPECT_EQ(count, 0) << "string " << string;
     }},
};
} // namespace

TEST(TabCases, EveryCaseSaysWhatTheGuitarPlayedAndReadsAsValidMusicXml)
{
    for (const auto& c : cases)
    {
        // A new folder for each case, so no check can read an out.* file left by the case before.
        ScopedFolder folder;
        const auto xml = folder.folder.getChildFile("out.musicxml");
        // Must come before the render, as this call writes the MIDI file that the arguments name.
        auto arguments = c.input(folder.folder);
        arguments.addArray({"--samples", c.root().getFullPathName(), "--tail", "0", "--out",
                            folder.folder.getChildFile("out.wav").getFullPathName(), "--tab",
                            xml.getFullPathName(), "--tab",
                            folder.folder.getChildFile("out.txt").getFullPathName(), "--string-midi",
                            folder.folder.getChildFile("out.mid").getFullPathName()});
        const auto run = runRender(arguments, folder.folder);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        // Without its slashes the name stays a single folder: "4/4 to 3/4" becomes "4-4-to-3-4".
        const auto kept = juce::String(c.name).replaceCharacters(" /", "--");
        // Handed over before the checks, so a case that fails them has still passed its files on.
        for (const auto& file : folder.folder.findChildFiles(juce::File::findFiles, false, "out.*"))
            keepForNotationPrograms(kept + "/" + file.getFileName(), file);
        const auto tab = readTab(xml);
        // A failed assertion here ends the whole test, while the expectations further down let the
        // remaining cases run.
        ASSERT_FALSE(tab.notes.empty()) << c.name;
        expectPitchesAgree(tab, c.name);
        c.check(tab, folder.folder);
        // The plain text tab has to fit a page 80 characters wide, whatever the music.
        for (const auto& line :
             juce::StringArray::fromLines(folder.folder.getChildFile("out.txt").loadFileAsString()))
            EXPECT_LE(line.length(), 80) << c.name << ": " << line;
        EXPECT_EQ(musicXmlSchemaErrors(xml), "") << c.name;
    }
}

} // namespace rasmet::test
