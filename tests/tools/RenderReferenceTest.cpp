#include "RenderProgramSupport.h"
#include "support/SampleHash.h"

#include "DemoLibrary.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace rasmet::test
{
namespace
{
// Three guitars with short notes: long enough for strums to overlap and for bends to be heard.
const juce::File& referenceRoot()
{
    static const ScopedFolder folder;
    static const juce::File root = [&]
    {
        demo::DemoLibraryOptions options;
        options.root = folder.folder.getChildFile("Samples");
        options.models = {"shinyguitar", "emilyguitar", "nyanshell-strat"};
        options.noteSeconds = 0.3;
        options.jobs = 4;
        return demo::writeDemoLibrary(options).isEmpty() ? options.root : juce::File();
    }();
    return root;
}

// A lead line in Notes mode: single notes, a double stop, bends up and back on two channels, and a
// held note under a vibrato, at several velocities.
void writeBendingLine(const juce::File& file)
{
    constexpr int tick = 480; // a quarter note at the default 120 BPM is 0.5 s
    juce::MidiMessageSequence track;
    const auto add = [&track](juce::MidiMessage message, double at)
    {
        message.setTimeStamp(at);
        track.addEvent(message);
    };
    const auto note = [&add](int channel, int key, float velocity, double on, double off)
    {
        add(juce::MidiMessage::noteOn(channel, key, velocity), on);
        add(juce::MidiMessage::noteOff(channel, key), off);
    };
    note(1, 64, 0.9f, 0, tick);
    note(1, 67, 0.6f, tick, 2 * tick);
    note(1, 69, 0.8f, 2 * tick, 4 * tick);
    for (int step = 0; step <= 12; ++step) // a whole tone up over a quarter, back over the next
    {
        const int up = step * 8191 / 12;
        add(juce::MidiMessage::pitchWheel(1, 8192 + up), 2 * tick + step * tick / 12.0);
        add(juce::MidiMessage::pitchWheel(1, 16383 - up), 3 * tick + step * tick / 12.0);
    }
    add(juce::MidiMessage::pitchWheel(1, 8192), 4 * tick);
    note(1, 60, 0.7f, 4 * tick, 6 * tick);
    note(2, 55, 0.5f, 4 * tick, 6 * tick);
    for (int step = 0; step < 24; ++step) // vibrato on the second channel only
        add(juce::MidiMessage::pitchWheel(2, step % 2 == 0 ? 9000 : 7400), 4 * tick + step * tick / 12.0);
    add(juce::MidiMessage::pitchWheel(2, 8192), 6 * tick);
    note(1, 52, 1.0f, 6 * tick, 7 * tick);
    add(juce::MidiMessage::pitchWheel(1, 0), 6 * tick + tick / 2.0); // a full bend down mid-note
    add(juce::MidiMessage::pitchWheel(1, 8192), 7 * tick);
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(tick);
    midi.addTrack(track);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(midi.writeTo(out));
}

struct Render
{
    const char* name;
    juce::StringArray arguments;
    std::uint64_t expectedHash; // x86-64, glibc's libm
};

std::vector<Render> renders(const juce::File& midiFile)
{
    const juce::StringArray demoChart{
        "--chart", "| C | G/B | Am7 | Fmaj7 |", "--pattern", "D.DU.UDU", "--tempo", "96"};
    const auto chartOn = [&demoChart](const char* sound)
    {
        auto arguments = demoChart;
        arguments.addArray({"--sound", sound});
        return arguments;
    };
    // The pedal, the studio drive and the echo, which the demo's sounds leave off.
    const juce::StringArray bending{"--midi",  midiFile.getFullPathName(),
                                    "--sound", "S-style Blues",
                                    "--set",   "midiMode=Notes",
                                    "--set",   "driveMix=35",
                                    "--set",   "delay=30"};
    return {{"Archtop Clean chart", chartOn("Archtop Clean"), 0xeab411e4103d979full},
            {"Humbucker Rock chart", chartOn("Humbucker Rock"), 0x8ab6faa68af411f9ull},
            {"S-style Glass chart", chartOn("S-style Glass"), 0xec834e82a0f7dc73ull},
            {"S-style Blues bending line", bending, 0xe88e08ac09d779fdull}};
}
} // namespace

// The whole instrument as the renderer plays it: voices, strums, pedal, amplifier and studio chain,
// each render's float output pinned by its hash. A change meant to keep the sound must keep these;
// a change of sound on purpose adopts the hashes that CORVEL_PRINT_REFERENCE=1 prints.
TEST(RenderReference, DemoChartOnThreeSoundsAndABendingLineRenderTheirPinnedBits)
{
    ASSERT_NE(referenceRoot(), juce::File());
    const ScopedFolder home;
    const auto midiFile = home.folder.getChildFile("bending.mid");
    writeBendingLine(midiFile);

    for (const auto& render : renders(midiFile))
    {
        SCOPED_TRACE(render.name);
        const auto out = home.folder.getChildFile("out.wav");
        auto arguments = render.arguments;
        arguments.addArray({"--samples", referenceRoot().getFullPathName(), "--tail", "1", "--bits", "32",
                            "--out", out.getFullPathName()});
        const auto run = runRender(arguments, home.folder);
        ASSERT_EQ(run.exitCode, 0) << run.output;

        const auto wav = readWav(out);
        ASSERT_TRUE(wav.floatingPoint);
        ASSERT_EQ(wav.audio.getNumChannels(), 2);
        EXPECT_GT(wav.audio.getMagnitude(0, wav.audio.getNumSamples()), 0.01f);
        SampleHash hash;
        for (int channel = 0; channel < 2; ++channel)
            hash.add(wav.audio.getReadPointer(channel), static_cast<size_t>(wav.audio.getNumSamples()));
        const auto text = juce::String::formatted("0x%016" PRIx64 "ull", hash.value);
        if (std::getenv("CORVEL_PRINT_REFERENCE") != nullptr)
            std::printf("%s: %s\n", render.name, text.toRawUTF8());
#if defined(__x86_64__) && defined(__GLIBC__)
        EXPECT_EQ(hash.value, render.expectedHash)
            << text << " over " << wav.audio.getNumSamples() << " frames";
#endif
        out.deleteFile();
    }
}

} // namespace rasmet::test
