/*
 * Loads the demo guitars from the shared fixture folder and plays each one through the whole
 * processor. For every slot a fresh harness gets the guitar's family and sample set, then receives
 * one event from each source in turn, and the play helper checks that voices start and sound comes
 * out. The order matters: the single note and the key switch come before the switch to chord keys,
 * as the mode stays changed for the rest of that guitar.
 */
#include "samples/FixtureRoot.h"
#include "samples/SampleLibrary.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace rasmet;
using rasmet::test::editorEvent;

namespace
{
// Reads channels 0 and 1, so the buffer must be stereo. A sound on just one side still counts.
float peakOf(const juce::AudioBuffer<float>& buffer)
{
    return std::max(buffer.getMagnitude(0, 0, buffer.getNumSamples()),
                    buffer.getMagnitude(1, 0, buffer.getNumSamples()));
}
} // namespace

// Every guitar of the demo library, loaded by the sample library, played through the processor
// from MIDI notes, chord keys, key switches and the editor's strum, fret and gesture events.
TEST(DemoLibraryPlay, EveryGuitarPlaysFromEveryPath)
{
    const auto& root = test::sharedFixtureRoot();
    const juce::File scratch = juce::File::createTempFile("corvel-engine-demo");
    SampleLibrary library({scratch.getChildFile("plugin/module.so"), root.root.getFullPathName(),
                           scratch.getChildFile("appdata/samples.path")});
    // Waits on the last slot first; the loop below still polls each slot, as a set may not be
    // there yet.
    library.waitForSampleSet(SampleLibrary::slotCount - 1);

    struct Guitar
    {
        int slot;
        int family;
        bool gestures;
    };
    // Slots 3 to 6 share family 3. Only slots 0 and 1 are asked for a gesture at the end.
    const Guitar guitars[] = {{0, 0, true},  {1, 1, true},  {2, 2, false}, {3, 3, false},
                              {4, 3, false}, {5, 3, false}, {6, 3, false}, {7, 4, false}};
    for (const auto& guitar : guitars)
    {
        const SampleSet* set = nullptr;
        // Polls up to 600 times at 100 ms, about a minute, and stops as soon as the set is there.
        // On a timeout set is still null and the assertion ends the test with the library's
        // status.
        for (int wait = 0; wait < 600 && (set = library.getSampleSet(guitar.slot)) == nullptr; ++wait)
            juce::Thread::sleep(100);
        ASSERT_NE(set, nullptr) << "slot " << guitar.slot << ": " << library.getStatus();

        test::ProcessorHarness h(48000.0, 512);
        h.processor.selectGuitarFamily(guitar.family);
        h.processor.overrideSampleSet(set);
        const auto& seen = h.processor.guitarEngine().voiceObservables();
        // Renders eight blocks, 4096 frames or about 85 ms, and clears the MIDI after the first so
        // the event is sent once. The voice counter only grows, so it is compared with its value
        // before the event; sound still ringing from an earlier event cannot satisfy that check.
        auto play = [&](juce::MidiBuffer& midi, const char* what)
        {
            const auto before = seen.voicesStarted.load();
            float peak = 0.0f;
            for (int block = 0; block < 8; ++block)
            {
                h.process(midi);
                midi.clear();
                peak = std::max(peak, peakOf(h.buffer));
            }
            EXPECT_GT(seen.voicesStarted.load(), before) << what << ", slot " << guitar.slot;
            EXPECT_GT(peak, 0.0f) << what << ", slot " << guitar.slot;
        };

        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 52, static_cast<juce::uint8>(100)), 37);
        play(midi, "a MIDI note");
        midi.addEvent(juce::MidiMessage::noteOn(1, 24, static_cast<juce::uint8>(100)), 0);
        play(midi, "the strum key switch");
        h.processor.postEditorEvent(editorEvent(EditorEvent::StrumUp));
        play(midi, "the editor's strum");
        h.processor.postEditorEvent(editorEvent(EditorEvent::FretNote, 3, 4));
        play(midi, "a fretboard note");
        // From here on key 57 asks for a chord instead of a single note.
        h.set("midiMode", 1.0f);
        midi.addEvent(juce::MidiMessage::noteOn(1, 57, static_cast<juce::uint8>(90)), 100);
        play(midi, "a chord key");
        if (guitar.gestures)
        {
            const auto triggered = seen.gesturesTriggered.load();
            // Counted exactly, so a gesture that fires twice fails as well.
            h.processor.postEditorEvent(editorEvent(EditorEvent::Gesture, 2));
            h.process();
            EXPECT_EQ(seen.gesturesTriggered.load(), triggered + 1) << "slot " << guitar.slot;
        }
    }
    scratch.deleteRecursively();
}
