/*
 * Renders a tab score as plain text, one block per part. For each bar, barColumns lays the events
 * out as columns with their final widths; partText then feeds these to a System, which appends
 * them to six string lines and the annotation rows above. When the next bar or column would
 * overrun the width, the System's text is taken and it starts afresh from the string labels.
 * Event, chord and tempo positions count from their bar's start, while columns and spans count
 * from the part's start.
 */
#include "notation/TextTab.h"

#include "harmony/NoteNames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet::notation
{
namespace
{
constexpr int stringCount = 6;
constexpr int upq = TabScore::unitsPerQuarter;

// A natural harmonic at fret 12 reads "<12>"; an artificial one fretted at 5 and touched at 17
// reads "5<17>".
juce::String fretText(const TabNote& note)
{
    const juce::String fret(note.fret);
    switch (note.harmonic)
    {
    case TabHarmonic::natural:
        return "<" + fret + ">";
    case TabHarmonic::artificial:
        return fret + "<" + juce::String(note.touchedFret) + ">";
    case TabHarmonic::none:
        break;
    }
    return fret;
}

// What a note's cell shows: its fret, with the marks guitarists read for how it is played.
juce::String cellText(const TabNote& note)
{
    const auto fret = fretText(note);
    switch (note.fromPrevious)
    {
    case TabConnection::slideUp:
        return "/" + fret;
    case TabConnection::slideDown:
        return "\\" + fret;
    case TabConnection::hammerOn:
        return "h" + fret;
    case TabConnection::pullOff:
        return "p" + fret;
    case TabConnection::none:
        break;
    }
    return fret;
}

// Rounds to two decimals, so a tempo of 92.4567 reads 92.46.
juce::String bpmText(double bpm)
{
    return juce::String(std::round(bpm * 100.0) / 100.0);
}

// One column of one bar: a cell per string (index 0 = string 1, high E) and what stands above it.
struct Column
{
    std::array<juce::String, stringCount> cells;
    juce::String chord;
    juce::String mark;  // tempo and time-signature changes
    juce::String strum; // "D" or "U": the direction of the strum that starts here
    int start = 0;      // from the part's start
    int end = 0;        // where the next column starts
    int width = 1;
};

// Works in passes that build on each other: the time grid, then the notes, chords and marks
// dropped into it, and the widths last, once the text is known. The first bar's meter and opening
// tempo are left out because the part's heading shows them.
std::vector<Column> barColumns(const TabMeasure& measure, bool firstMeasure)
{
    std::vector<Column> columns;
    std::vector<int> firstOfQuarter;
    for (std::size_t q = 0; q < measure.beatColumns.size(); ++q)
    {
        // Quarters may be split into different numbers of columns, so columnAt needs to know where
        // each one begins.
        firstOfQuarter.push_back(static_cast<int>(columns.size()));
        const int count = std::max(measure.beatColumns[q], 1);
        for (int c = 0; c < count; ++c)
        {
            Column column;
            column.start = measure.start + static_cast<int>(q) * upq + c * upq / count;
            columns.push_back(column);
        }
    }
    if (columns.empty())
        columns.push_back({});
    for (std::size_t c = 0; c < columns.size(); ++c)
        columns[c].end = c + 1 < columns.size() ? columns[c + 1].start : measure.start + measure.length;
    // Finds the column for a position within the bar. With 48 units to the quarter and 4 columns
    // in each, position 60 is quarter 1, offset 12, and 12 * 4 / 48 = 1: the second column of that
    // quarter. Division rounds down, so a position between two columns lands in the earlier one.
    // The result refers into the vector, which must not grow from here on.
    auto columnAt = [&](int position) -> Column&
    {
        const auto q = static_cast<std::size_t>(
            std::clamp(position / upq, 0, static_cast<int>(firstOfQuarter.size()) - 1));
        const int count = std::max(measure.beatColumns[q], 1);
        const int index = firstOfQuarter[q] + (position - static_cast<int>(q) * upq) * count / upq;
        return columns[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(columns.size()) - 1))];
    };
    for (const auto& event : measure.events)
    {
        if (!event.grace && event.strum != StrokeDirection::none && !event.notes.empty())
            columnAt(event.position).strum = event.strum == StrokeDirection::down ? "D" : "U";
        for (const auto& note : event.notes)
        {
            // A tied-on note is not struck again, so it gets no fret. The string check also keeps
            // the index below within the six cells.
            if (note.tieStop || note.string < 1 || note.string > stringCount)
                continue;
            // Text already in the cell is kept, so a grace note 5 leading into a 7 gives "(5)7"
            // whichever of the two comes first.
            auto& cell = columnAt(event.position).cells[static_cast<std::size_t>(note.string - 1)];
            // A grace note stands before the note it leads into, in parentheses.
            cell = event.grace ? "(" + cellText(note) + ")" + cell : cell + cellText(note);
        }
    }
    for (const auto& harmony : measure.harmonies)
    {
        auto& column = columnAt(harmony.position);
        column.chord =
            column.chord.isEmpty() ? harmony.chord.symbol : column.chord + " " + harmony.chord.symbol;
    }
    auto addMark = [&](int position, const juce::String& text)
    {
        auto& column = columnAt(position);
        column.mark = column.mark.isEmpty() ? text : column.mark + " " + text;
    };
    if (measure.meterChanges && !firstMeasure)
        addMark(0, juce::String(measure.beats) + "/" + juce::String(measure.beatType));
    for (const auto& tempo : measure.tempos)
        if (!(firstMeasure && tempo.position == 0))
            addMark(tempo.position, "Tempo " + bpmText(tempo.bpm));
    for (auto& column : columns)
        for (const auto& cell : column.cells)
            column.width = std::max(column.width, cell.length());

    // A chord symbol or mark may run over the columns after it up to the next one in its bar, never
    // past the bar line: its column widens when the room is short.
    for (auto text : {&Column::chord, &Column::mark})
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            const int length = (columns[c].*text).length();
            if (length == 0)
                continue;
            // Adds up this column and the ones after it that carry no such text, each with its
            // leading dash. Example: "Am7" over a column 1 wide with another chord right after it
            // has 2 - 2 = 0 characters of room, so the column grows by 3 to 4.
            int room = 0;
            std::size_t next = c;
            do
                room += columns[next++].width + 1;
            while (next < columns.size() && (columns[next].*text).isEmpty());
            room -= next < columns.size() ? 2 : 1; // a space before the next one; the bar line's dash
            if (room < length)
                columns[c].width += length - room;
        }
    return columns;
}

struct LineSpan
{
    int start;
    int end;
};

// The lines of one system as they grow: marks, chord symbols, palm mute, let ring, then the strings.
class System
{
public:
    explicit System(const std::array<juce::String, stringCount>& stringLabels) : labels(stringLabels)
    {
        clear();
    }

    // Stands for all six lines: labels share one width and cells are padded to their column's
    // width, so the strings grow in step.
    int length() const { return strings[0].length(); }
    bool hasBars() const { return length() > prefix; }

    void add(const Column& column, const std::vector<TabSpan>& spans)
    {
        // Has to be read before the strings grow below; afterwards it would point past this
        // column.
        const int at = length() + 1; // after the column's leading dash
        if (column.chord.isNotEmpty())
            place(chords, at, column.chord);
        if (column.mark.isNotEmpty())
            place(marks, at, column.mark);
        if (column.strum.isNotEmpty())
            place(strums, at, column.strum);
        for (std::size_t s = 0; s < strings.size(); ++s)
            strings[s] += "-" + column.cells[s].paddedRight('-', column.width);
        for (const auto& span : spans)
        {
            if (column.start < span.start || column.start >= span.end)
                continue;
            auto& line = span.kind == TabSpan::Kind::palmMute ? palmMute : letRing;
            // The label is repeated when the row is still blank, so a span carried over to a new
            // system is named there too.
            if (column.start == span.start || line.trim().isEmpty())
                place(line, at, span.kind == TabSpan::Kind::palmMute ? "PM" : "let ring");
            // Relies on the strings having grown already: the dashes reach their new length and so
            // also bridge a bar line drawn since the last column.
            line = line.paddedRight('-', length());
            if (span.end <= column.end)
                line += "|";
        }
    }

    void closeBar(bool sectionEnd)
    {
        for (auto& line : strings)
            line += sectionEnd ? "-||" : "-|";
    }

    // Hands over the finished system and resets it to bare labels. Annotation rows holding nothing
    // but blanks are dropped.
    juce::String take()
    {
        juce::String text;
        // Strum directions stand right above the strings, over the column each strum starts in.
        for (const auto* line : {&marks, &chords, &palmMute, &letRing, &strums})
            if (line->trim().isNotEmpty())
                text << line->trimEnd() << "\n";
        for (const auto& line : strings)
            text << line << "\n";
        clear();
        return text;
    }

private:
    static void place(juce::String& line, int at, const juce::String& text)
    {
        // Pads to the wanted place, or to one blank past the text already there if that reaches
        // further. With 10 characters in the line and a place of 8, the new text starts at 11.
        line = line.paddedRight(' ', std::max(at, line.isEmpty() ? 0 : line.length() + 1)) + text;
    }

    void clear()
    {
        for (std::size_t s = 0; s < strings.size(); ++s)
            strings[s] = labels[s] + "|";
        prefix = strings[0].length();
        chords = {};
        marks = {};
        palmMute = {};
        letRing = {};
        strums = {};
    }

    std::array<juce::String, stringCount> labels;
    std::array<juce::String, stringCount> strings;
    juce::String chords, marks, palmMute, letRing, strums;
    int prefix = 0;
};

// Runs from the top line down, so it reads the tuning backwards: entry 5 is string 1. Labels are
// padded to the longest name to keep the strings aligned.
std::array<juce::String, stringCount> stringLabels(const StringTuning& tuning)
{
    std::array<juce::String, stringCount> labels;
    int width = 1;
    for (int s = 0; s < stringCount; ++s)
    {
        // Top line first: string 1, the high E, in lower case as tabs write it.
        const int open = tuning.openNotes[static_cast<std::size_t>(stringCount - 1 - s)];
        labels[static_cast<std::size_t>(s)] =
            s == 0 ? juce::String(noteName(open)).toLowerCase() : noteName(open);
        width = std::max(width, labels[static_cast<std::size_t>(s)].length());
    }
    for (auto& label : labels)
        label = label.paddedRight(' ', width);
    return labels;
}

juce::String tuningText(const StringTuning& tuning)
{
    juce::StringArray names;
    for (int open : tuning.openNotes)
        names.add(noteName(open));
    auto text = "Tuning " + names.joinIntoString(" ");
    if (tuning.capo > 0)
        text << "\nCapo " << tuning.capo << " (frets count from the capo)";
    return text;
}

juce::String tempoText(const TabPart& part)
{
    double bpm = 120.0;
    if (!part.measures.empty() && !part.measures[0].tempos.empty() &&
        part.measures[0].tempos[0].position == 0)
        bpm = part.measures[0].tempos[0].bpm;
    const auto& first = part.measures.front();
    return "Tempo " + bpmText(bpm) + " BPM, " + juce::String(first.beats) + "/" +
           juce::String(first.beatType);
}

// Keeps bars whole where it can by measuring the full bar first. At length 70 of 80, eight columns
// 1 wide need 8 * 2 + 2 = 18, so the bar moves to a new system.
juce::String partText(const TabPart& part, int width)
{
    juce::String text;
    text << part.name << "\n" << tuningText(part.tuning) << "\n" << tempoText(part) << "\n\n";
    System system(stringLabels(part.tuning));
    const int closing = 2; // "-|", or "-||" before a new section
    for (std::size_t m = 0; m < part.measures.size(); ++m)
    {
        const auto& measure = part.measures[m];
        const auto columns = barColumns(measure, m == 0);
        const int close = closing + (measure.sectionEnd ? 1 : 0);
        int barWidth = close;
        for (const auto& column : columns)
            barWidth += column.width + 1;
        if (system.hasBars() && system.length() + barWidth > width)
            text << system.take() << "\n";
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            // A bar wider than a line continues on the next one.
            const int needed = columns[c].width + 1 + (c + 1 == columns.size() ? close : 0);
            // The first column is exempt because the whole bar was checked just above. The last
            // one also counts the closing bar line, which keeps that line from running over the
            // width.
            if (system.hasBars() && system.length() + needed > width && c > 0)
                text << system.take() << "\n";
            system.add(columns[c], part.spans);
        }
        system.closeBar(measure.sectionEnd);
    }
    if (system.hasBars())
        text << system.take();
    return text;
}
} // namespace

juce::String textTab(const TabScore& score, int width)
{
    juce::StringArray blocks;
    for (const auto& part : score.parts)
        blocks.add(partText(part, width));
    // A block already ends in a newline, so one more leaves a blank line between parts.
    return blocks.joinIntoString("\n");
}

} // namespace rasmet::notation
