#pragma once

#include "support/PitchEstimate.h"
#include "support/TemporaryFolder.h"
#include "tools/support/WavWriter.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace rasmet::test
{

// A plucked tone at a pitch: six decaying harmonics whose mix depends on `variant` (so that two
// round robins are different recordings), peaking at `level`, after `silence` seconds of nothing.
inline std::vector<float> pluckedTone(double pitch, double rate, double seconds, double level,
                                      int variant = 0, double silence = 0.0)
{
    const auto frames = size_t(seconds * rate);
    const auto lead = size_t(silence * rate);
    std::vector<float> x(frames, 0.0f);
    const double hz = midiHz(pitch);
    double peak = 1e-12;
    for (size_t i = lead; i < frames; ++i)
    {
        const double t = double(i - lead) / rate;
        double v = 0.0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(2.0 * juce::MathConstants<double>::pi * hz * k * t + 0.7 * k * variant) /
                 (k + 0.5 * variant * (k - 1));
        x[i] = float(v * std::exp(-t * 1.5) * std::min(1.0, t * 500.0));
        peak = std::max(peak, std::abs(double(x[i])));
    }
    for (auto& s : x)
        s = float(s / peak * level);
    return x;
}

inline void writeWav(const juce::File& file, const std::vector<float>& samples, int rate = 44100,
                     int bits = 24, int channels = 1)
{
    file.getParentDirectory().createDirectory();
    const auto bytes = encodeWav(samples.data(), int(samples.size()) / channels, channels, rate, bits);
    file.replaceWithData(bytes.getData(), bytes.getSize());
}

// A small SFZ instrument in a folder: keys 40, 48, 55, 62, 69 and 76 each cover the keys around
// them; a soft layer (velocities 1..80, peak 0.1) of two round robins and a loud layer (81..127,
// peak 0.5) of one recording; release noises from an included file; a few opcodes the importer does
// not read. Recordings are 0.6 s long.
struct TinySfzInstrument
{
    static constexpr int keys[6] = {40, 48, 55, 62, 69, 76};
    static constexpr double softLevel = 0.1, loudLevel = 0.5;

    TemporaryFolder folder;
    juce::File sfz = folder.child("tiny guitar.sfz");

    static juce::String sampleName(int key, const char* layer, int take)
    {
        return "n" + juce::String(key) + " " + layer + juce::String(take) + ".wav";
    }

    TinySfzInstrument()
    {
        juce::String text = "// written by the tests\n#define $SOFT 80\n<control> default_path=samples/\n"
                            "<global> amp_veltrack=0 ampeg_release=0.4 /* not read */\n";
        text << "<group> lovel=1 hivel=$SOFT seq_length=2\n";
        for (int k = 0; k < 6; ++k)
        {
            const int low = k == 0 ? 0 : (keys[k - 1] + keys[k]) / 2 + 1,
                      high = k == 5 ? 127 : (keys[k] + keys[k + 1]) / 2;
            for (int take = 1; take <= 2; ++take)
            {
                text << "<region> sample=" << sampleName(keys[k], "p", take) << " lokey=" << low
                     << " hikey=" << high << " pitch_keycenter=" << keys[k] << " seq_position=" << take
                     << "\n";
                writeWav(folder.child("samples/" + sampleName(keys[k], "p", take)),
                         pluckedTone(keys[k], 44100.0, 0.6, softLevel, take));
            }
        }
        text << "<group> lovel=81 hivel=127\n";
        for (int k = 0; k < 6; ++k)
        {
            const int low = k == 0 ? 0 : (keys[k - 1] + keys[k]) / 2 + 1,
                      high = k == 5 ? 127 : (keys[k] + keys[k + 1]) / 2;
            text << "<region> sample=" << sampleName(keys[k], "f", 1) << " lokey=" << low << " hikey=" << high
                 << " pitch_keycenter=" << keys[k] << "\n";
            writeWav(folder.child("samples/" + sampleName(keys[k], "f", 1)),
                     pluckedTone(keys[k], 44100.0, 0.6, loudLevel, 3, 0.01));
        }
        text << "#include \"release.sfz\"\n";
        sfz.replaceWithText(text);
        folder.child("release.sfz")
            .replaceWithText(
                "<group> trigger=release\n<region> sample=release.wav pitch_keycenter=60 pitch_keytrack=0\n");
        writeWav(folder.child("samples/release.wav"), pluckedTone(80.0, 44100.0, 0.15, 0.05, 5));
    }
};

} // namespace rasmet::test
