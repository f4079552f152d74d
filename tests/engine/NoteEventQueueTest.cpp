/*
 * Checks the order and the limits of the note queue: events come out by time, equal times in the
 * order they were pushed, and no more than 256 are held.
 */
#include "engine/NoteEventQueue.h"

#include <gtest/gtest.h>

using namespace rasmet;

namespace
{
NoteEvent at(std::int64_t time, int note)
{
    NoteEvent e;
    e.time = time;
    e.note = note;
    return e;
}
} // namespace

TEST(NoteEventQueue, KeepsTimeOrderAndPutsEqualTimesBehindQueuedOnes)
{
    NoteEventQueue queue;
    queue.push(at(10, 1));
    queue.push(at(5, 2));
    queue.push(at(10, 3));
    queue.push(at(0, 4));
    queue.push(at(5, 5));

    const int expected[] = {4, 2, 5, 1, 3};
    for (int note : expected)
    {
        ASSERT_FALSE(queue.empty());
        EXPECT_EQ(queue.front().note, note);
        queue.popFront();
    }
    EXPECT_TRUE(queue.empty());
}

TEST(NoteEventQueue, DropsEventsBeyond256AndRemovesSelectedOnesInOrder)
{
    NoteEventQueue queue;
    // Times fall as i grows, so every event goes to the front. The 256th, i = 255 at time 45, is
    // the last to fit.
    for (int i = 0; i < 300; ++i)
        queue.push(at(300 - i, i));
    EXPECT_EQ(queue.size(), 256);
    // A full queue refuses even an event earlier than all it holds, instead of pushing out a later
    // one.
    EXPECT_FALSE(queue.push(at(0, 999)));
    EXPECT_EQ(queue.front().note, 255); // the earliest event that fitted

    // Notes 0 to 255 include 128 odd ones, so half remain.
    queue.removeIf([](const NoteEvent& e) { return e.note % 2 == 1; });
    EXPECT_EQ(queue.size(), 128);
    for (int i = 1; i < queue.size(); ++i)
        EXPECT_LE(queue[i - 1].time, queue[i].time);
}
