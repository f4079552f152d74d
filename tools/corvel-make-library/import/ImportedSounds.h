#pragma once

#include "ImportPlan.h"

#include "../LibraryWriter.h"
#include "dsp/SincResampler.h"

#include <array>

namespace rasmet::import
{

// What became of one written file, filled in by the thread that made it.
struct FileOutcome
{
    float peak = 0.0f;    // after the model's gain
    bool limited = false; // turned down to stay below full scale
};

// Per model: the gain that brings its loudest note to the generator's top layer level.
using ModelGains = std::array<double, 5>;

// The peak level the loudest note of an imported model is brought to (-1.7 dBFS), the level of
// the generator's hardest layer.
inline constexpr double importedPeak = 0.82;
// No file is written louder than this; a louder one is turned down and counted.
inline constexpr float ceilingPeak = 0.98f;

// The importer's sound maker: each file as its plan says, from the source through one renderer
// per writer thread, levelled by its model's gain; the generator's own files as the generator
// makes them. Records every file's outcome in `outcomes` (by layout file index: one writer each).
class ImportedSounds final : public demo::SoundMaker
{
public:
    ImportedSounds(const ImportPlan& plan, std::unique_ptr<SourceRenderer> renderer, const ModelGains& gains,
                   const SincResampler& resampler, std::vector<FileOutcome>& outcomes);

    bool make(const demo::LayoutFile& file, demo::RenderedSound& sound, juce::String& error) override;

    // The file's imported sound before levelling (null audio for a generated file).
    bool makeAudio(const demo::LayoutFile& file, Audio& audio, juce::String& error);

private:
    const ImportPlan& plan;
    std::unique_ptr<SourceRenderer> renderer;
    const ModelGains& gains;
    const SincResampler& resampler;
    std::vector<FileOutcome>& outcomes;

    bool renderNote(const SourcePick& pick, double pitch, double rate, double seconds, Audio& out,
                    juce::String& error);
};

} // namespace rasmet::import
