#pragma once

#include "ImportSource.h"
#include "SampleDecoding.h"

#include "../sfz/SfzInstrument.h"
#include "dsp/SincResampler.h"

namespace rasmet::import
{

// An SFZ instrument as a source: its regions are the recordings, pitched and levelled as a sampler
// plays them (key centre, tune, transpose, key tracking, volume, velocity tracking, offset, end,
// loops). `prepare` decodes the samples the chosen picks need, once; renderers then only read.
class SfzSource final : public ImportSource
{
public:
    static std::unique_ptr<SfzSource> open(const juce::File& sfzFile, juce::String& error);

    juce::String description() const override { return file.getFileName(); }
    bool hasReleases() const override { return releases; }
    std::vector<SourcePick> nearest(int note, int velocity, bool release, int count) const override;
    juce::String prepare(const std::vector<std::pair<SourcePick, double>>& uses, double seconds,
                         int jobs) override;
    std::unique_ptr<SourceRenderer> makeRenderer(juce::String& error) const override;
    std::map<juce::String, int> ignored() const override;

    const sfz::Instrument& instrument() const { return sfzInstrument; }

private:
    class Renderer;

    juce::File file;
    sfz::Instrument sfzInstrument;
    std::vector<int> distinctOf;                         // per region: same sample and start = same number
    std::map<juce::String, int> sampleIndex;             // full path -> index in `samples`
    std::vector<std::shared_ptr<DecodedSample>> samples; // decoded by prepare
    std::vector<int> regionSample;                       // per region: index in `samples`
    bool releases = false;
    SincResampler resampler;

    // Semitones a region is moved by to sound at `pitch`, as a sampler moves it.
    double semitonesFor(const sfz::Region& region, double pitch) const;
};

} // namespace rasmet::import
