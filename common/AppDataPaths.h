#pragma once

#include <juce_core/juce_core.h>

namespace rasmet
{

// The maker's folder, shared by its products, inside the user's configuration folder.
inline constexpr const char* makerFolderName = "Halvern Audio";
inline constexpr const char* productFolderName = "Halvern Corvel";

// The user's configuration folder: roaming application data on Windows; on Linux
// XDG_CONFIG_HOME when it names an absolute folder, else ~/.config (the framework itself reads
// only ~/.config, whatever the environment says).
inline juce::File userConfigFolder()
{
#if JUCE_LINUX || JUCE_BSD
    const auto given = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
    if (juce::File::isAbsolutePath(given))
        return juce::File(given);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config");
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}

// The user's data folder for large files such as sample libraries: XDG_DATA_HOME or
// ~/.local/share on Linux, the application-data folder elsewhere.
inline juce::File userDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    const auto given = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {});
    if (juce::File::isAbsolutePath(given))
        return juce::File(given);
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".local/share");
#else
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
#endif
}

// A product's folder of the maker: "Halvern Audio/<product>" in the configuration folder.
inline juce::File makerProductFolder(const juce::String& productName)
{
    return userConfigFolder().getChildFile(makerFolderName).getChildFile(productName);
}

// "Halvern Audio/Halvern Corvel": samples.path, tunings.json and the presets live here.
inline juce::File corvelDataFolder()
{
    return makerProductFolder(productFolderName);
}

} // namespace rasmet
