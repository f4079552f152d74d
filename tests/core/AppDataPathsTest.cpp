/*
 * Checks which per-user folders the path functions return, on Linux from controlled environment
 * variables and on Windows against the real roaming folder. The Linux test sets its variables
 * through scoped guards and only then calls the functions, so the answers have to follow the
 * environment as it stands at each call. Nested guards are destroyed in reverse order, which puts
 * the settings back layer by layer.
 */
#include "common/AppDataPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rasmet
{
namespace
{
#if JUCE_LINUX
// Sets one environment variable for a test's lifetime and restores it after.
struct ScopedVariable
{
    ScopedVariable(const char* n, const char* value) : name(n)
    {
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            previous = old;
        // Tells an unset variable from one set to empty text: previous is empty for both, yet the
        // first must be unset again and the second set.
        hadValue = std::getenv(name) != nullptr;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (hadValue)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    const char* name;
    std::string previous;
    bool hadValue = false;
};

TEST(AppDataPaths, FollowTheXdgFoldersWhenSetAndAbsolute)
{
    const ScopedVariable home("HOME", "/home/player");
    struct Case
    {
        const char* config;
        const char* data;
        const char* expectedConfig;
        const char* expectedData;
    };
    const Case cases[] = {
        {"/srv/cfg", "/srv/share", "/srv/cfg", "/srv/share"},
        {nullptr, nullptr, "/home/player/.config", "/home/player/.local/share"},
        {"", "", "/home/player/.config", "/home/player/.local/share"},
        {"relative/cfg", "relative/share", "/home/player/.config", "/home/player/.local/share"},
    };
    for (const auto& c : cases)
    {
        const ScopedVariable config("XDG_CONFIG_HOME", c.config);
        const ScopedVariable data("XDG_DATA_HOME", c.data);
        EXPECT_EQ(userConfigFolder().getFullPathName(), c.expectedConfig) << (c.config ? c.config : "unset");
        EXPECT_EQ(userDataFolder().getFullPathName(), c.expectedData) << (c.data ? c.data : "unset");
    }

    const ScopedVariable config("XDG_CONFIG_HOME", "/srv/cfg");
    EXPECT_EQ(corvelDataFolder().getFullPathName(), "/srv/cfg/Halvern Audio/Halvern Corvel");
}
#endif

#if JUCE_WINDOWS
TEST(AppDataPaths, TheModulesFilesLiveInTheRoamingFolder)
{
    const juce::File roaming(juce::SystemStats::getEnvironmentVariable("APPDATA", {}));
    ASSERT_TRUE(roaming.isDirectory());
    EXPECT_EQ(userConfigFolder(), roaming);
    EXPECT_EQ(corvelDataFolder(), roaming.getChildFile("Halvern Audio").getChildFile("Halvern Corvel"));
}
#endif

} // namespace
} // namespace rasmet
