#include "effects/StudioDelay.h"
#include "effects/StudioDrive.h"
#include "effects/StudioLanes.h"
#include "effects/StudioMod.h"
#include "support/SampleHash.h"
#include "support/WideVectorsAllowed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace rasmet;

namespace
{
constexpr double rate = 48000.0;

float& value(StudioEffectSettings& s, StudioRow row)
{
    return s.values[rowIndex(row)];
}

// The studio benchmark's heaviest settings: every section audible, the phaser and the blended drive.
StudioEffectSettings heaviest()
{
    StudioEffectSettings s;
    value(s, StudioRow::driveMix) = 60.0f;
    value(s, StudioRow::chorus) = 50.0f;
    value(s, StudioRow::delay) = 40.0f;
    value(s, StudioRow::reverb) = 40.0f;
    value(s, StudioRow::compress) = 70.0f;
    s.driveType = 1;
    s.modType = 2;
    return s;
}

StudioRow mixRow(StudioSection section)
{
    return section == StudioSection::drive ? StudioRow::driveMix
           : section == StudioSection::mod ? StudioRow::chorus
                                           : StudioRow::delay;
}

StudioEffectSettings withMix(StudioEffectSettings s, StudioSection section, float mix)
{
    value(s, mixRow(section)) = mix;
    return s;
}

StudioEffectSettings switchedOff(StudioEffectSettings s, StudioSection section)
{
    s.switches[sectionIndex(section)] = false;
    return s;
}

StudioEffectSettings withoutFeedback(StudioEffectSettings s)
{
    value(s, StudioRow::modFeedback) = 0.0f;
    value(s, StudioRow::feedback) = 0.0f;
    return s;
}

struct Segment
{
    StudioEffectSettings settings;
    int samples;
};

// A fixed noise from a generator of our own, so that the input never depends on the library.
std::vector<float> noise(size_t n, std::uint32_t seed)
{
    std::vector<float> x(n);
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = 0.4f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

// FNV-1a over the section's output (left, then right), with each segment's settings from its first block.
std::uint64_t renderHash(StudioSection section, const std::vector<Segment>& segments, int block)
{
    const auto& first = segments.front().settings;
    StudioLanes lanes;
    lanes.prepare(rate, block, first.values);
    RampSmoother on;
    on.setRampLength(0.02, rate);
    on.setCurrentAndTarget(first.switches[sectionIndex(section)] ? 1.0f : 0.0f);
    StudioDrive drive;
    StudioMod mod;
    StudioDelay echo;
    drive.prepare(rate, block, first.driveType);
    mod.prepare(rate, first.modType);
    echo.prepare(rate, studioDelaySeconds(first));

    int total = 0;
    for (const auto& segment : segments)
        total += segment.samples;
    const auto inLeft = noise(static_cast<size_t>(total), 11u);
    const auto inRight = noise(static_cast<size_t>(total), 29u);

    auto outLeft = inLeft;
    auto outRight = inRight;
    int done = 0;
    for (const auto& segment : segments)
    {
        const auto& s = segment.settings;
        lanes.setTargets(s.values);
        on.setTarget(s.switches[sectionIndex(section)] ? 1.0f : 0.0f);
        drive.setCharacter(s.driveType);
        mod.setCharacter(s.modType);
        echo.setDelaySeconds(studioDelaySeconds(s));
        for (int start = 0; start < segment.samples; start += block)
        {
            const int n = std::min(block, segment.samples - start);
            float* left = outLeft.data() + done;
            float* right = outRight.data() + done;
            lanes.fill(n);
            if (section == StudioSection::drive)
                drive.process(left, right, n, lanes, on, inLeft.data() + done, inRight.data() + done);
            else if (section == StudioSection::mod)
                mod.process(left, right, n, lanes, on);
            else
                echo.process(left, right, n, lanes, on);
            done += n;
        }
    }
    return test::stereoHash(outLeft, outRight);
}

struct Case
{
    const char* name;
    StudioSection section;
    std::vector<Segment> segments;
    std::uint64_t expectedHash; // x86-64, glibc's libm; the same at every block size
};

std::vector<Case> cases()
{
    const StudioSection sections[] = {StudioSection::drive, StudioSection::mod, StudioSection::delay};
    const std::uint64_t expected[][6] = {
        {17583325924264704401ull, 3466637781484077066ull, 1777934884571586738ull, 17333519657364931609ull,
         7885301130116971109ull, 1149218931170778485ull},
        {5173997750663825275ull, 3466637781484077066ull, 2952400422718166186ull, 9992074361164710398ull,
         15889923020327891230ull, 3538412727160994580ull},
        {5983512215214832417ull, 3466637781484077066ull, 2838924420540990583ull, 8875585272247773403ull,
         13917437769206461712ull, 6535502188102413836ull},
    };
    std::vector<Case> all;
    for (size_t i = 0; i < 3; ++i)
    {
        const auto section = sections[i];
        const auto heavy = heaviest();
        const StudioEffectSettings defaults;
        const auto silentHeavy = withMix(heavy, section, 0.0f);
        all.push_back({"heaviest", section, {{heavy, 12000}}, expected[i][0]});
        all.push_back({"defaults", section, {{defaults, 12000}}, expected[i][1]});
        // Silent in the mix, heard, silent again, heard again: what the section kept meanwhile shows.
        all.push_back(
            {"mix from 0 and back",
             section,
             {{withMix(defaults, section, 0.0f), 6000}, {heavy, 6000}, {silentHeavy, 6000}, {heavy, 6000}},
             expected[i][2]});
        all.push_back({"switched off and on",
                       section,
                       {{heavy, 3000}, {switchedOff(heavy, section), 6000}, {heavy, 6000}},
                       expected[i][3]});
        all.push_back({"mix from 0 without feedback",
                       section,
                       {{withoutFeedback(silentHeavy), 6000}, {withoutFeedback(heavy), 6000}},
                       expected[i][4]});
        all.push_back({"defaults raised from 0",
                       section,
                       {{defaults, 6000}, {withMix(defaults, section, 50.0f), 6000}},
                       expected[i][5]});
    }
    // The fuzz is the one curve the other cases hold only while the character glides.
    auto fuzz = heaviest();
    fuzz.driveType = 2;
    all.push_back({"fuzz", StudioSection::drive, {{fuzz, 12000}}, 17788504419260826259ull});
    return all;
}
} // namespace

// Today's output of the drive, mod and delay sections, held as hashes: where the arithmetic stays the
// same, faster code must give exactly these samples at small and large blocks.
TEST(StudioSectionReference, OutputStaysBitIdentical)
{
    // The 256-bit builds, where the processor has them, and the baseline give the same samples.
    for (const bool wide : {true, false})
    {
        const test::WideVectorsAllowed build(wide);
        for (const auto& c : cases())
            for (const int block : {64, 512})
                EXPECT_EQ(renderHash(c.section, c.segments, block), c.expectedHash)
                    << effectSectionName(static_cast<int>(c.section)) << " " << c.name << " at " << block
                    << (wide ? "" : ", baseline build");
    }
}
