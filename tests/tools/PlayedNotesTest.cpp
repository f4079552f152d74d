/*
 * Renders short lines through the processor and checks that the tab and the per-string MIDI file
 * made from its play records agree with what the engine played. LineRender does its work in the
 * constructor: it builds the script, renders it, drains a PlayLog after each block and notes the
 * string and fret shown. Two tests pass the records through pairPlayRecords, turn them into
 * MusicXML or MIDI, and parse that output back to compare. The last one shrinks the log so that
 * records are lost.
 */
#include "core/CorvelProcessor.h"
#include "corvel-render/OfflineRender.h"
#include "corvel-render/PlayLog.h"
#include "notation/MusicXmlTab.h"
#include "notation/StringMidiFile.h"
#include "notation/TabScore.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

namespace rasmet::render
{
using namespace notation;

namespace
{
constexpr double rate = 48000.0;

struct NullSink : AudioSink
{
    bool write(const juce::AudioBuffer<float>&, int, int) override { return true; }
};

// Where the engine itself put each note: the string and fret it shows once the note has started.
struct Placement
{
    int string;
    int fret;
};

// A melodic line through the processor in notes mode at 120 BPM, with the play records attached.
struct LineRender
{
    // Declared before processor, so it is destroyed after it: the processor is given a raw pointer
    // to this sample set.
    test::TinySampleSet guitar;
    CorvelProcessor processor;
    RenderScript script;
    std::vector<Placement> engineChoices;
    std::vector<PlayRecord> records;
    juce::String droppedError;
    std::uint64_t dropped = 0;

    explicit LineRender(const std::vector<int>& line, double spacingSeconds = 0.25,
                        std::size_t recordCapacity = PlayLog::defaultCapacity)
    {
        script.tempo = {TempoPoint{0.0, 0.0, 120.0}};
        for (size_t i = 0; i < line.size(); ++i)
        {
            // Eighth notes a little off the grid, each held for most of its step.
            const double start = static_cast<double>(i) * spacingSeconds + (i % 2 == 0 ? 0.0 : 0.004);
            script.midi.push_back(
                {start, juce::MidiMessage::noteOn(1, line[i], static_cast<juce::uint8>(90))});
            // With 0.25 s steps this leaves at least 0.046 s of silence before the next note-on,
            // so the line stays melodic. With a spacing of 0 the notes sound together.
            script.midi.push_back({start + 0.2, juce::MidiMessage::noteOff(1, line[i])});
        }
        // The extra 0.25 s covers the last note-off even with a spacing of 0, where it falls at
        // 0.204 s.
        script.lengthSeconds = static_cast<double>(line.size()) * spacingSeconds + 0.25;

        prepareForOfflineRender(processor, rate, 256);
        processor.overrideSampleSet(guitar.set.get());
        // The log lives only as long as the constructor, so its results are copied into members at
        // the end.
        PlayLog log(processor, recordCapacity);
        RenderSettings settings;
        settings.sampleRate = rate;
        settings.blockSize = 256;
        settings.tailSeconds = 0.1;
        std::int64_t seen = 0;
        settings.afterBlock = [&]
        {
            // Draining after each block means the log's capacity has to hold only what arrives
            // between two calls.
            log.drain();
            const auto& observed = processor.guitarEngine().voiceObservables();
            if (observed.voicesStarted.load() == seen)
                return;
            // At most one placement is taken per block, since lastString names a single string.
            // The melodic lines start notes about 12000 frames apart against blocks of at most
            // 256, so each note gets its own entry; notes starting together would share one.
            seen = observed.voicesStarted.load();
            const int string = observed.lastString.load();
            engineChoices.push_back({string, observed.shownFret[static_cast<size_t>(string)].load()});
        };
        NullSink sink;
        const auto stats = renderScript(processor, script, settings, sink);
        EXPECT_TRUE(stats.error.isEmpty()) << stats.error;
        droppedError = log.droppedError();
        dropped = log.dropped();
        records = log.records();
    }
};
} // namespace

TEST(PlayedNotes, AMidiLineInNotesModeIsTabbedOnTheStringsTheEngineChose)
{
    const std::vector<int> line{40, 45, 50, 52, 55, 57, 59, 62, 64, 67, 69, 71, 72, 69, 64, 57};
    LineRender render(line);
    EXPECT_TRUE(render.droppedError.isEmpty()) << render.droppedError;
    ASSERT_EQ(render.engineChoices.size(), line.size());

    const auto take = pairPlayRecords(render.records, rate, {0}, render.processor.guitarEngine().clock());
    const auto score = buildTabScore(render.script.timeline(), {PassGuitar{"Line", {}, 28}}, take);
    const auto xml = juce::parseXML(musicXmlTab(score));
    ASSERT_NE(xml, nullptr);
    std::vector<std::pair<int, int>> tabbed;
    // Entries without string and fret data, such as rests, and notes with a tie child are passed
    // over, so what remains must match the line one to one.
    for (auto* part : xml->getChildWithTagNameIterator("part"))
        for (auto* measure : part->getChildWithTagNameIterator("measure"))
            for (auto* note : measure->getChildWithTagNameIterator("note"))
                if (auto* notations = note->getChildByName("notations"))
                    if (auto* technical = notations->getChildByName("technical");
                        technical != nullptr && note->getChildByName("tie") == nullptr)
                        tabbed.emplace_back(technical->getChildElementAllSubText("string", {}).getIntValue(),
                                            technical->getChildElementAllSubText("fret", {}).getIntValue());
    ASSERT_EQ(tabbed.size(), line.size());
    for (size_t i = 0; i < line.size(); ++i)
    {
        // MusicXML counts strings from 1 at the highest, the engine from 0 at the lowest: engine
        // string 0 becomes 6 and string 5 becomes 1.
        EXPECT_EQ(tabbed[i].first, 6 - render.engineChoices[i].string) << "note " << i;
        EXPECT_EQ(tabbed[i].second, render.engineChoices[i].fret) << "note " << i;
    }
}

TEST(PlayedNotes, ThePerStringMidiFileGivesEachVoiceOnItsStringsChannelAtItsFrame)
{
    const std::vector<int> line{40, 47, 52, 56, 59, 64, 67, 59};
    LineRender render(line);
    const auto notes =
        pairPlayRecords(render.records, rate, {0}, render.processor.guitarEngine().clock()).notes;
    ASSERT_EQ(notes.size(), line.size());

    const auto bytes = stringMidiFile(render.script.timeline(), {notes, {}}, {{"Line", 0.0}});
    // The false makes the stream read bytes in place, so bytes has to outlive it.
    juce::MemoryInputStream stream(bytes, false);
    juce::MidiFile file;
    ASSERT_TRUE(file.readFrom(stream));
    ASSERT_EQ(file.getNumTracks(), 1);
    // Has to come before the time stamps are compared below, which are expected in seconds. The
    // pointers collected in ons refer to messages owned by file.
    file.convertTimestampTicksToSeconds();
    std::vector<const juce::MidiMessage*> ons;
    for (const auto* holder : *file.getTrack(0))
        if (holder->message.isNoteOn())
            ons.push_back(&holder->message);
    ASSERT_EQ(ons.size(), notes.size());

    std::vector<PlayRecord> starts;
    for (const auto& r : render.records)
        if (r.kind == PlayRecord::Kind::start)
            starts.push_back(r);
    ASSERT_EQ(starts.size(), line.size());
    // A quarter note lasts 0.5 s, so this is the length of one tick. It serves as the tolerance
    // because a frame position is rounded to the tick grid.
    const double tick = 0.5 / stringMidiTicksPerQuarter; // seconds at 120 BPM
    for (size_t i = 0; i < notes.size(); ++i)
    {
        // Channels follow the same numbering as tab strings, 1 for the highest to 6 for the
        // lowest.
        EXPECT_EQ(ons[i]->getChannel(), 6 - starts[i].string) << "note " << i;
        EXPECT_EQ(ons[i]->getNoteNumber(), line[i]) << "note " << i;
        EXPECT_NEAR(ons[i]->getTimeStamp(), static_cast<double>(starts[i].frame) / rate, tick)
            << "note " << i;
        EXPECT_EQ(ons[i]->getVelocity(), 90) << "note " << i;
    }
}

// With a spacing of 0, odd notes start at 0.004 s, frame 192, which is still inside the first
// 256-frame block. The exact loss is left open, but the message has to open with the same number
// that dropped reports.
TEST(PlayedNotes, RecordsThatDidNotFitBetweenTwoBlocksAreCountedAndRefuseTheTab)
{
    // Room for two records between blocks; six strings start in one block and end in another.
    LineRender render({40, 45, 50, 55, 59, 64}, 0.0, 2);
    EXPECT_GT(render.dropped, 0u);
    EXPECT_TRUE(
        render.droppedError.startsWith(juce::String(static_cast<juce::int64>(render.dropped)) + " records"))
        << render.droppedError;
}

} // namespace rasmet::render
