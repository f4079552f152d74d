/*
 * Runs the renderer with one faulty command after another and checks how each is refused. The
 * setup makes a work folder that holds a text file named song.mid and an empty sample folder, and
 * beside it a valid MIDI file and a second name for the work folder. A table pairs command lines
 * with a piece of the expected message; the loop runs each, keeps the lines with the program's
 * error prefix, and inspects the work folder for files that should not be there. The cases share
 * these folders, so a file left by one would also fail the next.
 */
#include "RenderProgramSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace rasmet::test
{

// Every way a render can be refused: one line naming the problem, a non-zero exit, and neither a new
// output file nor a leftover temporary file; an existing output file keeps its bytes.
TEST(RenderProgram, EveryErrorGivesItsMessageAndWritesNothing)
{
    const ScopedFolder homeFolder;
    const auto home = homeFolder.folder;
    // Only this folder is counted at the end of a case, so the valid MIDI file and the alias are
    // kept outside it, in home.
    const auto work = home.getChildFile("work");
    ASSERT_TRUE(work.createDirectory());
    const auto out = work.getChildFile("out.wav");
    const auto notMidi = work.getChildFile("song.mid");
    // Right extension, wrong content: it serves as an unreadable MIDI file, a bad preset, a file
    // given where a folder is due, and an input that an output path would overwrite.
    ASSERT_TRUE(notMidi.replaceWithText("just some text, no MIDI in here"));
    {
        // The block ends the stream's life, which flushes and closes the file before a run reads
        // it. The file has to be valid, so that the case with a pattern fails for its missing
        // midiMode setting and not for its content.
        juce::MidiMessageSequence track;
        track.addEvent(juce::MidiMessage::noteOn(1, 48, 0.8f), 0.0);
        track.addEvent(juce::MidiMessage::noteOff(1, 48), 480.0);
        juce::MidiFile chords;
        chords.setTicksPerQuarterNote(480);
        chords.addTrack(track);
        juce::FileOutputStream stream(home.getChildFile("chords.mid"));
        ASSERT_TRUE(stream.openedOk() && chords.writeTo(stream));
    }
    const auto emptyRoot = work.getChildFile("EmptyRoot");
    ASSERT_TRUE(emptyRoot.createDirectory());
    const juce::String outPath = out.getFullPathName();
    // The work folder by another name: outputs and inputs are compared as files, not as text.
#if JUCE_WINDOWS
    // Links need a privilege there; names ignore letter case, so another case is another name.
    const auto alias = home.getChildFile("WORK");
#else
    // Here work is the target and alias the link; false refuses to replace an existing file.
    const auto alias = home.getChildFile("alias");
    ASSERT_TRUE(work.createSymbolicLink(alias, false));
#endif
    const auto aliased = [&alias](const char* name) { return alias.getChildFile(name).getFullPathName(); };
    // Two outputs that are one file; on Windows names in another letter case are one name already.
#if JUCE_WINDOWS
    const auto oneFile = [](const juce::String&)
    { return juce::String("The output file t.txt is given twice."); };
#else
    const auto oneFile = [](const juce::String& message) { return message; };
#endif
    const juce::String chart = "| C | G/B | Am7 | F |";

    struct Case
    {
        juce::StringArray arguments;
        // Matched with contains(), so it may be a whole sentence or just a telling part.
        juce::String message;
    };
    // Only two cases name a sample root, and the runs have none of their own, as the case
    // expecting "No sample root" relies on. In the others the stated message must therefore win
    // over the missing root. The length limit case works out as 8 chords * 64 bars * 8 s a bar at
    // 30 BPM = 4096 s, or 68 minutes. The pattern "D-DQ" counts positions from 1, and 40 steps
    // exceed 4 bars of 8.
    std::vector<Case> cases{
        {{"--chart", chart, "--out", outPath, "--loud"}, "Unknown option \"--loud\""},
        {{"--chart", chart, "--out"}, "--out needs a value."},
        {{"--chart", chart}, "Give the output file with --out FILE.wav."},
        {{"--chart", chart, "--midi", notMidi.getFullPathName(), "--out", outPath}, "Give either --midi"},
        {{"--chart", chart, "--out", outPath, "--bits", "16"}, "--bits must be 24 (integer) or 32 (float)"},
        {{"--chart", chart, "--out", outPath, "--tempo", "fast"}, "--tempo must be a number from 30 to 300"},
        {{"--chart", "| C | Hm7 | F |", "--out", outPath}, "The chart chord 'Hm7' is not a chord symbol"},
        {{"--chart", chart + chart, "--tempo", "30", "--bars-per-chord", "64", "--out", outPath},
         "The input lasts 68 minutes; at most 60 can be rendered."},
        {{"--chart", chart, "--pattern", "D-DQ", "--out", outPath},
         "The pattern character 'Q' at position 4 is not a step (D U d u X P B A 1-6 . - and > before a "
         "stroke). It is no factory pattern's name either (see --list-patterns)."},
        {{"--chart", chart, "--pattern", juce::String::repeatedString("D", 40), "--out", outPath},
         "The pattern has 40 steps, but four bars hold 32."},
        {{"--chart", chart, "--grid", "1/32", "--out", outPath},
         "--grid must be 1/4, 1/8, 1/16, 1/8t or 1/16t, not \"1/32\"."},
        {{"--chart", chart, "--swing", "80", "--out", outPath}, "--swing must be a number from 0 to 75"},
        {{"--midi", home.getChildFile("chords.mid").getFullPathName(), "--pattern", "DU", "--out", outPath},
         "A pattern plays the chords a MIDI file holds on chord keys: add --set midiMode=\"Chord keys\"."},
        {{"--midi", work.getChildFile("absent.mid").getFullPathName(), "--out", outPath}, "does not exist."},
        {{"--midi", notMidi.getFullPathName(), "--out", outPath}, "is not a Standard MIDI File."},
        {{"--midi", notMidi.getFullPathName(), "--tempo", "90", "--out", outPath},
         "--tempo applies to --chart only; a MIDI file brings its own tempo and notes."},
        {{"--chart", chart, "--out", outPath, "--set", "ampWobble=3"}, "Unknown parameter ID 'ampWobble'."},
        {{"--chart", chart, "--out", outPath, "--set", "ampGain=43"},
         "The value 43 is out of range for ampGain (0 to 42)."},
        {{"--chart", chart, "--out", outPath, "--set", "capo=2.5"}, "for capo must be a whole step of 1."},
        {{"--chart", chart, "--out", outPath, "--set", "ampType=Loud"},
         "The value 'Loud' for ampType is none of its choices \"Direct / DI\", \"Clean\", \"Crunch\", "
         "\"Lead\" (or their numbers 0 to 3)."},
        {{"--chart", chart, "--out", outPath, "--set", "legato=maybe"},
         "The value 'maybe' for legato is neither on nor off (nor 1 or 0)."},
        {{"--chart", chart, "--out", outPath, "--samples", notMidi.getFullPathName()},
         "The sample root " + notMidi.getFullPathName() +
             " is a file; give the folder that holds the guitars."},
        {{"--midi", notMidi.getFullPathName(), "--out", aliased("song.mid")},
         "The output file " + aliased("song.mid") + " is the input file " + notMidi.getFullPathName() +
             "; it would be overwritten."},
        {{"--chart", chart, "--preset", notMidi.getFullPathName(), "--out", outPath, "--string-midi",
          aliased("song.mid")},
         "is the input file"},
        {{"--chart", chart, "--out", outPath, "--tab", work.getChildFile("t.txt").getFullPathName(), "--tab",
          aliased("t.txt")},
         oneFile("The output files " + work.getChildFile("t.txt").getFullPathName() + " and " +
                 aliased("t.txt") + " are one file.")},
        {{"--chart", chart, "--out", aliased("t.txt"), "--tab", work.getChildFile("t.txt").getFullPathName()},
         oneFile("are one file.")},
        {{"--chart", chart, "--out", outPath, "--sound", "Banjo Heaven"}, "Unknown sound 'Banjo Heaven'"},
        {{"--chart", chart, "--out", outPath, "--sound", "Warm Jazz", "--preset", notMidi.getFullPathName()},
         "Use either --sound or --preset, not both."},
        {{"--chart", chart, "--out", outPath, "--preset", notMidi.getFullPathName()},
         "Cannot load the preset " + notMidi.getFullPathName() + ": "},
        {{"--chart", chart, "--out", outPath, "--samples", emptyRoot.getFullPathName()},
         "lacks the core models"},
        {{"--chart", chart, "--out", outPath}, "No sample root with the core models"},
        {{"--chart", chart, "--out", work.getChildFile("missing/out.wav").getFullPathName()},
         "does not exist."},
        {{"--chart", chart, "--out", work.getFullPathName()}, "is a folder."},
    };
#if JUCE_WINDOWS
    // Paths that Windows refuses, or would resolve to another file than the one named.
    const auto longName = juce::String::repeatedString("x", 255) + ".wav";
    cases.push_back({{"--chart", chart, "--out", work.getChildFile("CON.wav").getFullPathName()},
                     "\"CON.wav\" is a device name on Windows."});
    // A drive letter without a backslash means the current folder of that drive, not its root.
    cases.push_back({{"--chart", chart, "--out", "C:out.wav"}, "\"C:\" without a backslash"});
    cases.push_back({{"--chart", chart, "--out", "\\\\server\\share\\out.wav"}, "network and device paths"});
    // The name alone has 255 + 4 = 259 characters, so any folder in front takes the path past 260.
    cases.push_back({{"--chart", chart, "--out", work.getChildFile(longName).getFullPathName()},
                     "longer than the 260 characters Windows allows"});
    // Windows drops a trailing dot, so this would become tab.txt.
    cases.push_back(
        {{"--chart", chart, "--out", outPath, "--tab", work.getChildFile("tab.txt.").getFullPathName()},
         "ends with a dot or a space"});
#endif

    for (const bool outputExists : {false, true})
    {
        for (const auto& c : cases)
        {
            if (outputExists)
            {
                ASSERT_TRUE(out.replaceWithText("an earlier render"));
            }
            const auto run = runRender(c.arguments, home);
            // Labels each failure with its command; the checks on the run use EXPECT, so one
            // failing case does not hide the rest.
            const auto line = c.arguments.joinIntoString(" ");
            EXPECT_NE(run.exitCode, 0) << line;
            // The prefix filter leaves out other output, such as a debug build's banner, so the
            // count is of error messages alone.
            juce::StringArray errors;
            for (const auto& text : juce::StringArray::fromLines(run.output))
                if (text.startsWith("corvel-render: "))
                    errors.add(text);
            EXPECT_EQ(errors.size(), 1) << line << "\n" << run.output;
            // If no error line came, errors[0] is an empty string in JUCE, so the check fails
            // without reading out of bounds.
            EXPECT_TRUE(errors[0].contains(c.message)) << line << "\n" << run.output;
            if (outputExists)
            {
                EXPECT_EQ(out.loadFileAsString(), "an earlier render") << line;
            }
            else
            {
                EXPECT_FALSE(out.exists()) << line;
            }
            juce::Array<juce::File> left;
            // Lists files directly in work, hidden ones included, so a temporary whose name starts
            // with a dot counts too; the EmptyRoot folder does not.
            work.findChildFiles(left, juce::File::findFiles, false, "*");
            EXPECT_EQ(left.size(), outputExists ? 2 : 1) << line; // song.mid (and the earlier render)
        }
        if (!outputExists)
            break;
    }
}

} // namespace rasmet::test
