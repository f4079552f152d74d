#pragma once

#include "common/SafeFileWrite.h"
#include "corvel-render/RenderOptions.h"
#include "corvel-render/RenderScript.h"
#include "notation/TabScore.h"

#include <memory>

namespace rasmet::render
{

// What one render played, for the files written from it.
struct PlayedRender
{
    const RenderScript& once;    // one pass of the input
    const RenderScript& chained; // every pass, as rendered
    const std::vector<notation::PassGuitar>& passes;
    const std::vector<PlayRecord>& records;
    double sampleRate = 48000.0;
    double passPeriodSeconds = 0.0;
    std::int64_t endFrame = 0;
};

// The tab and per-string MIDI files the command line asks for, in the order of `writePlayedOutputs`.
std::vector<juce::File> playedOutputFiles(const RenderOptions& options);

// Writes each output's content by its file type and finishes it on the disk; an error text, empty on
// success. Nothing is moved into place here.
juce::String writePlayedOutputs(const PlayedRender& render,
                                std::vector<std::unique_ptr<SafeFileWriter>>& outputs);

} // namespace rasmet::render
