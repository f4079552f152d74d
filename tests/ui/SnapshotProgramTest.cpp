// corvel-snapshot as a user runs it, and its command line.
#include "ViewFixture.h"
#include "corvel-snapshot/SnapshotOptions.h"
#include "support/ChildOutput.h"
#include "support/SmallFilesystem.h"

namespace rasmet::test
{
namespace
{
// What a finished run of the program left behind.
struct Run
{
    // None of the codes the tests expect (0, 1 and 2), so a Run that was never filled in cannot
    // pass for a finished one.
    int exitCode = -1;
    juce::String output;
};

// Puts the program's path in front of the arguments and returns its exit code and output together,
// so that a failing check can print what the program said. The list is taken by value, so the
// insertion leaves the caller's copy alone.
Run runSnapshot(juce::StringArray arguments)
{
    arguments.insert(0, CORVEL_SNAPSHOT_EXE);
    const auto child = runChild(arguments, 60000);
    Run run;
    run.exitCode = child.exitCode;
    run.output = child.output;
    return run;
}

// Allows each channel to be up to 11 steps off the accent, which leaves room for blending in the
// drawn picture. The 8-bit channels widen to int before the subtraction, so a darker pixel gives a
// negative difference for std::abs and does not wrap round.
bool isAccent(juce::Colour c)
{
    return std::abs(c.getRed() - palette::accent.getRed()) < 12 &&
           std::abs(c.getGreen() - palette::accent.getGreen()) < 12 &&
           std::abs(c.getBlue() - palette::accent.getBlue()) < 12;
}
} // namespace

TEST(SnapshotProgram, WritesTheChosenPageOfTheChosenGuitarAtTheWindowSize)
{
    TemporaryFolder folder;
    const auto out = folder.child("tuning.png");
    const auto run =
        runSnapshot({"--samples", testSamplesRoot().getFullPathName(), "--guitar", "3", "--page", "1",
                     "--set", "capo=2", "--size", "1100x708", "--out", out.getFullPathName()});
    // Without a successful run there is no picture to load, so the test stops here and prints the
    // program's output.
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto image = juce::ImageFileFormat::loadFrom(out);
    ASSERT_EQ(image.getWidth(), 1100);
    ASSERT_EQ(image.getHeight(), 708);
    // The probe points below are given for a view 1320 wide and scaled to this picture: (512, 545)
    // becomes pixel (427, 454).
    const float scale = 1100.0f / 1320.0f;
    const auto at = [&](int x, int y)
    { return image.getPixelAt(juce::roundToInt(x * scale), juce::roundToInt(y * scale)); };
    EXPECT_TRUE(isAccent(at(512, 545))) << "the lit Tuning tab, left of its text";
    EXPECT_FALSE(isAccent(at(456, 545))) << "the unlit Playing tab";
}

// The parser is called in this process for the table of messages, and the program itself is run
// twice for the exit codes: 2 for a refused command line, 1 for a well-formed one that names a
// sound that does not exist.
TEST(SnapshotProgram, RefusesABadCommandLineAndWritesNothing)
{
    TemporaryFolder folder;
    const auto out = folder.child("never.png").getFullPathName();
    struct Case
    {
        juce::StringArray arguments;
        // The expected start of the error; text after it is not compared.
        const char* message;
    };
    // Several cases sit right at a limit: page 6 is one above the highest, and the search text of
    // 201 letters is one over the 200 allowed.
    const Case cases[] = {
        {{"--page", "6", "--out", out}, "--page must be a whole number from 0 to 5, not \"6\"."},
        {{"--size", "1320", "--out", out}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "20x20", "--out", out}, "--size takes WIDTHxHEIGHT, each from 100 to 4096"},
        {{"--page", "1"}, "Give the output file with --out FILE.png."},
        {{"--sound", "0", "--sound", "1", "--out", out}, "Give --sound once"},
        {{"--sound", "0", "--preset", "x.hcorvel", "--out", out},
         "Use either --sound or --preset, not both."},
        {{"--page"}, "--page needs a value."},
        {{"--zoom", "2", "--out", out}, "Unknown option \"--zoom\""},
        {{"--search", juce::String::repeatedString("a", 201), "--out", out}, "--search takes at most 200"},
    };
    for (const auto& c : cases)
    {
        const auto parsed = snapshot::parseSnapshotOptions(c.arguments, folder.get());
        EXPECT_TRUE(parsed.error.startsWith(c.message))
            << c.arguments.joinIntoString(" ") << ": " << parsed.error;
    }

    const auto run = runSnapshot({"--page", "7", "--out", out});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.output.contains("--page must be")) << run.output;
    const auto missingSound = runSnapshot(
        {"--samples", testSamplesRoot().getFullPathName(), "--sound", "No such sound", "--out", out});
    EXPECT_EQ(missingSound.exitCode, 1) << missingSound.output;
    // Both runs above were given this path, so neither may have created the file.
    EXPECT_FALSE(juce::File(out).exists());
}

TEST(SnapshotProgram, ShowsTheAboutCardAndTheSoundSearch)
{
    TemporaryFolder folder;
    const auto out = folder.child("overlays.png");
    const auto run = runSnapshot({"--samples", testSamplesRoot().getFullPathName(), "--about", "--search",
                                  "lead", "--out", out.getFullPathName()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto image = juce::ImageFileFormat::loadFrom(out);
    // No --size was given, so the picture has the default width and the pixel positions below need
    // no scaling.
    ASSERT_EQ(image.getWidth(), 1320);

    const auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) < 10 && std::abs(a.getGreen() - b.getGreen()) < 10 &&
               std::abs(a.getBlue() - b.getBlue()) < 10;
    };
    // The expected colour is worked out from the palette: a tenth of the way from the dark base to
    // the accent.
    const auto cardLeft = juce::Colour(0xff0a0d13).interpolatedWith(palette::accent, 0.10f);
    EXPECT_TRUE(near(image.getPixelAt(452, 440), cardLeft)) << "the card's gradient near its left edge";
    // The accent at 22 per cent opacity over the row's own colour, as a selected row is painted.
    const auto selectedRow = juce::Colour(0xff141a25).overlaidWith(palette::accent.withAlpha(0.22f));
    EXPECT_TRUE(near(image.getPixelAt(1060, 112), selectedRow))
        << "the first result, selected, below the navigator: "
        << image.getPixelAt(1060, 112).toDisplayString(false);
}

// An option for the view may be repeated and each use is kept, unlike --sound, which is refused
// the second time. The spaces around " 4 " are trimmed.
TEST(SnapshotProgram, ViewOptionsAreKeptInCommandLineOrder)
{
    const auto parsed =
        snapshot::parseSnapshotOptions({"--page", "2", "--out", "a.png", "--page", " 4 "}, {});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error;
    // Three options are given but two entries are expected, since --out is not a view option. The
    // size has to be right before the entries are indexed.
    ASSERT_EQ(parsed.options.view.size(), 2u);
    EXPECT_EQ(parsed.options.view[0].value, "2");
    EXPECT_EQ(parsed.options.view[1].value, "4");
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(parsed.options.view[1].option->name, "--page");
}

// The picture's file: a folder is never replaced, a disk that fills keeps the old picture, and the
// preset is not overwritten through another name for it.
TEST(SnapshotProgram, AFolderAFullDiskOrThePresetAtTheOutputLoseNothing)
{
    TemporaryFolder folder;
    const auto empty = folder.child("empty");
    ASSERT_TRUE(empty.createDirectory());
    const auto toFolder = runSnapshot({"--out", empty.getFullPathName()});
    EXPECT_EQ(toFolder.exitCode, 1);
    EXPECT_TRUE(toFolder.output.contains("Cannot write " + empty.getFullPathName() + ": it is a folder."))
        << toFolder.output;
    EXPECT_TRUE(empty.isDirectory());

    const auto preset = folder.child("mine.hcorvel");
    ASSERT_TRUE(preset.replaceWithText("<HalvernCorvelStatePreset/>"));
#if JUCE_WINDOWS
    // Links need a privilege there; names ignore letter case, so another case is another name.
    const auto aliased = folder.child("MINE.hcorvel");
#else
    // The link points back at the folder that holds it, so alias/mine.hcorvel and mine.hcorvel are
    // one file under two paths. Comparing the path texts would not reveal that.
    ASSERT_TRUE(folder.get().createSymbolicLink(folder.child("alias"), false));
    const auto aliased = folder.child("alias").getChildFile("mine.hcorvel");
#endif
    const auto parsed = snapshot::parseSnapshotOptions(
        {"--preset", preset.getFullPathName(), "--out", aliased.getFullPathName()}, {});
    EXPECT_EQ(parsed.error, "The output file " + aliased.getFullPathName() + " is the input file " +
                                preset.getFullPathName() + "; it would be overwritten.");

    // This part comes last because GTEST_SKIP leaves the test at once; the checks above have run
    // by then.
    SmallFilesystem disk(folder.child("small"), "size=1m");
    if (!disk.isMounted())
        GTEST_SKIP() << disk.reasonNotMounted() << ": the full-disk case is not checked";
    const auto out = disk.root().getChildFile("editor.png");
    ASSERT_TRUE(out.replaceWithText("an earlier picture"));
    // The earlier picture is written first and the space taken up afterwards, so that 8192 bytes
    // are left for the new picture, too few to hold it.
    ASSERT_TRUE(disk.fillLeaving(8192));
    const auto full = runSnapshot({"--samples", testSamplesRoot().getFullPathName(), "--size", "400x260",
                                   "--out", out.getFullPathName()});
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_TRUE(full.output.contains("Cannot write " + out.getFullPathName() + ": the disk is full."))
        << full.output;
    EXPECT_EQ(out.loadFileAsString(), "an earlier picture");
    // The earlier picture is one of the two files; a half-written one left beside it would raise
    // the count.
    EXPECT_EQ(disk.root().getNumberOfChildFiles(juce::File::findFiles, "*"), 2);
}

} // namespace rasmet::test
