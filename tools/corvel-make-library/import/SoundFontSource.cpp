#include "SoundFontSource.h"

#include "../soundfont/FluidRenderer.h"

#include <cmath>

namespace rasmet::import
{

class SoundFontSource::Renderer final : public SourceRenderer
{
public:
    explicit Renderer(const SoundFontSource& s) : source(s) {}

    bool render(const SourcePick& pick, double pitch, double rate, double seconds, Audio& out,
                juce::String& error) override
    {
        auto& synth = synths[rate];
        if (synth == nullptr)
        {
            synth = soundfont::FluidRenderer::open(source.file, source.chosen.bank, source.chosen.program,
                                                   rate, error);
            if (synth == nullptr)
                return false;
        }
        // The note is held for most of the length and released inside it, so each recording
        // ends with the program's own release.
        const double release = std::min(0.5, seconds * 0.25);
        out.rate = rate;
        out.channels.assign(2, {});
        // The synthesiser plays a key moved to another pitch (by its tuning or the channel's) from
        // the zone of the pitch it arrives at: a neighbour so moved would play the note's own sample
        // again. A neighbour is played at its own pitch, and the resampler moves it to the note.
        const double shift = pitch - double(pick.key);
        if (std::abs(shift) < 0.5)
            return synth->render(pick.key, pick.velocity, pitch, seconds - release, seconds, out.channels[0],
                                 out.channels[1], error);
        const double speed = std::pow(2.0, shift / 12.0);
        const double margin = double(SincResampler::reach(speed)) / rate;
        std::vector<float> left, right;
        if (!synth->render(pick.key, pick.velocity, double(pick.key), (seconds - release) * speed,
                           seconds * speed + margin, left, right, error))
            return false;
        const int frames = int(std::min(seconds * rate, double(left.size()) / speed));
        out.channels[0] = source.resampler.resample(left.data(), int(left.size()), 0.0, speed, frames);
        // A mono sample in the middle sounds alike on both sides: moved once.
        out.channels[1] =
            left == right ? out.channels[0]
                          : source.resampler.resample(right.data(), int(right.size()), 0.0, speed, frames);
        return true;
    }

private:
    const SoundFontSource& source;
    std::map<double, std::unique_ptr<soundfont::FluidRenderer>> synths;
};

bool SoundFontSource::parseProgram(const juce::String& text, int& bank, int& program)
{
    const auto b = text.upToFirstOccurrenceOf(":", false, false).trim();
    const auto p = text.fromFirstOccurrenceOf(":", false, false).trim();
    if (!text.contains(":") || !b.containsOnly("0123456789") || !p.containsOnly("0123456789") ||
        b.isEmpty() || p.isEmpty() || b.length() > 5 || p.length() > 3)
        return false;
    bank = b.getIntValue();
    program = p.getIntValue();
    return bank <= 16383 && program <= 127;
}

std::unique_ptr<SoundFontSource> SoundFontSource::open(const juce::File& file, const juce::String& program,
                                                       juce::String& error)
{
    auto source = std::unique_ptr<SoundFontSource>(new SoundFontSource());
    source->file = file;
    if (error = source->structure.read(file); error.isNotEmpty())
        return nullptr;
    const soundfont::Preset* preset = nullptr;
    if (program.isEmpty())
    {
        preset = source->structure.firstGuitar();
        if (preset == nullptr)
        {
            error =
                file.getFileName() + ": no guitar program; choose one with --program (see --list-programs)";
            return nullptr;
        }
    }
    else
    {
        int bank = 0, number = 0;
        if (!parseProgram(program, bank, number))
        {
            error = "--program takes BANK:PROGRAM, for example 0:24 (got \"" + program + "\")";
            return nullptr;
        }
        preset = source->structure.find(bank, number);
        if (preset == nullptr)
        {
            error = file.getFileName() + ": no program " + juce::String(bank) + ":" + juce::String(number) +
                    " (see --list-programs)";
            return nullptr;
        }
    }
    source->chosen = *preset;
    if (!soundfont::FluidRenderer::available())
    {
        error = "SoundFont import is not available in this build.";
        return nullptr;
    }
    return source;
}

juce::String SoundFontSource::description() const
{
    return file.getFileName() + " " + soundfont::SoundFontFile::describe(chosen);
}

std::vector<SourcePick> SoundFontSource::nearest(int note, int velocity, bool release, int) const
{
    // The note itself, then the keys around it, each moved to the note: a key whose zone plays
    // another sample is another recording; one that plays the same sample is another way to play it.
    // Keys that sound nothing are no recording: a program that holds only a guitar's range gives
    // the notes beyond it from its nearest keys that sound.
    std::vector<SourcePick> picks;
    if (release)
        return picks;
    auto add = [&](int key)
    {
        if (key < 0 || key > 127)
            return;
        const auto zones = structure.samplesAt(chosen, key, velocity);
        if (zones.empty())
            return;
        SourcePick pick;
        pick.recording = key;
        pick.distinct = zones.front().sample;
        pick.key = key;
        pick.velocity = velocity;
        pick.nativePitch = zones.front().rootKey;
        pick.ownNote = juce::roundToInt(pick.nativePitch) == note;
        pick.covers = key == note;
        picks.push_back(pick);
    };
    const int own = juce::jlimit(0, 127, note);
    add(own);
    // An octave each way, or as far as the first key that sounds.
    for (int d = 1; d <= 127 && (d <= 12 || picks.empty()); ++d)
    {
        add(own + d);
        add(own - d);
    }
    return picks;
}

juce::String SoundFontSource::prepare(const std::vector<std::pair<SourcePick, double>>&, double, int)
{
    // Loading once here reports a file the synthesiser refuses before anything is written.
    juce::String error;
    return soundfont::FluidRenderer::open(file, chosen.bank, chosen.program, 44100.0, error) == nullptr
               ? error
               : juce::String();
}

std::unique_ptr<SourceRenderer> SoundFontSource::makeRenderer(juce::String&) const
{
    return std::make_unique<Renderer>(*this);
}

juce::String listPrograms(const juce::File& file, juce::StringArray& lines)
{
    soundfont::SoundFontFile structure;
    if (auto error = structure.read(file); error.isNotEmpty())
        return error;
    for (const auto& preset : structure.presets())
        lines.add(soundfont::SoundFontFile::describe(preset));
    return {};
}

} // namespace rasmet::import
