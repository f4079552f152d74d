/*
 * Prints a tab score as plain text with six string lines per system, wrapped to a given width.
 * textTab builds one block per part. In partText, barColumns turns each measure into columns of
 * cells, and a System collects them on its growing lines until the next bar or column would not
 * fit; take() then hands over the text and starts afresh. The string lines of a System must keep
 * the same length at all times, because the first one stands for all of them when positions are
 * worked out.
 */
#include "corvel-render/TextTab.h"

#include "harmony/NoteNames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rasmet::render
{
namespace
{
constexpr int stringCount = 6;
const char* const muteMark = "PM";

// What a note's cell shows: its fret, with the marks guitarists read for how it is played.
juce::String cellText(const TabNote& note)
{
    const juce::String fret(note.fret);
    // Tested before the connection, so a harmonic reached by a slide or legato move shows its
    // brackets and not the move.
    if (note.articulation == PlayArticulation::harmonic)
        return "<" + fret + ">";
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

// One column of one bar: a cell per string (index 0 = string 1, high E), a chord symbol and a
// palm-mute mark above it.
struct Column
{
    std::array<juce::String, stringCount> cells;
    juce::String chord;
    bool muted = false;
    int width = 1;
};

std::vector<Column> barColumns(const TabScore& score, const TabMeasure& measure)
{
    // The lower limit of 1 prevents a division by zero here and in columnAt.
    const int unitsPerColumn = std::max(score.columnUnits, 1);
    std::vector<Column> columns(static_cast<std::size_t>(std::max(score.barUnits / unitsPerColumn, 1)));
    auto columnAt = [&](int position) -> Column&
    {
        const auto index = static_cast<std::size_t>(position / unitsPerColumn);
        // If the bar is not a multiple of the column size, what is left over falls into the last
        // column. A bar of 7 units in columns of 2 has 3 columns, and position 6 would be index 3,
        // so it goes to index 2.
        return columns[std::min(index, columns.size() - 1)];
    };
    for (const auto& event : measure.events)
        for (const auto& note : event.notes)
        {
            // The later pieces of a tied note are not struck again, so the fret stands at its
            // first piece and dashes follow.
            if (note.tieStop || note.string < 1 || note.string > stringCount)
                continue;
            auto& column = columnAt(event.position);
            column.cells[static_cast<std::size_t>(note.string - 1)] = cellText(note);
            column.muted = column.muted || note.articulation == PlayArticulation::mute;
        }
    for (const auto& harmony : measure.harmonies)
    {
        auto& column = columnAt(harmony.position);
        // Chord symbols that fall into the same column are set side by side with a space.
        column.chord =
            column.chord.isEmpty() ? harmony.chord.symbol : column.chord + " " + harmony.chord.symbol;
    }
    // The widest cell sets the width for all six strings, so that a fret such as "h12" does not
    // push one line out of step. Chord symbols do not count; System finds room for them on their
    // own line.
    for (auto& column : columns)
        for (const auto& cell : column.cells)
            column.width = std::max(column.width, cell.length());
    return columns;
}

// The lines of one system as they grow: chord symbols, mute marks, then the six strings.
class System
{
public:
    explicit System(const std::array<juce::String, stringCount>& stringLabels) : labels(stringLabels)
    {
        clear();
    }

    int length() const { return strings[0].length(); }
    // The label and its "|" are there from the start, so anything beyond prefix means at least one
    // column was added.
    bool hasBars() const { return length() > prefix; }

    void add(const Column& column)
    {
        const int at = length() + 1; // after the column's leading dash
        if (column.chord.isNotEmpty())
        {
            // A long symbol may reach past its own column, so the next one starts one space after
            // it if need be: with the last symbol ending at 9 and the column at 7, it starts at
            // 10.
            const int start = std::max(at, chordEnd > 0 ? chordEnd + 1 : 0);
            chords = chords.paddedRight(' ', start) + column.chord;
            chordEnd = chords.length();
        }
        if (column.muted)
        {
            // A column takes at least two characters with its dash, just the length of the mark,
            // so neighbouring marks do not overlap and each stays above its column.
            marks = marks.paddedRight(' ', at) + muteMark;
            anyMute = true;
        }
        for (std::size_t s = 0; s < strings.size(); ++s)
            strings[s] += "-" + column.cells[s].paddedRight('-', column.width);
    }

    void closeBar()
    {
        for (auto& line : strings)
            line += "-|";
    }

    juce::String take()
    {
        juce::String text;
        // The lines for chord symbols and mute marks are left out when this system has none.
        if (chordEnd > 0)
            text << chords.trimEnd() << "\n";
        if (anyMute)
            text << marks.trimEnd() << "\n";
        for (const auto& line : strings)
            text << line << "\n";
        clear();
        return text;
    }

private:
    void clear()
    {
        for (std::size_t s = 0; s < strings.size(); ++s)
            strings[s] = labels[s] + "|";
        // Taken after the labels are written back, since the prefix depends on how wide they are.
        prefix = strings[0].length();
        chords = {};
        marks = {};
        chordEnd = 0;
        anyMute = false;
    }

    std::array<juce::String, stringCount> labels;
    std::array<juce::String, stringCount> strings;
    juce::String chords;
    juce::String marks;
    int prefix = 0;
    int chordEnd = 0;
    bool anyMute = false;
};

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

// Names the open notes in stored order, lowest string first, which is the reverse of the printed
// lines.
juce::String tuningText(const StringTuning& tuning)
{
    juce::StringArray names;
    for (int open : tuning.openNotes)
        names.add(noteName(open));
    auto text = "Tuning " + names.joinIntoString(" ");
    if (tuning.capo > 0)
        text << ", capo " << tuning.capo;
    return text;
}

juce::String tempoText(const TabScore& score, const TabPart& part)
{
    // Shows the first tempo of the first measure, or 120 if it has none, rounded to two decimals:
    // 92.3456 becomes 92.35. Later tempo changes are not printed.
    double bpm = 120.0;
    if (!part.measures.empty() && !part.measures[0].tempos.empty())
        bpm = part.measures[0].tempos[0].bpm;
    return "Tempo " + juce::String(std::round(bpm * 100.0) / 100.0) + " BPM, " + juce::String(score.beats) +
           "/" + juce::String(score.beatType);
}

juce::String partText(const TabScore& score, const TabPart& part, int width)
{
    juce::String text;
    text << part.name << "\n" << tuningText(part.tuning) << "\n" << tempoText(score, part) << "\n\n";
    System system(stringLabels(part.tuning));
    const int closing = 2; // "-|"
    for (const auto& measure : part.measures)
    {
        const auto columns = barColumns(score, measure);
        int barWidth = closing;
        for (const auto& column : columns)
            barWidth += column.width + 1;
        // A bar that does not fit behind the ones already there moves to a new system as a whole:
        // at length 70 and width 80, a bar of 12 is moved. Testing hasBars() first avoids printing
        // an empty system.
        if (system.hasBars() && system.length() + barWidth > width)
            text << system.take() << "\n";
        for (std::size_t c = 0; c < columns.size(); ++c)
        {
            // A bar wider than a line continues on the next one.
            const int needed = columns[c].width + 1 + (c + 1 == columns.size() ? closing : 0);
            // The last column also reserves the two characters of the bar line. On an empty system
            // a column is added even if it is wider than the line, so the loop gets on at any
            // width.
            if (system.hasBars() && system.length() + needed > width)
                text << system.take() << "\n";
            system.add(columns[c]);
        }
        system.closeBar();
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
        blocks.add(partText(score, part, width));
    // Each block already ends with a line break, so the joining one leaves a blank line between
    // parts.
    return blocks.joinIntoString("\n");
}

} // namespace rasmet::render
