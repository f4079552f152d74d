/*
 * Checks strumming patterns by running the renderer and reading back what it wrote. The first test
 * renders one chord progression twice, as a chart and as held MIDI keys, and compares the note-ons
 * of the two string MIDI files as sorted lists. The second reads one bar's strokes out of a
 * MusicXML tab and a text tab, then checks the pattern listing. Each run's exit code is asserted
 * before its results are read, so a refused render stops the test there.
 */
#include "RenderProgramSupport.h"

#include "rhythm/FactoryPatterns.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace rasmet::test
{
namespace
{
using NoteOn = std::tuple<int, int, int>; // tick, channel (string), note

// A file that cannot be opened or parsed gives an empty list, not a failure, so callers must check
// the size. Sorting by tick, channel and note makes the result independent of how events are
// spread over tracks.
std::vector<NoteOn> noteOns(const juce::File& file)
{
    std::vector<NoteOn> found;
    juce::FileInputStream in(file);
    juce::MidiFile midi;
    if (!in.openedOk() || !midi.readFrom(in))
        return found;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* event : *midi.getTrack(t))
            if (event->message.isNoteOn())
                found.emplace_back(juce::roundToInt(event->message.getTimeStamp()),
                                   event->message.getChannel(), event->message.getNoteNumber());
    std::sort(found.begin(), found.end());
    return found;
}

// C, G, F and D held a bar each at 120 BPM: the chord keys of the chart "| C | G | F | D |".
void writeHeldChords(const juce::File& file)
{
    constexpr int bar = 4 * 480;
    juce::MidiMessageSequence track;
    const int keys[] = {48, 55, 53, 50};
    for (int i = 0; i < 4; ++i)
    {
        auto on = juce::MidiMessage::noteOn(1, keys[i], static_cast<juce::uint8>(100));
        on.setTimeStamp(i * bar);
        auto off = juce::MidiMessage::noteOff(1, keys[i]);
        off.setTimeStamp((i + 1) * bar);
        // addEvent places events by time and keeps arrival order for equal times. The note-on at
        // tick 0 thus goes ahead of the off at 1920 although it is added second, and at tick 1920
        // key 48 is released before key 55 starts.
        track.addEvent(off);
        track.addEvent(on);
    }
    track.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(480);
    midi.addTrack(track);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(midi.writeTo(out));
}
} // namespace

// One player for both inputs: the chart's chords and the same chords held as chord keys strike
// the same strings at the same times, humanising included.
TEST(RenderPattern, AChartAndItsChordsHeldAsKeysPlayTheSameVoices)
{
    const ScopedFolder home;
    const auto midiFile = home.folder.getChildFile("held.mid");
    writeHeldChords(midiFile);
    const auto common =
        juce::StringArray{"--samples", tinyCoreRoot().getFullPathName(), "--tail", "0.2", "--quiet"};

    for (const char* pattern : {"D.DU.UDU", "Country boom-chicka", "Funk chucks"})
    {
        SCOPED_TRACE(pattern);
        // The held-chord file carries no tempo event and so runs at the MIDI default of 120 BPM;
        // the chart is given the same tempo so that a bar lasts 2 s in both runs.
        juce::StringArray chart{"--chart", "| C | G | F | D |", "--tempo", "120", "--pattern", pattern};
        chart.addArray({"--out", home.folder.getChildFile("chart.wav").getFullPathName(), "--string-midi",
                        home.folder.getChildFile("chart.mid").getFullPathName()});
        chart.addArray(common);
        juce::StringArray keys{"--midi", midiFile.getFullPathName(), "--pattern", pattern,
                               "--set",  "midiMode=Chord keys"};
        keys.addArray({"--out", home.folder.getChildFile("keys.wav").getFullPathName(), "--string-midi",
                       home.folder.getChildFile("keys.mid").getFullPathName()});
        keys.addArray(common);

        const auto chartRun = runRender(chart, home.folder);
        ASSERT_EQ(chartRun.exitCode, 0) << chartRun.output;
        const auto keysRun = runRender(keys, home.folder);
        ASSERT_EQ(keysRun.exitCode, 0) << keysRun.output;

        const auto fromChart = noteOns(home.folder.getChildFile("chart.mid"));
        const auto fromKeys = noteOns(home.folder.getChildFile("keys.mid"));
        // Two empty lists would compare equal, so this floor keeps a pair of empty or unreadable
        // outputs from passing.
        EXPECT_GT(fromChart.size(), 40u);
        EXPECT_EQ(fromChart, fromKeys);
    }
}

TEST(RenderPattern, ThePatternTabShowsEachStrumsDirectionAndTheLibraryIsListed)
{
    const ScopedFolder home;
    const auto tab = home.folder.getChildFile("strums.musicxml");
    const auto textTab = home.folder.getChildFile("strums.txt");
    const auto run =
        runRender({"--chart", "| C |", "--pattern", "D.DU.UDU", "--samples", tinyCoreRoot().getFullPathName(),
                   "--out", home.folder.getChildFile("o.wav").getFullPathName(), "--tab",
                   tab.getFullPathName(), "--tab", textTab.getFullPathName(), "--quiet"},
                  home.folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto text = tab.loadFileAsString();
    // Three down strums and three up strums in the bar.
    int downs = 0;
    int ups = 0;
    // The search resumes one character past the last hit and ends when indexOf gives -1.
    for (int at = text.indexOf("<down-bow"); at >= 0; at = text.indexOf(at + 1, "<down-bow"))
        ++downs;
    for (int at = text.indexOf("<up-bow"); at >= 0; at = text.indexOf(at + 1, "<up-bow"))
        ++ups;
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 3);
    // The text tab says the same in a row over the strings, one letter over each strum's column.
    const auto tabLines = juce::StringArray::fromLines(textTab.loadFileAsString());
    // indexOf matches a whole line and gives -1 if there is none; above 0 also means a row exists
    // over it. Step k sits in column 3 + 2k, so the strokes at steps 0, 2, 3, 5, 6 and 7 fall in
    // columns 3, 7, 9, 13, 15 and 17 of both rows.
    const int strings = tabLines.indexOf("e|-0---0-0---0-0-0-|");
    ASSERT_GT(strings, 0) << textTab.loadFileAsString();
    EXPECT_EQ(tabLines[strings - 1], "   D   D U   U D U");

    const auto listing = runRender({"--list-patterns"}, home.folder);
    ASSERT_EQ(listing.exitCode, 0);
    juce::StringArray lines;
    // Without trimEnd the final newline would give one more, empty, line and upset the count.
    for (const auto& line : juce::StringArray::fromLines(listing.output.trimEnd()))
        if (!line.startsWith("JUCE v")) // a debug build's banner
            lines.add(line);
    EXPECT_EQ(lines.size(), factoryPatternCount);
    EXPECT_TRUE(lines[0].startsWith("Pop eighths")) << lines[0];
    EXPECT_TRUE(lines[0].endsWith("D.DU.UDU")) << lines[0];
}

} // namespace rasmet::test
