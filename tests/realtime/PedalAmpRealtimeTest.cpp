/*
 * Runs a distortion pedal and then a guitar amp over the same stereo buffer, checking that this
 * neither allocates nor locks and that the output stays finite. The settings and the input derive
 * from the block number and are prepared outside the checked scope.
 */
#include "effects/DistortionPedal.h"
#include "effects/GuitarAmp.h"
#include "realtime/RealtimeCheck.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;
using rasmet::test::ScopedRealtimeCheck;

namespace
{
void fillWithTone(juce::AudioBuffer<float>& buffer, int block)
{
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample(ch, i, 0.4f * std::sin(0.03f * static_cast<float>(i + block * 7)));
}
} // namespace

// Every change the engines react to (model crossfades, switching, bypass, type ramps, silence after a
// reset) and blocks longer than the prepared size, all inside the real-time scope.
TEST(PedalAmpRealtime, SettingsProcessAndResetNeitherAllocateNorLock)
{
    DistortionPedal pedal;
    GuitarAmp amp;
    PedalSettings p;
    AmpSettings a;
    pedal.prepare(48000.0, 256, p);
    amp.prepare(48000.0, 256, a);
    juce::AudioBuffer<float> buffer(2, 700);

    for (int block = 0; block < 24; ++block)
    {
        // On for blocks 0 to 4 of each eight and off for 5 to 7, so bypass switches both ways.
        p.enabled = block % 8 < 5;
        p.model = block % 4;
        p.drive = static_cast<float>(block * 4);
        p.tone = static_cast<float>(100 - block * 4);
        p.mix = block % 3 == 0 ? 50.0f : 100.0f;
        a.type = block % 4;
        a.gain = static_cast<float>(block);
        a.cabinet = static_cast<float>(block % 2) * 100.0f;
        if (block % 6 == 5)
            buffer.clear();
        else
            fillWithTone(buffer, block);
        {
            ScopedRealtimeCheck realtime;
            pedal.applySettings(p);
            amp.applySettings(a);
            // The buffer goes through the pedal in two calls split at frame 300, already more than
            // the 256 frames prepared.
            pedal.process(buffer, 0, 300);
            pedal.process(buffer, 300, -1);
            amp.process(buffer, 0, -1);
            // Resets at blocks 4, 10, 16 and 22, so the silent block comes right after each one.
            if (block % 6 == 4)
            {
                amp.reset();
                pedal.reset();
            }
        }
        ASSERT_TRUE(std::isfinite(buffer.getMagnitude(0, 0, 700)));
    }
}
