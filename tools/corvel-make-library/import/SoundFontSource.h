#pragma once

#include "ImportSource.h"

#include "../soundfont/SoundFontFile.h"

#include "dsp/SincResampler.h"

namespace rasmet::import
{

// A SoundFont program as a source: every key and velocity is a recording the synthesiser plays
// (libfluidsynth), so a slot is rendered at its own note; takes come from neighbouring keys whose
// zones play other samples, each played at its own pitch and moved to the note by the resampler.
// A SoundFont has no release noises.
class SoundFontSource final : public ImportSource
{
public:
    // `program` as "BANK:PROGRAM", or empty for the first guitar program.
    static std::unique_ptr<SoundFontSource> open(const juce::File& file, const juce::String& program,
                                                 juce::String& error);

    juce::String description() const override;
    bool hasReleases() const override { return false; }
    std::vector<SourcePick> nearest(int note, int velocity, bool release, int count) const override;
    juce::String prepare(const std::vector<std::pair<SourcePick, double>>& uses, double seconds,
                         int jobs) override;
    std::unique_ptr<SourceRenderer> makeRenderer(juce::String& error) const override;

    const soundfont::Preset& preset() const { return chosen; }

    // Reads "BANK:PROGRAM" (each 0..127 for programs, banks up to 16383); false if it is not that.
    static bool parseProgram(const juce::String& text, int& bank, int& program);

private:
    class Renderer;

    juce::File file;
    soundfont::SoundFontFile structure;
    soundfont::Preset chosen;
    SincResampler resampler;
};

// The programs of a SoundFont, one "BANK:PROGRAM NAME" line each, or a message.
juce::String listPrograms(const juce::File& file, juce::StringArray& lines);

} // namespace rasmet::import
