/*
 * Prepares one processor at construction, then runs a single block per process call through a
 * shared buffer that holds the output until the next call.
 */
#include "support/ProcessorHarness.h"

namespace rasmet::test
{

ProcessorHarness::ProcessorHarness(double sampleRate, int size) : buffer(2, size), blockSize(size)
{
    processor.setRateAndBufferSizeDetails(sampleRate, size);
    processor.prepareToPlay(sampleRate, size);
}

void ProcessorHarness::process(juce::MidiBuffer& midi)
{
    // Reapplied each time, so a changed blockSize takes effect here; old contents are neither kept
    // nor cleared.
    buffer.setSize(2, blockSize, false, false, true);
    processor.processBlock(buffer, midi);
}

void ProcessorHarness::process()
{
    juce::MidiBuffer midi;
    process(midi);
}

void ProcessorHarness::set(const juce::String& id, float realValue)
{
    auto* parameter = processor.parameterState().getParameter(id);
    if (parameter != nullptr)
        parameter->setValueNotifyingHost(parameter->convertTo0to1(realValue));
}

} // namespace rasmet::test
