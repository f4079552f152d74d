// What the renderer writes to, besides a plain new file: standard output and devices in place,
// never replaced; folders refused; names of the longest legal length; names it cannot read.

#include "RenderProgramSupport.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace rasmet::test
{
namespace
{
const juce::StringArray shortRender{"--chart", "| C |", "--tempo", "240", "--tail", "0.5"};

[[maybe_unused]] juce::StringArray renderTo(const juce::File& out)
{
    auto arguments = shortRender;
    arguments.addArray({"--samples", tinyCoreRoot().getFullPathName(), "--out", out.getFullPathName()});
    return arguments;
}

// Runs a shell command line with the renderer's path as $0 and a private home.
[[maybe_unused]] ProgramRun runShell(const juce::String& script, const juce::File& home)
{
    return runCommand({"/usr/bin/env", "-u", "HALVERN_CORVEL_SAMPLES", "-u", "XDG_CONFIG_HOME",
                       "HOME=" + home.getFullPathName(), "/bin/sh", "-c", script, CORVEL_RENDER_EXE});
}

[[maybe_unused]] juce::String quotedForShell(const juce::String& text)
{
    return "'" + text.replace("'", "'\\''") + "'";
}

// Where the data chunk's size sits in a WAV file's header.
[[maybe_unused]] size_t dataSizeOffset(const juce::MemoryBlock& wav)
{
    const auto* bytes = static_cast<const juce::uint8*>(wav.getData());
    for (size_t chunk = 12; chunk + 8 <= wav.getSize();)
    {
        if (std::memcmp(bytes + chunk, "data", 4) == 0)
            return chunk + 4;
        chunk += 8 + juce::ByteOrder::littleEndianInt(bytes + chunk + 4);
    }
    return 0;
}
} // namespace

#if JUCE_LINUX
TEST(RenderOutputFiles, StandardOutputAndDevicesAreWrittenInPlace)
{
    const ScopedFolder home;
    const auto reference = home.folder.getChildFile("reference.wav");
    ASSERT_EQ(runRender(renderTo(reference), home.folder).exitCode, 0);
    juce::MemoryBlock expected;
    ASSERT_TRUE(reference.loadFileAsData(expected));

    // Into a pipe: the same bytes, the sizes marked unknown (a pipe cannot go back to the header),
    // and the report on standard error rather than in the audio.
    const auto piped = home.folder.getChildFile("piped.wav");
    auto arguments = renderTo(juce::File("/dev/stdout"));
    for (auto& argument : arguments)
        argument = quotedForShell(argument);
    const auto run = runShell("\"$0\" --quiet " + arguments.joinIntoString(" ") + " | cat > " +
                                  quotedForShell(piped.getFullPathName()),
                              home.folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.output.contains("/dev/stdout: ")) << run.output;
    juce::MemoryBlock streamed;
    ASSERT_TRUE(piped.loadFileAsData(streamed));
    ASSERT_EQ(streamed.getSize(), expected.getSize());
    const auto dataSize = dataSizeOffset(expected);
    ASSERT_GT(dataSize, 0u);
    for (const size_t field : {size_t(4), dataSize})
        for (size_t i = field; i < field + 4; ++i)
            static_cast<char*>(expected.getData())[i] = static_cast<char>(0xff);
    EXPECT_TRUE(streamed == expected);

    // A device of the test's own in place of /dev/null: written to, and still the device.
    const auto null = home.folder.getChildFile("null");
    if (::mknod(null.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    {
        const auto toDevice = runRender(renderTo(null), home.folder);
        EXPECT_EQ(toDevice.exitCode, 0) << toDevice.output;
        struct stat info
        {
        };
        ASSERT_EQ(::lstat(null.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode));
    }

    // A folder stays a folder, even an empty one.
    const auto folder = home.folder.getChildFile("empty");
    ASSERT_TRUE(folder.createDirectory());
    const auto toFolder = runRender(renderTo(folder), home.folder);
    EXPECT_EQ(toFolder.exitCode, 1);
    EXPECT_TRUE(toFolder.output.contains("Cannot write " + folder.getFullPathName() + ": it is a folder."))
        << toFolder.output;
    EXPECT_TRUE(folder.isDirectory());
}

TEST(RenderOutputFiles, NamesOfTheLongestLegalLengthAndNamesThatAreNoUtf8)
{
    const ScopedFolder home;
    for (const int length : {249, 255})
    {
        const auto wav = home.folder.getChildFile(juce::String::repeatedString("w", length - 4) + ".wav");
        const auto tab = home.folder.getChildFile(juce::String::repeatedString("t", length - 4) + ".txt");
        auto arguments = renderTo(wav);
        arguments.addArray({"--tab", tab.getFullPathName()});
        const auto run = runRender(arguments, home.folder);
        EXPECT_EQ(run.exitCode, 0) << length << ": " << run.output;
        EXPECT_GT(wav.getSize(), 44) << length;
        EXPECT_GT(tab.getSize(), 0) << length;
    }

    const auto run =
        runShell("\"$0\" --chart '| C |' --out out.wav --tab \"$(printf 'tab\\377.txt')\"", home.folder);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.contains(
        "\ncorvel-render: The value of --tab is not valid UTF-8; give file names and texts in UTF-8.\n"))
        << run.output;
}
#endif

} // namespace rasmet::test
