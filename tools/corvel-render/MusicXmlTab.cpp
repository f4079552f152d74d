/*
 * Builds a MusicXML document with one tablature part per score part, as an XML tree in memory that
 * is printed at the end. The work descends from part to measure, event and note, and each duration
 * is cut into written note values from a table made once from the score's divisions. MusicXML
 * prescribes the order of most child elements, so the order in which they are created is part of
 * the output format. The tree owns the elements; the functions only hold pointers that last as
 * long as the root.
 */
#include "corvel-render/MusicXmlTab.h"

#include "corvel-render/HarmonyKinds.h"
#include "harmony/NoteNames.h"

#include <algorithm>
#include <cmath>

namespace rasmet::render
{
namespace
{
const char* const doctype =
    R"(<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 4.0 Partwise//EN" )"
    R"("http://www.musicxml.org/dtds/partwise.dtd">)";

// A written note value and its length in divisions.
struct NoteValue
{
    const char* type;
    bool dotted;
    bool triplet;
    int units;
};

// Lists the plain, dotted and triplet values that are a whole number of divisions, longest first.
// With 12 divisions per quarter an eighth is 6, dotted 9 and as a triplet 4, while a dotted 16th
// would be 4.5 and is left out.
std::vector<NoteValue> noteValues(int divisions)
{
    struct Type
    {
        const char* name;
        double quarters;
    };
    const Type types[] = {{"whole", 4.0}, {"half", 2.0},   {"quarter", 1.0}, {"eighth", 0.5},
                          {"16th", 0.25}, {"32nd", 0.125}, {"64th", 0.0625}};
    std::vector<NoteValue> values;
    auto add = [&](const char* name, double units, bool dotted, bool triplet)
    {
        // Thirds are not exact in binary, so a length this close to a whole number counts as whole
        // and is rounded, not cut off.
        if (units >= 1.0 && std::abs(units - std::round(units)) < 1.0e-9)
            values.push_back({name, dotted, triplet, static_cast<int>(std::lround(units))});
    };
    for (const auto& type : types)
    {
        add(type.name, type.quarters * divisions, false, false);
        add(type.name, type.quarters * 1.5 * divisions, true, false);
        add(type.name, type.quarters * divisions * 2.0 / 3.0, false, true);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const NoteValue& a, const NoteValue& b) { return a.units > b.units; });
    return values;
}

// A duration written as tied note values, longest first. A value of one division always exists,
// since the grid is built from written values.
std::vector<NoteValue> splitDuration(int units, const std::vector<NoteValue>& values)
{
    std::vector<NoteValue> pieces;
    while (units > 0)
    {
        // The first value that fits is also the longest, because the table is sorted. With 12
        // divisions per quarter, 15 units become a quarter of 12 and a 16th of 3.
        auto value =
            std::find_if(values.begin(), values.end(), [&](const NoteValue& v) { return v.units <= units; });
        // Without a fitting value the loop would read past the table; leaving here returns pieces
        // that add up to less than the duration.
        if (value == values.end())
            break;
        pieces.push_back(*value);
        units -= value->units;
    }
    return pieces;
}

void addText(juce::XmlElement& parent, const char* name, const juce::String& text)
{
    parent.createNewChildElement(name)->addTextElement(text);
}

// Step and alteration of a pitch class as the instrument names notes ("C#", "Eb").
std::pair<juce::String, int> spelling(int pitchClass)
{
    const juce::String name = noteName(pitchClass);
    // Callers pass whole MIDI note numbers as well as pitch classes. The name is taken as one
    // letter with at most one sign, so its first character is the step.
    const int alter = name.endsWithChar('#') ? 1 : name.endsWithChar('b') ? -1 : 0;
    return {name.substring(0, 1), alter};
}

// The typed root or bass letter keeps its spelling when it names the same pitch class.
std::pair<juce::String, int> typedSpelling(const juce::String& text, int pitchClass)
{
    if (text.isEmpty())
        return spelling(pitchClass);
    const auto letter = juce::String::charToString(juce::CharacterFunctions::toUpperCase(text[0]));
    // A letter's place in this text is its distance from C in semitones: D is at 2, E at 4, F at
    // 5, B at 11. Other letters are not found and fall back to the instrument's own name.
    const int natural = juce::String("C D EF G A B").indexOf(letter);
    if (natural < 0)
        return spelling(pitchClass);
    const int alter = text.length() > 1 && text[1] == '#' ? 1 : text.length() > 1 && text[1] == 'b' ? -1 : 0;
    // Adding 12 before the second remainder brings negative values into 0 to 11. A typed Cb is 0 -
    // 1 = -1, which becomes 11 and matches B, so the Cb is kept.
    if (((natural + alter) % 12 + 12) % 12 != ((pitchClass % 12) + 12) % 12)
        return spelling(pitchClass);
    return {letter, alter};
}

void addHarmony(juce::XmlElement& measure, const ChordMark& chord)
{
    auto* harmony = measure.createNewChildElement("harmony");
    const int slash = chord.symbol.lastIndexOfChar('/');
    // typedSpelling looks at the first two characters only, so the whole symbol can be passed:
    // F#m7/C# gives F raised by 1.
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
    // A negative bass means that none is written. The format wants the bass after the kind and
    // before the degrees.
    if (chord.bass >= 0)
    {
        // The text after the last slash counts, so a symbol such as C6/9/E gives E. Without a
        // slash the empty text makes typedSpelling name the pitch class itself.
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
        // A token is add or alter, a degree and perhaps a signed change: alter5-1 gives value 5,
        // alteration -1 and type alter, while add9 has no sign and gets alteration 0.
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
    // Tempos stored as whole microseconds seldom come out even: 428571 per quarter is 140.00014
    // BPM and is written as 140. The printed mark and the playback tempo share the rounded value.
    const double rounded = std::round(bpm * 100.0) / 100.0;
    addText(*metronome, "per-minute", juce::String(rounded));
    direction->createNewChildElement("sound")->setAttribute("tempo", rounded);
}

void addAttributes(juce::XmlElement& measure, const TabScore& score, const StringTuning& tuning)
{
    auto* attributes = measure.createNewChildElement("attributes");
    addText(*attributes, "divisions", juce::String(score.divisions));
    auto* time = attributes->createNewChildElement("time");
    addText(*time, "beats", juce::String(score.beats));
    addText(*time, "beat-type", juce::String(score.beatType));
    auto* clef = attributes->createNewChildElement("clef");
    addText(*clef, "sign", "TAB");
    addText(*clef, "line", "5");
    auto* details = attributes->createNewChildElement("staff-details");
    addText(*details, "staff-lines", "6");
    // Line 1 is the bottom line: the low E string.
    for (int line = 1; line <= 6; ++line)
    {
        const int open = tuning.openNotes[static_cast<std::size_t>(line - 1)];
        auto* staffTuning = details->createNewChildElement("staff-tuning");
        staffTuning->setAttribute("line", line);
        const auto [step, alter] = spelling(open);
        addText(*staffTuning, "tuning-step", step);
        if (alter != 0)
            addText(*staffTuning, "tuning-alter", juce::String(alter));
        // MIDI note 60 is C4, hence the minus 1: an open string at note 40 gives 40 / 12 - 1 = 2,
        // the E2 of a low E string.
        addText(*staffTuning, "tuning-octave", juce::String(open / 12 - 1));
    }
    if (tuning.capo > 0)
        addText(*details, "capo", juce::String(tuning.capo));
}

// Writes one end of a slide, hammer-on or pull-off. The technical pointer is passed by reference
// so that the element is created on first need and then shared by both ends and by addNote.
void addConnection(juce::XmlElement& notations, juce::XmlElement*& technical, TabConnection kind,
                   const char* type, int string)
{
    if (kind == TabConnection::none)
        return;
    juce::XmlElement* element = nullptr;
    if (kind == TabConnection::slideUp || kind == TabConnection::slideDown)
        element = notations.createNewChildElement("slide");
    else
    {
        if (technical == nullptr)
            technical = notations.createNewChildElement("technical");
        element =
            technical->createNewChildElement(kind == TabConnection::hammerOn ? "hammer-on" : "pull-off");
        // The letter stands at the start only; otherwise each hammer-on or pull-off would show it
        // twice.
        if (juce::String(type) == "start")
            element->addTextElement(kind == TabConnection::hammerOn ? "H" : "P");
    }
    element->setAttribute("type", type);
    // The string number pairs a start with its stop, which keeps connections on different strings
    // of a chord apart. Both ends must therefore carry the same string.
    element->setAttribute("number", string);
}

// Writes one piece of a note, or of a rest if note is null. The piece flags say whether a tie from
// an earlier piece or to a later one is needed, besides the ties the note itself has.
void addNote(juce::XmlElement& measure, const TabNote* note, bool chord, const NoteValue& value,
             bool firstPiece, bool lastPiece)
{
    auto* element = measure.createNewChildElement("note");
    // The chord mark has to come before the pitch; it makes the note sound together with the one
    // before it instead of after it.
    if (chord)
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
    addText(*element, "duration", juce::String(value.units));
    // Pieces of one note are tied to each other: of three, the first starts a tie, the second
    // stops one and starts one, and the third stops one. Rests are never tied.
    const bool tieStop = note != nullptr && (note->tieStop || !firstPiece);
    const bool tieStart = note != nullptr && (note->tieStart || !lastPiece);
    if (tieStop)
        element->createNewChildElement("tie")->setAttribute("type", "stop");
    if (tieStart)
        element->createNewChildElement("tie")->setAttribute("type", "start");
    addText(*element, "voice", "1");
    addText(*element, "type", value.type);
    if (value.dotted)
        element->createNewChildElement("dot");
    if (value.triplet)
    {
        auto* modification = element->createNewChildElement("time-modification");
        addText(*modification, "actual-notes", "3");
        // A triplet puts three notes in the time of two, which matches the factor 2 / 3 in
        // noteValues.
        addText(*modification, "normal-notes", "2");
    }
    if (note == nullptr)
        return;

    // The tie elements above concern the sound; tied repeats them for the drawn curve, so both
    // must follow the same two flags.
    auto* notations = element->createNewChildElement("notations");
    if (tieStop)
        notations->createNewChildElement("tied")->setAttribute("type", "stop");
    if (tieStart)
        notations->createNewChildElement("tied")->setAttribute("type", "start");
    juce::XmlElement* technical = nullptr;
    // A connection arrives at the first piece and leaves from the last. Written on each piece, a
    // tied note would seem to be struck or slid to again in the middle.
    if (firstPiece)
        addConnection(*notations, technical, note->fromPrevious, "stop", note->string);
    if (lastPiece)
        addConnection(*notations, technical, note->toNext, "start", note->string);
    // String and fret are written for each pitched note, so the element is made here if no
    // hammer-on or pull-off has made it.
    if (technical == nullptr)
        technical = notations->createNewChildElement("technical");
    if (note->articulation == PlayArticulation::harmonic)
        technical->createNewChildElement("harmonic")->createNewChildElement("natural");
    addText(*technical, "string", juce::String(note->string));
    addText(*technical, "fret", juce::String(note->fret));
    // The play element belongs after notations in a note, so palm muting is added last.
    if (note->articulation == PlayArticulation::mute)
        addText(*element->createNewChildElement("play"), "mute", "palm");
}

void addEvent(juce::XmlElement& measure, const TabEvent& event, const std::vector<NoteValue>& values)
{
    const auto pieces = splitDuration(event.duration, values);
    // Pieces form the outer loop because a chord's notes must follow each other directly: all
    // strings get the first piece, then all get the second. An event without notes becomes a rest,
    // and a duration of 0 writes nothing.
    for (std::size_t p = 0; p < pieces.size(); ++p)
    {
        const bool first = p == 0;
        const bool last = p + 1 == pieces.size();
        if (event.notes.empty())
            addNote(measure, nullptr, false, pieces[p], first, last);
        for (std::size_t n = 0; n < event.notes.size(); ++n)
            addNote(measure, &event.notes[n], n > 0, pieces[p], first, last);
    }
}

void addMeasure(juce::XmlElement& part, const TabScore& score, const TabPart& source, std::size_t index,
                const std::vector<NoteValue>& values)
{
    const auto& measure = source.measures[index];
    auto* element = part.createNewChildElement("measure");
    element->setAttribute("number", static_cast<int>(index + 1));
    // Divisions, meter and tuning hold until they are changed, so the first measure alone carries
    // them.
    if (index == 0)
        addAttributes(*element, score, source.tuning);

    // A silent bar is written as one whole-measure rest without a note type, whatever its length.
    // A bar with chord symbols must take the other path, since this one writes none.
    if (measure.events.size() == 1 && measure.events[0].notes.empty() && measure.harmonies.empty())
    {
        // With a single rest in the bar there is no later place to attach a tempo, so all of them
        // go in front of it.
        for (const auto& tempo : measure.tempos)
            addTempo(*element, tempo.bpm);
        auto* rest = element->createNewChildElement("note");
        rest->createNewChildElement("rest")->setAttribute("measure", "yes");
        addText(*rest, "duration", juce::String(score.barUnits));
        addText(*rest, "voice", "1");
        return;
    }
    for (const auto& event : measure.events)
    {
        // Tempos and chord symbols are placed by writing them just before the event that starts at
        // their position. The match is exact, so an event must start wherever one of them stands,
        // or it will not appear.
        for (const auto& tempo : measure.tempos)
            if (tempo.position == event.position)
                addTempo(*element, tempo.bpm);
        for (const auto& harmony : measure.harmonies)
            if (harmony.position == event.position)
                addHarmony(*element, harmony.chord);
        addEvent(*element, event, values);
    }
}
} // namespace

juce::String musicXmlTab(const TabScore& score)
{
    juce::XmlElement root("score-partwise");
    root.setAttribute("version", "4.0");
    auto* identification = root.createNewChildElement("identification");
    auto* encoding = identification->createNewChildElement("encoding");
    addText(*encoding, "software", "Halvern Corvel corvel-render"); // no date: a render repeats byte for byte

    auto* partList = root.createNewChildElement("part-list");
    for (std::size_t p = 0; p < score.parts.size(); ++p)
    {
        auto* scorePart = partList->createNewChildElement("score-part");
        scorePart->setAttribute("id", "P" + juce::String(static_cast<int>(p + 1)));
        addText(*scorePart, "part-name", score.parts[p].name);
    }
    const auto values = noteValues(score.divisions);
    for (std::size_t p = 0; p < score.parts.size(); ++p)
    {
        auto* part = root.createNewChildElement("part");
        // The id must repeat the one given in the part list, so both loops number the parts in the
        // same way from P1.
        part->setAttribute("id", "P" + juce::String(static_cast<int>(p + 1)));
        for (std::size_t m = 0; m < score.parts[p].measures.size(); ++m)
            addMeasure(*part, score, score.parts[p], m, values);
    }

    // The declaration and the doctype are put in front by hand, so the tree is printed without its
    // own header, which would repeat the declaration.
    auto format = juce::XmlElement::TextFormat().withoutHeader();
    return juce::String(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)") + "\n" + doctype + "\n" +
           root.toString(format);
}

} // namespace rasmet::render
