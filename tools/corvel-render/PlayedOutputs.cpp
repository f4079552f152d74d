#include "corvel-render/PlayedOutputs.h"

#include "corvel-render/MusicXmlTab.h"
#include "corvel-render/StringMidiFile.h"
#include "corvel-render/TextTab.h"

#include <cmath>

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
    juce::StringArray names;
    for (std::size_t pass = 0; pass < render.passes.size(); ++pass)
    {
        // Where the render loop starts the pass: the frame of its time, rounded as it rounds.
        passStarts.push_back(
            std::llround(static_cast<double>(pass) * render.passPeriodSeconds * render.sampleRate));
        names.add(render.passes[pass].name);
    }
    const auto notes = pairPlayRecords(render.records, render.sampleRate, passStarts, render.endFrame);

    std::optional<TabScore> score;
    for (auto& output : outputs)
    {
        const auto& file = output->target();
        if (file.hasFileExtension(".mid;.midi"))
        {
            const auto bytes = stringMidiFile(render.once, notes, names);
            output->write(bytes.getData(), bytes.getSize());
        }
        else
        {
            if (!score)
                score = buildTabScore(render.once, render.passes, notes);
            const auto text = isMusicXmlTab(file) ? musicXmlTab(*score) : textTab(*score);
            output->write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
        if (auto result = output->finish(); !result.ok())
            return result.message();
    }
    return {};
}

} // namespace rasmet::render
