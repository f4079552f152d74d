/*
 * Runs readRegularFile on real temporary files to pin its size limit, its stop callback and,
 * except on Windows, its refusal of paths that are not regular files. The tests compare the
 * returned outcome; the first two also check what the caller's buffer holds afterwards.
 */
#include "common/RegularFileRead.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

using namespace rasmet;
using rasmet::test::TemporaryFolder;

TEST(RegularFileRead, ReadsRegularFilesWithinTheLimitOnly)
{
    TemporaryFolder temp;
    const auto file = temp.child("data.bin");
    ASSERT_TRUE(file.replaceWithText("twelve bytes"));
    juce::MemoryBlock bytes;
    // The text is exactly 12 bytes, so the limit is inclusive: 12 reads it, 11 is tooLarge.
    EXPECT_EQ(readRegularFile(file, 12, bytes), FileReadOutcome::read);
    EXPECT_EQ(bytes.toString(), "twelve bytes");

    // One buffer goes through all the refusals, so its old bytes at the end show that none of them
    // wrote to it.
    juce::MemoryBlock untouched("old", 3);
    EXPECT_EQ(readRegularFile(file, 11, untouched), FileReadOutcome::tooLarge);
    EXPECT_EQ(readRegularFile(temp.child("absent"), 100, untouched), FileReadOutcome::missing);
    EXPECT_EQ(readRegularFile(temp.get(), 100, untouched), FileReadOutcome::missing);
    EXPECT_EQ(untouched.toString(), "old");
}

TEST(RegularFileRead, AStopRequestEndsALongReadBetweenSteps)
{
    TemporaryFolder temp;
    const auto file = temp.child("large.bin");
    juce::MemoryBlock large(size_t(3) << 20, true);
    ASSERT_TRUE(file.replaceWithData(large.getData(), large.getSize()));
    int checks = 0;
    juce::MemoryBlock bytes;
    // The callback answers false, then true, so the 3 MiB file must take more than one step.
    EXPECT_EQ(readRegularFile(file, juce::int64(large.getSize()), bytes, [&checks] { return ++checks > 1; }),
              FileReadOutcome::stopped);
    EXPECT_EQ(checks, 2) << "one step read, then the stop";
    EXPECT_EQ(bytes.getSize(), 0u);
}

#if !JUCE_WINDOWS
// Opening a FIFO for reading blocks until a writer comes: none ever does here.
TEST(RegularFileRead, NeverWaitsOnAFifoOrADevice)
{
    TemporaryFolder temp;
    const auto fifo = temp.child("map.json");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    juce::MemoryBlock bytes;
    EXPECT_EQ(readRegularFile(fifo, 1 << 20, bytes), FileReadOutcome::missing);
    EXPECT_EQ(readRegularFile(juce::File("/dev/zero"), 1 << 20, bytes), FileReadOutcome::missing);
}
#endif
