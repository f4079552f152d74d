#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// What a VST3 module's factory says of itself and its classes, as hosts read it from
// moduleinfo.json without loading the module.
struct ModuleClassInfo
{
    juce::String cid, category, name, vendor, version, sdkVersion;
    juce::StringArray subCategories;
    int classFlags = 0;
    int cardinality = 0;
};

struct ModuleFactoryInfo
{
    juce::String moduleName, moduleVersion, vendor, url, email;
    bool unicode = false, classesDiscardable = false, componentNonDiscardable = false;
    juce::Array<ModuleClassInfo> classes;
};

juce::var toModuleInfoJson(const ModuleFactoryInfo& info);

} // namespace rasmet
