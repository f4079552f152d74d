// The record switch and the export of what was played, driven through the editor.
#include "ui/TakeControls.h"
#include "ViewFixture.h"
#include "support/MusicXmlSchema.h"
#include "support/ProcessorHarness.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>

namespace rasmet::test
{
namespace
{
// A play head in 3/4 at 90 BPM, two bars into the song.
class HostClockHead : public juce::AudioPlayHead
{
public:
    // Position in quarter notes. A 3/4 bar has three, so 6.0 is the start of the third bar. Only
    // play() moves it, between blocks, so repeated queries within a block agree.
    double ppq = 6.0;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(90.0);
        info.setIsPlaying(true);
        info.setPpqPosition(ppq);
        info.setTimeSignature(TimeSignature{3, 4});
        return info;
    }
};

struct TakeControlsInView : ViewFixture
{
    TakeControlsInView()
    {
        processor.setPlayConfigDetails(0, 2, 48000.0, 512);
        processor.prepareToPlay(48000.0, 512);
        // Waits for the current instrument's samples, which may still be loading, and gives up
        // after patienceMs.
        pumpMessagesUntil(
            [&] { return processor.sampleLibrary().getSampleSet(processor.sampleSetIndex()) != nullptr; },
            patienceMs);
    }
    // Releases the processor's playing resources while the fixture that holds it still exists.
    ~TakeControlsInView() override { processor.releaseResources(); }

    void click(const juce::String& id)
    {
        auto& button = find<juce::Component>(id);
        MouseDriver(button).click(button.getLocalBounds().toFloat().getCentre());
    }

    // Blocks of 512 frames with the host clock running; `strumAt` posts a strum before those blocks.
    void play(int blocks, std::initializer_list<int> strumAt, juce::AudioPlayHead* head)
    {
        processor.setPlayHead(head);
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            // The event is posted before its block is processed. Even block numbers strum down and
            // odd ones up, so {10, 60, 110} gives three down strums and {1} an up strum.
            for (int at : strumAt)
                if (at == b)
                    processor.postEditorEvent(
                        editorEvent(b % 2 == 0 ? EditorEvent::StrumDown : EditorEvent::StrumUp));
            processor.processBlock(buffer, midi);
            // A null head makes the cast null too, and no clock runs. At 90 BPM a block lasts 512
            // / 48000 * 1.5 = 0.016 quarter notes, so 200 blocks move the song on by 3.2, just
            // over one bar.
            if (auto* clock = dynamic_cast<HostClockHead*>(head))
                clock->ppq += 512.0 / 48000.0 * 90.0 / 60.0;
        }
        // The head may live on the caller's stack, so the processor must not keep a pointer to it
        // after this call.
        processor.setPlayHead(nullptr);
    }

    juce::String status() { return find<juce::Label>("take-status").getText(); }

    TemporaryFolder folder;
};
} // namespace

TEST_F(TakeControlsInView, RecordingAndExportingWriteWhatWasPlayedInTheHostsTempoAndMeter)
{
    auto& controls = find<TakeControls>("take-controls");
    EXPECT_FALSE(find<juce::Button>("take-export").isEnabled()) << "nothing to export yet";
    play(20, {1}, nullptr); // played before the switch: not in the take

    click("take-record");
    ASSERT_TRUE(processor.takeRunning());
    HostClockHead head;
    play(200, {10, 60, 110}, &head);
    // The label catches up while messages are pumped. Waiting for all 15 notes, three strums of
    // five strings, also means that they have been counted before the recording is stopped.
    pumpMessagesUntil([&] { return status().startsWith("Recording: 15"); }, patienceMs);
    EXPECT_EQ(status(), "Recording: 15 notes");
    click("take-record");
    EXPECT_FALSE(processor.takeRunning());
    play(40, {20}, nullptr); // after the switch went off: not in the take either

    // The export menu's choice reaches a file chooser; the test answers it.
    std::map<notation::TakeFormat, juce::File> files{
        {notation::TakeFormat::musicXml, folder.child("take.musicxml")},
        {notation::TakeFormat::textTab, folder.child("take.txt")},
        {notation::TakeFormat::stringMidi, folder.child("take.mid")}};
    controls.chooseFilesWith([&](notation::TakeFormat format) { return files[format]; });
    for (const auto& [format, file] : files)
        EXPECT_EQ(controls.exportTo(format, file), "Wrote " + file.getFileName() + ".");

    const auto xml = juce::parseXML(files[notation::TakeFormat::musicXml]);
    ASSERT_NE(xml, nullptr);
    // Counts elements with a pitch, which leaves out rests, and passes over those that carry a
    // tie.
    int notes = 0;
    for (auto* part : xml->getChildWithTagNameIterator("part"))
        for (auto* measure : part->getChildWithTagNameIterator("measure"))
            for (auto* note : measure->getChildWithTagNameIterator("note"))
                notes += note->getChildByName("pitch") != nullptr && note->getChildByName("tie") == nullptr
                             ? 1
                             : 0;
    EXPECT_EQ(notes, 15) << "three strums of five strings";
    // Meter and tempo have to come from the play head that ran during the take: 3/4 at 90 BPM.
    const auto text = files[notation::TakeFormat::musicXml].loadFileAsString();
    EXPECT_TRUE(text.contains("<beats>3</beats>"));
    EXPECT_TRUE(text.contains("<per-minute>90</per-minute>"));
    EXPECT_EQ(musicXmlSchemaErrors(files[notation::TakeFormat::musicXml]), "");
    keepForNotationPrograms("plug-in-take.musicxml", files[notation::TakeFormat::musicXml]);
    EXPECT_TRUE(files[notation::TakeFormat::textTab].loadFileAsString().contains("Tempo 90 BPM, 3/4"));

    juce::FileInputStream stream(files[notation::TakeFormat::stringMidi]);
    juce::MidiFile midi;
    // The file has to be read successfully before its first track is used below.
    ASSERT_TRUE(midi.readFrom(stream));
    int ons = 0;
    for (const auto* holder : *midi.getTrack(0))
        ons += holder->message.isNoteOn() ? 1 : 0;
    EXPECT_EQ(ons, 15);

    juce::String error;
    const auto dragged = controls.writeDragFile(error);
    EXPECT_TRUE(error.isEmpty()) << error;
    // Compares sizes in bytes, not contents.
    EXPECT_EQ(dragged.getSize(), files[notation::TakeFormat::stringMidi].getSize())
        << "the drag handle hands out the same file";
    dragged.deleteFile();
    dragged.getParentDirectory().deleteFile(); // the drag folder, when nothing else is in it
}

TEST_F(TakeControlsInView, AFullQueueIsReportedAndTheExportCountsTheLostNotes)
{
    click("take-record");
    // Nobody drains while the message thread is busy here: fill the queue past its capacity.
    PlayRecord start;
    start.kind = PlayRecord::Kind::start;
    // The accessor gives a const recorder, but pushing changes its queue, hence the cast. The
    // blocks of play() run on this same thread, so the pushes below do not meet another producer.
    auto& queue = const_cast<notation::TakeRecorder&>(processor.takeRecorder()).queue();
    play(2, {1}, nullptr);
    // As many records as the queue can hold, on top of what the strum has left in it, so some of
    // them find no room.
    for (std::size_t i = 0; i < notation::TakeRecorder::queueCapacity; ++i)
        queue.push(start);
    // Pumping lets the message thread get to the queue for the first time since the strum, and the
    // loss then shows in the status.
    pumpMessagesUntil([&] { return status().startsWith("Queue full"); }, patienceMs);
    EXPECT_TRUE(status().startsWith("Queue full: ")) << status();
    // The export is made while the take is still running; the switch goes off only afterwards.
    const auto result =
        find<TakeControls>("take-controls").exportTo(notation::TakeFormat::textTab, folder.child("t.txt"));
    EXPECT_TRUE(result.contains("were lost to a full queue")) << result;
    click("take-record");
}

} // namespace rasmet::test
