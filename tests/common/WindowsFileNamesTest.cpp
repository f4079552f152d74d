/*
 * Checks the rules for paths that Windows refuses or redirects, first for single names and then
 * for whole paths. They work on text alone, so those tests run on every system and create no
 * files; only pathProblemOnThisSystem depends on the platform. A last test checks that
 * ownModuleFile finds the running program.
 */
#include "common/WindowsFileNames.h"
#include "common/ModuleFile.h"

#include <gtest/gtest.h>

namespace rasmet
{
namespace
{
TEST(WindowsFileNames, DeviceNamesInAnyCaseWithOrWithoutExtension)
{
    // The part before the first dot decides, so AUX.tar.gz counts but NULL.txt does not; port
    // numbers run from 1 to 9.
    for (const char* name :
         {"CON", "con", "Prn.txt", "AUX.tar.gz", "nul", "COM1", "com9.wav", "LPT3", "lpt1.mid"})
        EXPECT_TRUE(isWindowsDeviceName(name)) << name;
    for (const char* name : {"CONSOLE", "COM0", "COM10", "LPT", "NULL.txt", "my con", "xCON", "C0M1"})
        EXPECT_FALSE(isWindowsDeviceName(name)) << name;
}

TEST(WindowsFileNames, PathsWindowsRefusesOrRedirectsGetOneSentence)
{
    // With the drive in front this makes 3 + 250 = 253 characters and passes; with the folder and
    // extension it makes 9 + 250 + 4 = 263, over the limit.
    const juce::String longName(juce::String::repeatedString("a", 250));
    struct Case
    {
        juce::String path;
        const char* expected; // a part of the sentence; nullptr for a plain path
    };
    // A colon is accepted only in a drive prefix followed by a separator; elsewhere it is a
    // refused character. In "NUL .wav" the space before the dot does not hide the device name.
    const Case cases[] = {
        {"C:\\Music\\take.wav", nullptr},
        {"d:/renders/take 1.wav", nullptr},
        {"take.wav", nullptr},
        {"..\\renders\\.\\take.wav", nullptr},
        {"\\renders\\take.wav", nullptr},
        {"/tmp/take.wav", nullptr},
        {"C:\\" + longName, nullptr},
        {"C:\\Music\\" + longName + ".wav", "longer than the 260 characters"},
        {"\\\\server\\share\\take.wav", "network and device paths"},
        {"//server/share/take.wav", "network and device paths"},
        {"\\\\?\\C:\\take.wav", "network and device paths"},
        {"\\\\.\\COM1", "network and device paths"},
        {"C:take.wav", "\"C:\" without a backslash"},
        {"C:", "\"C:\" without a backslash"},
        {"C:\\Music\\CON.wav", "\"CON.wav\" is a device name"},
        {"renders\\nul\\take.wav", "\"nul\" is a device name"},
        {"NUL .wav", "\"NUL .wav\" is a device name"},
        {"C:\\Music\\take.wav.", "ends with a dot or a space"},
        {"C:\\Music \\take.wav", "ends with a dot or a space"},
        {"take?.wav", "a character Windows refuses"},
        {"C:\\Mu:sic\\take.wav", "a character Windows refuses"},
        {"take\x01.wav", "a character Windows refuses"},
        {"a|b.wav", "a character Windows refuses"},
    };
    for (const auto& c : cases)
    {
        const auto problem = windowsPathProblem(c.path);
        if (c.expected == nullptr)
            EXPECT_TRUE(problem.isEmpty()) << c.path << ": " << problem;
        else
            EXPECT_TRUE(problem.contains(c.expected)) << c.path << ": " << problem;
    }
}

TEST(WindowsFileNames, BindOnlyOnWindows)
{
#if JUCE_WINDOWS
    EXPECT_TRUE(pathProblemOnThisSystem("C:\\Music\\CON.wav").isNotEmpty());
#else
    // The same names that Windows refuses are ordinary file names here.
    EXPECT_TRUE(pathProblemOnThisSystem("/tmp/CON.wav").isEmpty());
    EXPECT_TRUE(pathProblemOnThisSystem("/tmp/what?.wav").isEmpty());
#endif
}

TEST(ModuleFile, IsTheFileOfThisProgram)
{
    const auto module = ownModuleFile();
    EXPECT_TRUE(module.existsAsFile()) << module.getFullPathName();
    // The tests are linked into the executable, so both are one file; in a plug-in, the executable
    // would be the host.
    EXPECT_EQ(module, juce::File::getSpecialLocation(juce::File::currentExecutableFile));
}
} // namespace
} // namespace rasmet
