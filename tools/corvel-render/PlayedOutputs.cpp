/*
 * Writes the files made from the notes a render actually played. The records are paired into one
 * take using the frame at which each pass starts, and every output is then filled from that take:
 * MIDI files from the chained script, tabs from a score built on a single pass. Each output is
 * finished here, but committing is left to the caller.
 */
#include "corvel-render/PlayedOutputs.h"

#include "notation/MusicXmlTab.h"
#include "notation/StringMidiFile.h"
#include "notation/TextTab.h"

#include <cmath>
#include <optional>

namespace rasmet::render
{

std::vector<juce::File> playedOutputFiles(const RenderOptions& options)
{
    auto files = options.tabFiles;
    files.insert(files.end(), options.stringMidiFiles.begin(), options.stringMidiFiles.end());
    return files;
}

juce::String writePlayedOutputs(const PlayedRender& render,
                                std::vector<std::unique_ptr<SafeFileWriter>>& outputs)
{
    std::vector<std::int64_t> passStarts;
    std::vector<notation::StringMidiTrack> tracks;
    for (std::size_t pass = 0; pass < render.passes.size(); ++pass)
    {
        // Where the render loop starts the pass: the frame of its time, rounded as it rounds.
        passStarts.push_back(
            std::llround(static_cast<double>(pass) * render.passPeriodSeconds * render.sampleRate));
        // The start is converted back from the rounded frame, so the track begins on the very
        // frame used for pairing.
        tracks.push_back(
            {render.passes[pass].name, static_cast<double>(passStarts.back()) / render.sampleRate});
    }
    const auto take =
        notation::pairPlayRecords(render.records, render.sampleRate, passStarts, render.endFrame);

    std::optional<notation::TabScore> score;
    for (auto& output : outputs)
    {
        const auto& file = output->target();
        // The extension alone decides the content: .mid and .midi get MIDI, any other file a tab.
        if (file.hasFileExtension(".mid;.midi"))
        {
            const auto bytes = notation::stringMidiFile(render.chained.timeline(), take, tracks);
            output->write(bytes.getData(), bytes.getSize());
        }
        else
        {
            // Built at the first tab and shared by later ones; a run with MIDI outputs alone never
            // builds it.
            if (!score)
                score = notation::buildTabScore(render.once.timeline(), render.passes, take);
            const auto text = isMusicXmlTab(file) ? notation::musicXmlTab(*score) : notation::textTab(*score);
            output->write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        // The first failure ends the loop, and the remaining outputs stay unfinished.
        if (auto result = output->finish(); !result.ok())
            return result.message();
    }
    return {};
}

} // namespace rasmet::render
