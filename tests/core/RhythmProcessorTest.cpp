#include "support/ProcessorHarness.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

using namespace rasmet;

// As in the Standalone, where no play head is given, and under a host whose transport is stopped:
// the pattern runs from the first chord key at the instrument's tempo.
TEST(RhythmProcessor, WithoutAPlayingHostThePatternRunsFromTheFirstKey)
{
    for (const bool stoppedHost : {false, true})
    {
        SCOPED_TRACE(stoppedHost ? "a stopped host" : "no play head");
        test::TinySampleSet guitar;
        test::ProcessorHarness h(48000.0, 480);
        test::FakePlayHead head; // stopped, no tempo
        if (stoppedHost)
            h.processor.setPlayHead(&head);
        h.processor.overrideSampleSet(guitar.set.get());
        h.set("midiMode", 1.0f);
        h.set("rhythm", 1.0f);
        h.set("tempo", 100.0f); // an eighth is 14400 frames
        h.set("human", 0.0f);

        const auto& started = h.processor.guitarEngine().voiceObservables().voicesStarted;
        juce::MidiBuffer midi;
        std::vector<std::int64_t> strokes; // first voice of each stroke, by block
        std::int64_t before = 0;
        for (int block = 0; block < 200; ++block)
        {
            midi.clear();
            if (block == 10)
                midi.addEvent(juce::MidiMessage::noteOn(1, 48, 0.8f), 0);
            h.process(midi);
            if (started.load() > before && (strokes.empty() || block * 480 - strokes.back() > 4000))
                strokes.push_back(block * 480);
            before = started.load();
        }
        // D.DU.UDU from frame 4800: strokes on steps 0, 2, 3, 5, 6 and 7.
        const std::vector<std::int64_t> expected{4800, 4800 + 2 * 14400, 4800 + 3 * 14400, 4800 + 5 * 14400};
        ASSERT_GE(strokes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(strokes[i], expected[i]) << i;
        h.processor.setPlayHead(nullptr);
    }
}
