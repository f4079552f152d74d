/*
 * Runs the render program on short chord charts and checks the MusicXML, text tab and string MIDI
 * it writes, along with the exit codes and error lines for refused outputs. A test takes its basic
 * command line from chartArguments, appends the outputs to examine and passes it to runRender.
 * MusicXML files then go through readMusicXml into a ParsedTab, while text and MIDI are read
 * directly. Each run has its own ScopedFolder, so no output carries over to another.
 */
#include "RenderProgramSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <map>

namespace rasmet::test
{
namespace
{
// Strings count from 1 at the highest, as in MusicXML. The MIDI note comes from the written pitch,
// not from string and fret, so a test can check one against the other.
struct TabNote
{
    int string = 0;
    int fret = 0;
    int midiNote = 0;
};

// Octaves count so that C4 is 60: E in octave 2 gives (2 + 1) * 12 + 4 = 40, and an alter of -1
// lowers a note by a semitone. A missing or unknown step makes steps.at throw.
int midiNoteOf(const juce::XmlElement& pitch)
{
    static const std::map<juce::String, int> steps{{"C", 0}, {"D", 2}, {"E", 4}, {"F", 5},
                                                   {"G", 7}, {"A", 9}, {"B", 11}};
    const auto step = pitch.getChildElementAllSubText("step", {});
    const int alter = pitch.getChildElementAllSubText("alter", "0").getIntValue();
    const int octave = pitch.getChildElementAllSubText("octave", {}).getIntValue();
    return (octave + 1) * 12 + steps.at(step) + alter;
}

// The three lists run in parallel: an index means the same part in each. All stay empty when the
// file cannot be read as a partwise score, so callers check the number of parts before indexing.
struct ParsedTab
{
    std::vector<std::vector<std::vector<TabNote>>> parts; // part, chord, note
    std::vector<std::array<int, 6>> tunings;              // open notes by line, low string first
    std::vector<int> capos;
};

// Reads the tab back with the framework's XML reader: every chord's notes with their technical
// string and fret, and every part's staff tuning and capo.
ParsedTab readMusicXml(const juce::File& file)
{
    ParsedTab tab;
    const auto root = juce::XmlDocument::parse(file);
    if (root == nullptr || !root->hasTagName("score-partwise"))
        return tab;
    for (auto* part : root->getChildWithTagNameIterator("part"))
    {
        auto& chords = tab.parts.emplace_back();
        // Tuning and capo hold for later measures, so they live outside the measure loop. A later
        // declaration overwrites them, and a part without one keeps zeros.
        std::array<int, 6> tuning{};
        int capo = 0;
        for (auto* measure : part->getChildWithTagNameIterator("measure"))
        {
            if (auto* details = measure->getChildByName("attributes"))
                if ((details = details->getChildByName("staff-details")) != nullptr)
                {
                    capo = details->getChildElementAllSubText("capo", "0").getIntValue();
                    for (auto* line : details->getChildWithTagNameIterator("staff-tuning"))
                    {
                        // midiNoteOf expects step, alter and octave, but a tuning line names them
                        // with a tuning- prefix, so the values are copied into a temporary pitch
                        // element.
                        juce::XmlElement pitch("pitch");
                        pitch.createNewChildElement("step")->addTextElement(
                            line->getChildElementAllSubText("tuning-step", {}));
                        pitch.createNewChildElement("alter")->addTextElement(
                            line->getChildElementAllSubText("tuning-alter", "0"));
                        pitch.createNewChildElement("octave")->addTextElement(
                            line->getChildElementAllSubText("tuning-octave", {}));
                        tuning[static_cast<size_t>(line->getIntAttribute("line") - 1)] = midiNoteOf(pitch);
                    }
                }
            for (auto* note : measure->getChildWithTagNameIterator("note"))
            {
                auto* pitch = note->getChildByName("pitch");
                auto* technical = note->getChildByName("notations");
                technical = technical != nullptr ? technical->getChildByName("technical") : nullptr;
                // A note with a tie stop continues one already struck and is skipped, even if it
                // also starts another tie. A note with only a tie start is the stroke itself and
                // is kept.
                const bool tied = note->getChildByName("tie") != nullptr &&
                                  note->getChildByAttribute("type", "stop") != nullptr;
                if (pitch == nullptr || technical == nullptr || tied)
                    continue;
                // MusicXML marks the second and later notes of a chord with a chord element, so a
                // note without one opens a new chord. The empty test keeps back() valid.
                if (note->getChildByName("chord") == nullptr || chords.empty())
                    chords.emplace_back();
                chords.back().push_back({technical->getChildElementAllSubText("string", {}).getIntValue(),
                                         technical->getChildElementAllSubText("fret", {}).getIntValue(),
                                         midiNoteOf(*pitch)});
            }
        }
        tab.tunings.push_back(tuning);
        tab.capos.push_back(capo);
    }
    return tab;
}

// Every command line also asks for out.wav in the folder, so the leftover check in the last test
// covers the audio too.
juce::StringArray chartArguments(const juce::String& chart, const juce::File& folder)
{
    return {"--samples", tinyCoreRoot().getFullPathName(),
            "--chart",   chart,
            "--tempo",   "96",
            "--tail",    "0",
            "--out",     folder.getChildFile("out.wav").getFullPathName()};
}
} // namespace

// The C shape leaves string 6 unplayed. Lowering that string from 40 to 38 must therefore change
// only the first tuning entry and no string or fret.
TEST(TabProgram, ChartChordsComeOutWithTheirStringsFretsTuningAndCapo)
{
    struct Case
    {
        const char* name;
        juce::StringArray settings;
        std::vector<std::pair<int, int>> stringsAndFrets; // strings 5 to 1
        std::array<int, 6> tuning;
        int capo;
    };
    const Case cases[] = {
        {"standard", {}, {{5, 3}, {4, 2}, {3, 0}, {2, 1}, {1, 0}}, {40, 45, 50, 55, 59, 64}, 0},
        {"drop D",
         {"--set", "tuneLowE=38"},
         {{5, 3}, {4, 2}, {3, 0}, {2, 1}, {1, 0}},
         {38, 45, 50, 55, 59, 64},
         0},
    };
    for (const auto& c : cases)
    {
        ScopedFolder folder;
        const auto tab = folder.folder.getChildFile("c.musicxml");
        auto arguments = chartArguments("| C |", folder.folder);
        arguments.addArray(c.settings);
        arguments.addArray({"--tab", tab.getFullPathName()});
        const auto run = runRender(arguments, folder.folder);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;

        const auto parsed = readMusicXml(tab);
        ASSERT_EQ(parsed.parts.size(), 1u) << c.name;
        EXPECT_EQ(parsed.tunings[0], c.tuning) << c.name;
        EXPECT_EQ(parsed.capos[0], c.capo) << c.name;
        const auto& chords = parsed.parts[0];
        // With no chords the loop below would check nothing and pass.
        ASSERT_FALSE(chords.empty()) << c.name;
        for (const auto& chord : chords)
        {
            // The default pattern strums down and up: every stroke is the same five strings.
            std::vector<std::pair<int, int>> played;
            for (const auto& note : chord)
            {
                played.emplace_back(note.string, note.fret);
                // String 6 is tuning index 0. For string 5 at fret 3 the index is 1, and 45 + 0 +
                // 3 = 48 must equal the written pitch.
                EXPECT_EQ(note.midiNote, c.tuning[static_cast<size_t>(6 - note.string)] + c.capo + note.fret)
                    << c.name << ": pitch, string and fret agree";
            }
            EXPECT_EQ(played, c.stringsAndFrets) << c.name;
        }
    }
}

// The whole file is compared, so a change in spacing fails just as a wrong fret does, and a
// deliberate layout change needs a new fixture.
TEST(TabProgram, TheTextTabOfATwoBarChartMatchesItsFixture)
{
    ScopedFolder folder;
    const auto text = folder.folder.getChildFile("two-bars.txt");
    auto arguments = chartArguments("| C | G/B Am7 |", folder.folder);
    arguments.addArray({"--tab", text.getFullPathName()});
    const auto run = runRender(arguments, folder.folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto fixture = juce::File(CORVEL_SOURCE_DIR).getChildFile("tests/fixtures/tab/two-bar-chart.txt");
    EXPECT_EQ(text.loadFileAsString(), fixture.loadFileAsString());
}

TEST(TabProgram, EverySoundPassIsAPartABlockAndATrack)
{
    ScopedFolder folder;
    const auto xml = folder.folder.getChildFile("passes.musicxml");
    const auto text = folder.folder.getChildFile("passes.txt");
    const auto midi = folder.folder.getChildFile("passes.mid");
    auto arguments = chartArguments("| Am |", folder.folder);
    arguments.addArray({"--sound", "Archtop Clean", "--sound", "Humbucker Rock", "--tab",
                        xml.getFullPathName(), "--tab", text.getFullPathName(), "--string-midi",
                        midi.getFullPathName()});
    const auto run = runRender(arguments, folder.folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto parsed = readMusicXml(xml);
    ASSERT_EQ(parsed.parts.size(), 2u);
    EXPECT_EQ(parsed.parts[0].size(), parsed.parts[1].size());
    // The tempo is the score's: notation programs show a mark in every part that has one.
    const auto score = xml.loadFileAsString();
    // Equal first and last positions mean at most one mark. The next check rules out both being
    // -1, and the third puts the mark ahead of the second part.
    EXPECT_EQ(score.indexOf("<metronome"), score.lastIndexOf("<metronome"));
    EXPECT_GE(score.indexOf("<metronome"), 0);
    EXPECT_LT(score.indexOf("<metronome"), score.indexOf("<part id=\"P2\""));
    const auto lines = juce::StringArray::fromLines(text.loadFileAsString());
    // The match is on whole lines, so each sound's name must stand alone on one.
    EXPECT_TRUE(lines.contains("Archtop Clean"));
    EXPECT_TRUE(lines.contains("Humbucker Rock"));
    juce::FileInputStream stream(midi);
    juce::MidiFile file;
    ASSERT_TRUE(file.readFrom(stream));
    EXPECT_EQ(file.getNumTracks(), 2);
}

// Exit code 1 goes with a path that cannot be written, 2 with arguments that are refused.
TEST(TabProgram, UnwritableOrUnknownTabOutputsFailInOneLineAndLeaveNothing)
{
    struct Case
    {
        const char* option;
        const char* name;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"--tab", "missing/t.musicxml", 1, "its folder does not exist."},
        {"--string-midi", "missing/t.mid", 1, "its folder does not exist."},
        {"--tab", "t.pdf", 2, "ending in .musicxml or .txt"},
        {"--string-midi", "t.txt", 2, "ending in .mid or .midi"},
        {"--tab", "fine.txt", 2, "given twice"},
    };
    for (const auto& c : cases)
    {
        ScopedFolder home;
        const auto work = home.folder.getChildFile("work");
        ASSERT_TRUE(work.createDirectory());
        auto arguments = chartArguments("| C |", work);
        // A valid fine.txt follows in every case, so the test also shows that one refused output
        // keeps the good one from being written. In the last case both paths are the same, which
        // makes the duplicate.
        arguments.addArray({c.option, work.getChildFile(c.name).getFullPathName(), "--tab",
                            work.getChildFile("fine.txt").getFullPathName()});
        const auto run = runRender(arguments, home.folder);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        juce::StringArray errors;
        for (const auto& text : juce::StringArray::fromLines(run.output))
            if (text.startsWith("corvel-render: "))
                errors.add(text);
        ASSERT_EQ(errors.size(), 1) << c.name << ": " << run.output;
        EXPECT_TRUE(errors[0].contains(c.message)) << c.name << ": " << errors[0];
        juce::Array<juce::File> left;
        work.findChildFiles(left, juce::File::findFilesAndDirectories, true, "*"); // hidden ones too
        EXPECT_TRUE(left.isEmpty()) << c.name << ": " << left[0].getFullPathName();
    }
}

} // namespace rasmet::test
