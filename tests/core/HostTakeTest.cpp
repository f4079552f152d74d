// The take of the record switch follows what the host played: its bars, its loops, its jumps.
#include "notation/TakeExport.h"
#include "support/MusicXmlSchema.h"
#include "support/ProcessorHarness.h"
#include "support/TemporaryFolder.h"
#include "support/TinySampleSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace rasmet::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 441;                  // loops wrap inside blocks
constexpr double framesPerQuarter = rate / 2.0; // 120 BPM

// A host whose song position, looping and signature the test scripts frame by frame.
class ScriptedHost : public juce::AudioPlayHead
{
public:
    struct Moment
    {
        bool playing = true;
        double ppq = 0.0;
        double barStart = 0.0;
        int numerator = 4;
        bool looping = false;
        double loopStart = 0.0;
        double loopEnd = 0.0;
    };
    std::function<Moment(std::int64_t frame)> script;
    std::int64_t frame = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto now = script(frame);
        PositionInfo info;
        info.setBpm(120.0);
        info.setIsPlaying(now.playing);
        info.setPpqPosition(now.ppq);
        info.setPpqPositionOfLastBarStart(now.barStart);
        info.setTimeSignature(TimeSignature{now.numerator, 4});
        info.setIsLooping(now.looping);
        if (now.looping)
            info.setLoopPoints(LoopPoints{now.loopStart, now.loopEnd});
        return info;
    }
};

struct Measure
{
    std::vector<double> strums; // in quarters from the measure's start
    bool doubleBar = false;
    int beats = 0; // 0 where the signature stays
};

// Plays down strums (key 24) at the given frames of the take with the scripted host, and reads
// back the MusicXML export.
std::vector<Measure> playAndRead(const char* name, ScriptedHost& host,
                                 const std::vector<std::int64_t>& strums, std::int64_t length,
                                 juce::String& text, juce::String& schemaErrors)
{
    TinySampleSet guitar;
    ProcessorHarness h(rate, blockSize);
    h.processor.overrideSampleSet(guitar.set.get());
    h.processor.setPlayHead(&host);
    h.processor.startTake();
    juce::MidiBuffer midi;
    for (std::int64_t start = 0; start < length; start += blockSize)
    {
        midi.clear();
        for (auto at : strums)
            if (at >= start && at < start + blockSize)
                midi.addEvent(juce::MidiMessage::noteOn(1, 24, static_cast<juce::uint8>(100)),
                              static_cast<int>(at - start));
        host.frame = start;
        h.process(midi);
        h.processor.collectTake();
    }
    h.processor.stopTake();
    h.processor.setPlayHead(nullptr);

    const auto& take = h.processor.takeRecorder().take();
    const auto bytes = notation::exportTake(take, notation::TakeFormat::musicXml);
    text = notation::exportTake(take, notation::TakeFormat::textTab).toString();
    TemporaryFolder folder;
    const auto file = folder.child("take.musicxml");
    file.replaceWithData(bytes.getData(), bytes.getSize());
    schemaErrors = musicXmlSchemaErrors(file);
    keepForNotationPrograms(juce::String(name) + ".musicxml", file);

    std::vector<Measure> measures;
    const auto xml = juce::parseXML(bytes.toString());
    if (xml == nullptr)
        return measures;
    int divisions = 1;
    for (auto* element : xml->getChildByName("part")->getChildWithTagNameIterator("measure"))
    {
        Measure measure;
        int cursor = 0;
        for (auto* child : element->getChildIterator())
        {
            if (child->hasTagName("attributes"))
            {
                divisions =
                    child->getChildElementAllSubText("divisions", juce::String(divisions)).getIntValue();
                if (auto* time = child->getChildByName("time"))
                    measure.beats = time->getChildElementAllSubText("beats", {}).getIntValue();
            }
            if (child->hasTagName("barline"))
                measure.doubleBar = child->getChildElementAllSubText("bar-style", {}) == "light-light";
            if (!child->hasTagName("note") || child->getChildByName("chord") != nullptr)
                continue;
            const bool struck =
                child->getChildByName("pitch") != nullptr && child->getChildByName("tie") == nullptr;
            if (struck)
                measure.strums.push_back(static_cast<double>(cursor) / divisions);
            cursor += child->getChildElementAllSubText("duration", "0").getIntValue();
        }
        measures.push_back(measure);
    }
    return measures;
}

std::int64_t frames(double quarters)
{
    return static_cast<std::int64_t>(std::llround(quarters * framesPerQuarter));
}
} // namespace

TEST(HostTake, LoopsAndJumpsStartNewSectionsWithEveryStrumInItsPlaceInTheHostsBar)
{
    // Bars 2 and 3 of the song loop twice while the musician strums on their downbeats; early in
    // the third pass the host is moved to beat 2 of bar 6, where two more strums follow.
    const std::int64_t loop = frames(8.0);
    const std::int64_t relocation = (frames(16.5) / blockSize + 1) * blockSize;
    ScriptedHost host;
    host.script = [&](std::int64_t frame)
    {
        ScriptedHost::Moment now;
        if (frame < relocation)
        {
            now.ppq = 4.0 + static_cast<double>(frame % loop) / framesPerQuarter;
            now.looping = true;
            now.loopStart = 4.0;
            now.loopEnd = 12.0;
        }
        else
            now.ppq = 21.0 + static_cast<double>(frame - relocation) / framesPerQuarter;
        now.barStart = std::floor(now.ppq / 4.0) * 4.0;
        return now;
    };
    const std::vector<std::int64_t> strums{
        0, frames(4.0), loop, loop + frames(4.0), relocation + frames(1.0), relocation + frames(3.0)};
    juce::String text, schemaErrors;
    const auto measures =
        playAndRead("host-loop-and-jump", host, strums, relocation + frames(6.0), text, schemaErrors);

    // Two passes of two bars, each pass closed by a double bar line; the third pass, left before
    // its first strum, leaves no bar; the jump's bar has its strum on beat 3.
    ASSERT_EQ(measures.size(), 6u) << text;
    const std::vector<std::vector<double>> expected{{0.0}, {0.0}, {0.0}, {0.0}, {2.0}, {0.0}};
    for (std::size_t m = 0; m < measures.size(); ++m)
    {
        EXPECT_EQ(measures[m].strums, expected[m]) << "bar " << m + 1 << "\n" << text;
        EXPECT_EQ(measures[m].doubleBar, m == 1 || m == 3) << "bar " << m + 1 << "\n" << text;
    }
    EXPECT_TRUE(text.contains("-||")) << text;
    EXPECT_EQ(schemaErrors, "");
}

TEST(HostTake, TheFirstBarIsTheHostsBarEvenAfterAChangeOfSignatureAndAHostThatStartsLate)
{
    // The song has one 4/4 bar, then 3/4 bars from position 4 on: the bar that holds position 8
    // starts at 7, not at 6 as bars of 3/4 counted from the song's start would. The take begins
    // with the host stopped; it starts at position 8, and the strum comes at 8.5.
    const std::int64_t hostStart = frames(2.0);
    ScriptedHost host;
    host.script = [&](std::int64_t frame)
    {
        ScriptedHost::Moment now;
        now.numerator = 3;
        now.playing = frame >= hostStart;
        now.ppq = 8.0 + (now.playing ? static_cast<double>(frame - hostStart) / framesPerQuarter : 0.0);
        now.barStart = 4.0 + std::floor((now.ppq - 4.0) / 3.0) * 3.0;
        return now;
    };
    juce::String text, schemaErrors;
    const auto measures = playAndRead("host-bar-after-a-signature-change", host, {hostStart + frames(0.5)},
                                      hostStart + frames(4.0), text, schemaErrors);
    ASSERT_FALSE(measures.empty()) << text;
    EXPECT_EQ(measures[0].beats, 3);
    EXPECT_EQ(measures[0].strums, std::vector<double>{1.5}) << "the strum on the and of beat 2\n" << text;
    EXPECT_EQ(schemaErrors, "");
}

} // namespace rasmet::test
