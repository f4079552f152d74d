/*
 * Writes a tab score as a MusicXML 4.0 document by building an XML tree and turning it into text
 * at the end. musicXmlTab lists the parts, then writes each one measure by measure; addMeasure
 * walks the events in their stored order and puts tempo, chord symbols and span marks in front of
 * the notes they belong to. Child elements are appended in the order the MusicXML schema expects,
 * so moving a call can make the file invalid. Times stay in the score's own units and are
 * converted to divisions only when a duration is written.
 */
#include "notation/MusicXmlTab.h"

#include "harmony/NoteNames.h"
#include "notation/HarmonyKinds.h"

#include <algorithm>
#include <cmath>

namespace rasmet::notation
{
namespace
{
const char* const doctype =
    R"(<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" )"
    R"("http://www.musicxml.org/dtds/partwise.dtd">)";

// Palm mute and let ring get separate dash numbers, so the two can overlap and each stop still
// finds its own start.
constexpr int palmMuteLine = 1;
constexpr int letRingLine = 2;

void addText(juce::XmlElement& parent, const char* name, const juce::String& text)
{
    parent.createNewChildElement(name)->addTextElement(text);
}

// Step and alteration of a pitch class as the instrument names notes ("C#", "Eb").
std::pair<juce::String, int> spelling(int pitchClass)
{
    // Only the last character counts as an accidental, so C# splits into C and 1, and Eb into E
    // and -1.
    const juce::String name = noteName(pitchClass);
    const int alter = name.endsWithChar('#') ? 1 : name.endsWithChar('b') ? -1 : 0;
    return {name.substring(0, 1), alter};
}

// The typed root or bass letter keeps its spelling when it names the same pitch class.
std::pair<juce::String, int> typedSpelling(const juce::String& text, int pitchClass)
{
    if (text.isEmpty())
        return spelling(pitchClass);
    const auto letter = juce::String::charToString(juce::CharacterFunctions::toUpperCase(text[0]));
    // A letter's place in this string is its semitone above C, with spaces standing for the black
    // keys: D is 2, F is 5. A character that is not a note letter, such as the 9 after the slash
    // of C6/9, is not found and falls back to the instrument's spelling.
    const int natural = juce::String("C D EF G A B").indexOf(letter);
    if (natural < 0)
        return spelling(pitchClass);
    const int alter = text.length() > 1 && text[1] == '#' ? 1 : text.length() > 1 && text[1] == 'b' ? -1 : 0;
    // The typed letter is kept only if it agrees with the chord's own pitch class. Db for 1 gives
    // 2 - 1 = 1 and stays Db, even if the instrument would say C#. Both sides are wrapped, so Cb,
    // at -1, matches 11.
    if (((natural + alter) % 12 + 12) % 12 != ((pitchClass % 12) + 12) % 12)
        return spelling(pitchClass);
    return {letter, alter};
}

void addHarmony(juce::XmlElement& measure, const ChordMark& chord)
{
    auto* harmony = measure.createNewChildElement("harmony");
    // The last slash is taken because a suffix can hold one itself, as in C6/9/E, where the bass
    // is E. It is used only when the chord has a bass.
    const int slash = chord.symbol.lastIndexOfChar('/');
    const auto rootText = chord.symbol.trimStart();
    const auto [rootStep, rootAlter] = typedSpelling(rootText, chord.root);
    auto* root = harmony->createNewChildElement("root");
    addText(*root, "root-step", rootStep);
    if (rootAlter != 0)
        addText(*root, "root-alter", juce::String(rootAlter));
    const auto kind = harmonyKindForSuffix(chord.suffix);
    auto* kindElement = harmony->createNewChildElement("kind");
    kindElement->setAttribute("text", chord.suffix);
    kindElement->addTextElement(kind.kind);
    if (chord.bass >= 0)
    {
        const auto [bassStep, bassAlter] =
            typedSpelling(slash >= 0 ? chord.symbol.substring(slash + 1).trim() : juce::String(), chord.bass);
        auto* bass = harmony->createNewChildElement("bass");
        addText(*bass, "bass-step", bassStep);
        if (bassAlter != 0)
            addText(*bass, "bass-alter", juce::String(bassAlter));
    }
    juce::StringArray degrees;
    degrees.addTokens(kind.degrees, " ", "");
    degrees.removeEmptyStrings();
    for (const auto& token : degrees)
    {
        // Splits a token into value, alteration and type: add9-1 gives 9, -1 and add, while add11
        // has no sign and gets alteration 0.
        const bool alterOnly = token.startsWith("alter");
        const auto rest = token.fromFirstOccurrenceOf(alterOnly ? "alter" : "add", false, false);
        const int sign = rest.indexOfAnyOf("+-");
        auto* degree = harmony->createNewChildElement("degree");
        degree->setAttribute("print-object", "no"); // the kind's text already shows it
        addText(*degree, "degree-value", sign >= 0 ? rest.substring(0, sign) : rest);
        addText(*degree, "degree-alter", sign >= 0 ? juce::String(rest.substring(sign).getIntValue()) : "0");
        addText(*degree, "degree-type", alterOnly ? "alter" : "add");
    }
}

void addTempo(juce::XmlElement& measure, double bpm)
{
    auto* direction = measure.createNewChildElement("direction");
    direction->setAttribute("placement", "above");
    auto* metronome = direction->createNewChildElement("direction-type")->createNewChildElement("metronome");
    addText(*metronome, "beat-unit", "quarter");
    // Rounded to hundredths once, so the printed mark and the playback tempo agree: 92.3456
    // becomes 92.35 in both.
    const double rounded = std::round(bpm * 100.0) / 100.0;
    addText(*metronome, "per-minute", juce::String(rounded));
    direction->createNewChildElement("sound")->setAttribute("tempo", rounded);
}

void addAttributes(juce::XmlElement& measure, const TabScore& score, const TabPart& part,
                   const TabMeasure& source, bool first)
{
    // After the first measure only a change of meter needs an attributes element; divisions, clef,
    // tuning and capo are given once and stay in force for the part.
    if (!first && !source.meterChanges)
        return;
    auto* attributes = measure.createNewChildElement("attributes");
    if (first)
        addText(*attributes, "divisions", juce::String(score.divisions));
    auto* time = attributes->createNewChildElement("time");
    addText(*time, "beats", juce::String(source.beats));
    addText(*time, "beat-type", juce::String(source.beatType));
    if (!first)
        return;
    auto* clef = attributes->createNewChildElement("clef");
    addText(*clef, "sign", "TAB");
    addText(*clef, "line", "5");
    auto* details = attributes->createNewChildElement("staff-details");
    addText(*details, "staff-lines", "6");
    // Line 1 is the bottom line: the low E string. The open strings as tuned; the capo raises them.
    for (int line = 1; line <= 6; ++line)
    {
        const int open = part.tuning.openNotes[static_cast<std::size_t>(line - 1)];
        auto* staffTuning = details->createNewChildElement("staff-tuning");
        staffTuning->setAttribute("line", line);
        const auto [step, alter] = spelling(open);
        addText(*staffTuning, "tuning-step", step);
        if (alter != 0)
            addText(*staffTuning, "tuning-alter", juce::String(alter));
        // MIDI note 0 lies in octave -1, so 40 gives 3 - 1 = 2, the E2 of a standard low string.
        addText(*staffTuning, "tuning-octave", juce::String(open / 12 - 1));
    }
    if (part.tuning.capo > 0)
        addText(*details, "capo", juce::String(part.tuning.capo));
}

// Writes one end of a slide, hammer-on or pull-off. The technical pointer is passed by reference:
// whichever mark needs the element first creates it, and the caller goes on filling the same one,
// so a note gets a single technical element.
void addConnection(juce::XmlElement& notations, juce::XmlElement*& technical, TabConnection kind,
                   const char* type, int string)
{
    if (kind == TabConnection::none)
        return;
    if (kind == TabConnection::slideUp || kind == TabConnection::slideDown)
    {
        auto* slide = notations.createNewChildElement("slide");
        slide->setAttribute("type", type);
        // The string number tells apart connections that run at the same time on several strings;
        // both ends must use the same one to pair up.
        slide->setAttribute("number", string);
        return;
    }
    // The slur is what notation programs draw; the technical mark says which it is.
    auto* slur = notations.createNewChildElement("slur");
    slur->setAttribute("type", type);
    slur->setAttribute("number", string);
    if (technical == nullptr)
        technical = notations.createNewChildElement("technical");
    auto* element =
        technical->createNewChildElement(kind == TabConnection::hammerOn ? "hammer-on" : "pull-off");
    element->setAttribute("type", type);
    element->setAttribute("number", string);
    if (juce::String(type) == "start")
        element->addTextElement(kind == TabConnection::hammerOn ? "H" : "P");
}

// Writes one note of an event, or a rest when note is null. Marks that belong to the whole chord,
// such as tuplets, accent and strum, go on its first note only.
void addNote(juce::XmlElement& measure, const TabEvent& event, const TabNote* note, bool firstOfChord,
             int unitsPerDivision)
{
    auto* element = measure.createNewChildElement("note");
    if (event.grace)
        element->createNewChildElement("grace")->setAttribute("slash", "yes");
    // A chord element makes this note share the onset of the one before it, so the first note of
    // an event must go without it or it would sound with the previous event.
    if (!firstOfChord)
        element->createNewChildElement("chord");
    if (note == nullptr)
        element->createNewChildElement("rest");
    else
    {
        auto* pitch = element->createNewChildElement("pitch");
        const auto [step, alter] = spelling(note->midiNote);
        addText(*pitch, "step", step);
        if (alter != 0)
            addText(*pitch, "alter", juce::String(alter));
        addText(*pitch, "octave", juce::String(note->midiNote / 12 - 1));
    }
    // A grace note takes no time of its own, and MusicXML gives it no duration.
    if (!event.grace)
        addText(*element, "duration", juce::String(event.duration / unitsPerDivision));
    const bool tieStop = note != nullptr && note->tieStop;
    const bool tieStart = note != nullptr && note->tieStart;
    // tie is the sounding connection and tied, further down, the drawn one; both are written, stop
    // before start, for a note in the middle of a tied run.
    if (tieStop)
        element->createNewChildElement("tie")->setAttribute("type", "stop");
    if (tieStart)
        element->createNewChildElement("tie")->setAttribute("type", "start");
    addText(*element, "voice", "1");
    addText(*element, "type", event.value.type);
    if (event.value.dotted)
        element->createNewChildElement("dot");
    if (event.value.triplet)
    {
        auto* modification = element->createNewChildElement("time-modification");
        addText(*modification, "actual-notes", "3");
        addText(*modification, "normal-notes", "2");
    }

    const bool marksChord = firstOfChord && (event.tupletStart || event.tupletStop || event.accent ||
                                             event.strum != StrokeDirection::none);
    // A rest can still open or close a tuplet bracket; a rest without any mark leaves here, before
    // an empty notations element is made.
    if (note == nullptr && !marksChord)
        return;
    auto* notations = element->createNewChildElement("notations");
    if (firstOfChord && event.tupletStart)
    {
        auto* tuplet = notations->createNewChildElement("tuplet");
        tuplet->setAttribute("type", "start");
        tuplet->setAttribute("bracket", "yes");
    }
    if (firstOfChord && event.tupletStop)
        notations->createNewChildElement("tuplet")->setAttribute("type", "stop");
    if (firstOfChord && event.accent)
        notations->createNewChildElement("articulations")->createNewChildElement("accent");
    if (note == nullptr)
        return;
    if (tieStop)
        notations->createNewChildElement("tied")->setAttribute("type", "stop");
    if (tieStart)
        notations->createNewChildElement("tied")->setAttribute("type", "start");
    juce::XmlElement* technical = nullptr;
    addConnection(*notations, technical, note->fromPrevious, "stop", note->string);
    addConnection(*notations, technical, note->toNext, "start", note->string);
    if (technical == nullptr)
        technical = notations->createNewChildElement("technical");
    // A down strum is a downward pick stroke, an up strum an upward one.
    if (firstOfChord && event.strum == StrokeDirection::down)
        technical->createNewChildElement("down-bow");
    if (firstOfChord && event.strum == StrokeDirection::up)
        technical->createNewChildElement("up-bow");
    if (note->harmonic == TabHarmonic::natural)
    {
        // The written pitch is the one that sounds, as for every other note of the tab.
        auto* harmonic = technical->createNewChildElement("harmonic");
        harmonic->createNewChildElement("natural");
        harmonic->createNewChildElement("sounding-pitch");
    }
    if (note->harmonic == TabHarmonic::artificial)
    {
        auto* harmonic = technical->createNewChildElement("harmonic");
        harmonic->createNewChildElement("artificial");
        harmonic->createNewChildElement("touching-pitch");
    }
    addText(*technical, "string", juce::String(note->string));
    addText(*technical, "fret", juce::String(note->fret));
    // play hangs on the note itself, not on notations, and the schema puts it after them, so it
    // comes last.
    if (note->articulation == PlayArticulation::mute)
        addText(*element->createNewChildElement("play"), "mute", "palm");
}

void addEvent(juce::XmlElement& measure, const TabEvent& event, int unitsPerDivision)
{
    // An event without notes is a rest, written once and treated as the first of its chord so that
    // it can carry tuplet marks.
    if (event.notes.empty())
        addNote(measure, event, nullptr, true, unitsPerDivision);
    for (std::size_t n = 0; n < event.notes.size(); ++n)
        addNote(measure, event, &event.notes[n], n == 0, unitsPerDivision);
}

void addSpanStart(juce::XmlElement& measure, const TabSpan& span)
{
    auto* direction = measure.createNewChildElement("direction");
    direction->setAttribute("placement", "above");
    addText(*direction->createNewChildElement("direction-type"), "words",
            span.kind == TabSpan::Kind::palmMute ? "P.M." : "let ring");
    auto* dashes = direction->createNewChildElement("direction-type")->createNewChildElement("dashes");
    dashes->setAttribute("type", "start");
    dashes->setAttribute("number", span.kind == TabSpan::Kind::palmMute ? palmMuteLine : letRingLine);
}

void addSpanStop(juce::XmlElement& measure, const TabSpan& span)
{
    auto* direction = measure.createNewChildElement("direction");
    direction->setAttribute("placement", "above");
    auto* dashes = direction->createNewChildElement("direction-type")->createNewChildElement("dashes");
    dashes->setAttribute("type", "stop");
    dashes->setAttribute("number", span.kind == TabSpan::Kind::palmMute ? palmMuteLine : letRingLine);
}

void addMeasure(juce::XmlElement& part, const TabScore& score, const TabPart& source, std::size_t index)
{
    const auto& measure = source.measures[index];
    auto* element = part.createNewChildElement("measure");
    element->setAttribute("number", static_cast<int>(index + 1));
    addAttributes(*element, score, source, measure, index == 0);

    // A span stops at the first event boundary at or after its end.
    int boundary = measure.start;
    // Closes the spans that end after the last boundary and no later than the given position, then
    // moves the boundary there. Leaving out the lower limit keeps a span from being closed twice:
    // one ending exactly on the bar line is closed by the final call for this measure, and a next
    // measure that starts at that same position passes over it.
    auto stopUpTo = [&](int at)
    {
        for (const auto& span : source.spans)
            if (span.end > span.start && span.end > boundary && span.end <= at)
                addSpanStop(*element, span);
        boundary = at;
    };
    int previous = -1;
    for (const auto& event : measure.events)
    {
        const int at = measure.start + event.position;
        // When several events share a position, the marks for it are written once, before the
        // first of them.
        if (at != previous)
        {
            // Stops come before new starts, so a span ending where the next of its kind begins
            // frees its dash number first.
            if (at > boundary)
                stopUpTo(at);
            // The score's tempo is the first part's, as notation programs show it once.
            for (const auto& tempo : measure.tempos)
                if (tempo.position == event.position && &source == &score.parts.front())
                    addTempo(*element, tempo.bpm);
            // Chord symbols, like tempos, are matched by exact position, so they appear only where
            // an event begins.
            for (const auto& harmony : measure.harmonies)
                if (harmony.position == event.position)
                    addHarmony(*element, harmony.chord);
            for (const auto& span : source.spans)
                if (span.start == at && span.end > span.start)
                    addSpanStart(*element, span);
            previous = at;
        }
        addEvent(*element, event, TabScore::unitsPerQuarter / score.divisions);
    }
    // A span can end after the last event has started, so ends up to and on the bar line are
    // caught here.
    stopUpTo(measure.start + measure.length);
    if (measure.sectionEnd)
    {
        auto* barline = element->createNewChildElement("barline");
        barline->setAttribute("location", "right");
        addText(*barline, "bar-style", "light-light");
    }
}

juce::String instrumentId(std::size_t part)
{
    // score-instrument and midi-instrument must carry the same id, so both get it from here; the
    // first part gives P1-I1.
    return "P" + juce::String(static_cast<int>(part + 1)) + "-I1";
}
} // namespace

juce::String musicXmlTab(const TabScore& score)
{
    juce::XmlElement root("score-partwise");
    root.setAttribute("version", "4.0");
    auto* identification = root.createNewChildElement("identification");
    auto* encoding = identification->createNewChildElement("encoding");
    addText(*encoding, "software", "Halvern Corvel"); // no date: the same playing writes the same bytes

    auto* partList = root.createNewChildElement("part-list");
    for (std::size_t p = 0; p < score.parts.size(); ++p)
    {
        const auto& part = score.parts[p];
        auto* scorePart = partList->createNewChildElement("score-part");
        scorePart->setAttribute("id", "P" + juce::String(static_cast<int>(p + 1)));
        addText(*scorePart, "part-name", part.name);
        // Notation programs choose the instrument, and its sound, from these.
        auto* instrument = scorePart->createNewChildElement("score-instrument");
        instrument->setAttribute("id", instrumentId(p));
        addText(*instrument, "instrument-name", "Electric Guitar");
        addText(*instrument, "instrument-sound", "pluck.guitar.electric");
        auto* midi = scorePart->createNewChildElement("midi-instrument");
        midi->setAttribute("id", instrumentId(p));
        // Channel 10 is left out because General MIDI keeps it for drums: parts 0 to 8 get 1 to 9,
        // parts 9 to 14 get 11 to 16, and part 15 starts again at 1.
        addText(*midi, "midi-channel", juce::String(static_cast<int>(p % 15 + (p % 15 >= 9 ? 2 : 1))));
        addText(*midi, "midi-program", juce::String(part.midiProgram));
    }
    for (std::size_t p = 0; p < score.parts.size(); ++p)
    {
        auto* part = root.createNewChildElement("part");
        // The id must repeat the one in the part list, which ties the measures to their name and
        // instrument.
        part->setAttribute("id", "P" + juce::String(static_cast<int>(p + 1)));
        for (std::size_t m = 0; m < score.parts[p].measures.size(); ++m)
            addMeasure(*part, score, score.parts[p], m);
    }

    // JUCE's own header is switched off because the declaration and doctype are put in front by
    // hand.
    auto format = juce::XmlElement::TextFormat().withoutHeader();
    return juce::String(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)") + "\n" + doctype + "\n" +
           root.toString(format);
}

} // namespace rasmet::notation
