#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace rasmet
{
class CorvelEditor;
}

namespace rasmet::snapshot
{

// An option that brings a part of the editor into view before the picture is taken. A panel adds
// its own by appending one entry to the table in ViewOptions.cpp.
struct ViewOption
{
    const char* name;      // "--page"
    const char* valueName; // "0..4"; nullptr for an option without a value
    const char* help;
    // Checks the value as typed: an error text, empty when it is accepted.
    std::function<juce::String(const juce::String& option, const juce::String& value)> check;
    // Shows it in the open editor, after the library has loaded.
    std::function<void(CorvelEditor& editor, const juce::String& value)> apply;
};

const std::vector<ViewOption>& viewOptions();

// One view option from the command line with its value; applied in command-line order.
struct ViewRequest
{
    const ViewOption* option = nullptr;
    juce::String value;
};

// A checker for a whole number from low to high.
std::function<juce::String(const juce::String&, const juce::String&)> wholeNumber(int low, int high);

} // namespace rasmet::snapshot
