/*
 * Feeds Standard MIDI Files to readMidiScript, from memory, and readMidiFileScript, from disk, and
 * checks the script or the error text that comes back. Input is built in two ways: writeMidi
 * serialises a juce::MidiFile, while smf and oneNote set down raw bytes where a test needs an
 * exact division, tempo or chunk. Success shows as an empty error, after which the merged events
 * in seconds, the tempo points and the beats per bar are compared. The string passed along with
 * the bytes names the source and opens the error messages.
 */
#include "corvel-render/MidiFileScript.h"

#include <gtest/gtest.h>

namespace rasmet::render
{
namespace
{
// The 1 asks for format 1, in which the tracks play together. Time stamps in the file are ticks,
// not seconds.
juce::MemoryBlock writeMidi(juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    file.writeTo(out, 1);
    return out.getMemoryBlock();
}

// A file by hand: the header with its format, track count and division, then the chunks as given.
juce::MemoryBlock smf(int division,
                      std::initializer_list<std::pair<const char*, std::vector<juce::uint8>>> chunks,
                      int tracks = 1)
{
    juce::MemoryOutputStream out;
    // Writes four type characters, a big-endian 32-bit length and the data, so type needs at least
    // four characters. Empty data, as in the Xtra chunk below, gives a length of 0 with nothing
    // after it.
    const auto chunk = [&out](const char* type, const std::vector<juce::uint8>& data)
    {
        out.write(type, 4);
        out.writeIntBigEndian(static_cast<int>(data.size()));
        out.write(data.data(), data.size());
    };
    // Format, track count and division take two bytes each, high byte first: 96 becomes 0x00 0x60
    // and 0xe728 becomes 0xe7 0x28. The count comes from tracks and not from the chunks given, so
    // a caller with two MTrk chunks has to pass 2. Only its low byte is written.
    chunk("MThd", {0, 1, 0, static_cast<juce::uint8>(tracks), static_cast<juce::uint8>(division >> 8),
                   static_cast<juce::uint8>(division & 0xff)});
    for (const auto& [type, data] : chunks)
        chunk(type, data);
    return out.getMemoryBlock();
}

// A note of one beat (96 ticks), after an optional tempo event of that many microseconds.
std::vector<juce::uint8> oneNote(int tempo = -1)
{
    std::vector<juce::uint8> track;
    // Absence is marked by a negative number so that a tempo of 0 can still be written for the
    // reader to refuse. The value takes three bytes, high byte first: 1000000 is 0x0f 0x42 0x40.
    if (tempo >= 0)
        track = {0,
                 0xff,
                 0x51,
                 3,
                 static_cast<juce::uint8>(tempo >> 16),
                 static_cast<juce::uint8>(tempo >> 8),
                 static_cast<juce::uint8>(tempo)};
    // Each event follows its delta time: note 60 on at 0, off 96 ticks later, then end of track. A
    // delta below 128 fits in one byte, which is why 96 can stand here as it is.
    for (const juce::uint8 byte : {0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xff, 0x2f, 0})
        track.push_back(byte);
    return track;
}

juce::MidiMessage at(juce::MidiMessage message, double tick)
{
    message.setTimeStamp(tick);
    return message;
}
} // namespace

TEST(MidiFileScript, TracksMergedAndTicksTimedByTheTempoMap)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote(480);
    juce::MidiMessageSequence conductor;
    conductor.addEvent(at(juce::MidiMessage::tempoMetaEvent(500000), 0));     // 120 BPM
    conductor.addEvent(at(juce::MidiMessage::tempoMetaEvent(1000000), 1920)); // 60 BPM from beat 4
    conductor.addEvent(at(juce::MidiMessage::timeSignatureMetaEvent(3, 4), 0));
    juce::MidiMessageSequence guitar;
    guitar.addEvent(at(juce::MidiMessage::noteOn(1, 52, 0.8f), 2880));
    guitar.addEvent(at(juce::MidiMessage::noteOff(1, 52), 3360));
    // Added after later events, yet addEvent places it by time stamp, so it comes first in its
    // track.
    guitar.addEvent(at(juce::MidiMessage::controllerEvent(2, 64, 127), 240));
    juce::MidiMessageSequence more;
    more.addEvent(at(juce::MidiMessage::noteOn(3, 40, 0.5f), 240));
    file.addTrack(conductor);
    file.addTrack(guitar);
    file.addTrack(more);

    const auto bytes = writeMidi(file);
    const auto result = readMidiScript(bytes.getData(), bytes.getSize(), "test");
    ASSERT_TRUE(result.error.isEmpty()) << result.error;

    const auto& midi = result.script.midi;
    // The controller, two note-ons and one note-off. The tempo and time signature events show up
    // in tempo and beatsPerBar instead.
    ASSERT_EQ(midi.size(), 4u);
    // Same tick: track order. Tick 2880 = 4 beats at 120 BPM + 2 beats at 60 BPM = 4 s.
    EXPECT_TRUE(midi[0].message.isController());
    // 240 of 480 ticks are half a beat, and a beat lasts 0.5 s at 120 BPM.
    EXPECT_DOUBLE_EQ(midi[0].seconds, 0.25);
    EXPECT_TRUE(midi[1].message.isNoteOn());
    EXPECT_EQ(midi[1].message.getChannel(), 3);
    EXPECT_TRUE(midi[2].message.isNoteOn());
    EXPECT_DOUBLE_EQ(midi[2].seconds, 4.0);
    EXPECT_TRUE(midi[3].message.isNoteOff());
    // Tick 3360 is one beat after 2880, and a beat lasts a full second at 60 BPM.
    EXPECT_DOUBLE_EQ(midi[3].seconds, 5.0);

    const auto& tempo = result.script.tempo;
    ASSERT_EQ(tempo.size(), 2u);
    EXPECT_DOUBLE_EQ(tempo[0].bpm, 120.0);
    // Tick 1920 is four beats in, 4 * 0.5 s = 2 s; seconds and ppq locate the same point on two
    // scales.
    EXPECT_DOUBLE_EQ(tempo[1].seconds, 2.0);
    EXPECT_DOUBLE_EQ(tempo[1].ppq, 4.0);
    EXPECT_DOUBLE_EQ(tempo[1].bpm, 60.0);
    EXPECT_EQ(result.script.beatsPerBar, 3);
    EXPECT_GE(result.script.lengthSeconds, 5.0);
}

// The division bytes 0xe7 and 0x28 are -25, the negated frame rate, and 40. The delta 0x8b 0x5c is
// a variable-length number of seven bits a byte, 11 * 128 + 92 = 1500, which makes 1.5 s whatever
// the tempo.
TEST(MidiFileScript, SmpteTimeCountsFramesNotBeats)
{
    // 25 frames of 40 ticks: 1000 ticks a second; a note at tick 1500 (written by hand: the
    // framework's own setter shifts a negative number).
    const auto bytes = smf(0xe728, {{"MTrk", {0x8b, 0x5c, 0x90, 60, 100, 0, 0xff, 0x2f, 0}}});
    const auto result = readMidiScript(bytes.getData(), bytes.getSize(), "test");
    ASSERT_TRUE(result.error.isEmpty()) << result.error;
    ASSERT_EQ(result.script.midi.size(), 1u);
    EXPECT_DOUBLE_EQ(result.script.midi[0].seconds, 1.5);
}

TEST(MidiFileScript, RefusesWhatIsNotAPlayableMidiFile)
{
    juce::MidiFile metaOnly;
    juce::MidiMessageSequence track;
    track.addEvent(at(juce::MidiMessage::tempoMetaEvent(500000), 0));
    metaOnly.addTrack(track);
    const auto metaBytes = writeMidi(metaOnly);
    // The file parses but has only a tempo event, so it must get a different message from bytes
    // that are no MIDI file at all.
    const auto noEvents = readMidiScript(metaBytes.getData(), metaBytes.getSize(), "The file x.mid");
    EXPECT_EQ(noEvents.error, "The file x.mid holds no notes or controllers.");

    // Opens with a RIFF tag but holds no MThd; sizeof counts the terminating zero as well.
    const char text[] = "RIFF this is a wave file, not a song";
    EXPECT_EQ(readMidiScript(text, sizeof(text), "The file x.mid").error,
              "The file x.mid is not a Standard MIDI File.");

    // A header that promises a track the file does not hold.
    const unsigned char truncated[] = {'M', 'T', 'h',  'd', 0,   0,   0,   6, 0, 1, 0,
                                       1,   1,   0xe0, 'M', 'T', 'r', 'k', 0, 0, 1, 0};
    // The MTrk length reads 0x00000100, 256 bytes, and the data stops right after it. The check
    // asks for some error and does not fix its wording.
    EXPECT_FALSE(readMidiScript(truncated, sizeof(truncated), "x").error.isEmpty());

    const auto missing = readMidiFileScript(
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvel-no-such-file.mid"));
    // Comparing only the ending keeps the check independent of where the temp folder lies.
    EXPECT_TRUE(missing.error.endsWith("does not exist.")) << missing.error;
    const auto folder = readMidiFileScript(juce::File::getSpecialLocation(juce::File::tempDirectory));
    EXPECT_TRUE(folder.error.endsWith("is not a regular file.")) << folder.error;
}

// Chunks of types the reader does not know are skipped, before and between the tracks; a division,
// frame rate or tempo that cannot time anything is refused with what it is.
TEST(MidiFileScript, SkipsUnknownChunksAndRefusesClocksThatCannotTime)
{
    const std::vector<juce::uint8> vendor{1, 2, 3, 4, 5};
    const auto withChunks =
        smf(96, {{"XFIH", vendor}, {"MTrk", oneNote()}, {"Xtra", {}}, {"MTrk", oneNote()}}, 2);
    const auto read = readMidiScript(withChunks.getData(), withChunks.getSize(), "The file x.mid");
    ASSERT_TRUE(read.error.isEmpty()) << read.error;
    // Two events from each track, with both note-ons at 0 sorted ahead of the note-offs. Index 3
    // is therefore a note-off at 96 ticks, half a second at the default 120 BPM.
    ASSERT_EQ(read.script.midi.size(), 4u);
    EXPECT_DOUBLE_EQ(read.script.midi[3].seconds, 0.5);

    struct Case
    {
        juce::MemoryBlock bytes;
        const char* error;
    };
    // In an SMPTE division the high byte is the negated frame rate: 0xe9 is -23, which is no valid
    // rate, and 0xe7 is -25, valid but paired here with 0 ticks a frame.
    const Case cases[] = {
        {smf(0, {{"MTrk", oneNote()}}), " has a time division of 0 ticks per quarter note."},
        {smf(0xe928, {{"MTrk", oneNote()}}),
         " counts time in SMPTE frames at 23 a second; only 24, 25, 29.97 and 30 exist."},
        {smf(0xe700, {{"MTrk", oneNote()}}), " counts time in SMPTE frames of 0 ticks."},
        {smf(96, {{"MTrk", oneNote(0)}}), " sets a tempo of 0 microseconds per quarter note."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readMidiScript(c.bytes.getData(), c.bytes.getSize(), "The file x.mid").error,
                  juce::String("The file x.mid") + c.error);

    const auto slow = smf(96, {{"MTrk", oneNote(1000000)}});
    // The counterpart to the refused tempo of 0: the same track with 1000000 microseconds a beat
    // is read, and its 96 ticks last one second.
    const auto oneSecond = readMidiScript(slow.getData(), slow.getSize(), "x");
    ASSERT_TRUE(oneSecond.error.isEmpty()) << oneSecond.error;
    EXPECT_DOUBLE_EQ(oneSecond.script.midi[1].seconds, 1.0);
}

// Files as older sequencers write them: padding after the last track, a header that counts more
// tracks than the file holds, a track that starts with running-status bytes and no status.
TEST(MidiFileScript, ReadsThePaddedMiscountedAndOrphanedFilesOfOlderSequencers)
{
    for (const char* name : {"midi-zero-padding.mid", "midi-eof-padding.mid", "midi-missing-tracks.mid",
                             "midi-orphan-running-status.mid"})
    {
        const auto file =
            juce::File(CORVEL_SOURCE_DIR).getChildFile("tests/fixtures/hostile").getChildFile(name);
        // All four fixtures must yield the same note, 60 from 0 to 0.5 s, so the irregular part
        // may neither lose an event nor add one.
        const auto result = readMidiFileScript(file);
        ASSERT_TRUE(result.error.isEmpty()) << name << ": " << result.error;
        ASSERT_EQ(result.script.midi.size(), 2u) << name;
        EXPECT_TRUE(result.script.midi[0].message.isNoteOn()) << name;
        EXPECT_EQ(result.script.midi[0].message.getNoteNumber(), 60) << name;
        EXPECT_DOUBLE_EQ(result.script.midi[0].seconds, 0.0) << name;
        EXPECT_TRUE(result.script.midi[1].message.isNoteOff()) << name;
        EXPECT_DOUBLE_EQ(result.script.midi[1].seconds, 0.5) << name << ": 96 ticks, one beat at 120 BPM";
    }
}

} // namespace rasmet::render
