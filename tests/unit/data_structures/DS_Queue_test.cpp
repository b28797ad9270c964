/*
 * Checks CDS_Queue against written forms worked out by hand. Each form is a header followed by a
 * fixed-width field for every allocated slot, including slots already dequeued and slots never
 * filled. The tests also pin when dequeuing compacts live items to the front, what an empty queue
 * yields, and that Read refuses inconsistent head, tail and capacity values without changing the
 * queue.
 */
#include "data_structures/DS_Queue.h"

#include <gtest/gtest.h>

#include <string>

#include "data_structures/DSTestSupport.h"

namespace zorvex {
namespace {

// Joins n copies of part; an n of zero or less gives the empty string.
std::string Repeat(const char* part, int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += part;
  return s;
}

TEST(DSQueue, TwentyInThreeOutWritesAllThirtyTwoSlots) {
  CDS_Queue q;
  for (int i = 1; i <= 20; ++i)
    q.Enqueue(static_cast<double>(i));
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(q.Dequeue().real, i);
  std::string w = q.Write();
  EXPECT_EQ(w.substr(0, 32), Cat({"C9000000", "14000000", "03000000", "20000000"}));
  // 32 slots of 16 bytes; the spent ones keep their values.
  EXPECT_EQ(w.size(), 32u + 32u * 32u);
  EXPECT_EQ(w.substr(32, 32), kOne);
  // The last filled slot holds 20.0, then 12 slots never filled.
  EXPECT_EQ(w.substr(32 + 19 * 32), std::string("00000000"
                                                "0000000000003440"
                                                "00000000") +
                                        Repeat(kZero, 12));
  // Enqueuing 20 and dequeuing 3 leaves 17 items, with 4 at the head.
  EXPECT_EQ(q.Size(), 17);
  EXPECT_EQ(q.Head()->real, 4.0);
  EXPECT_EQ(q.Tail()->real, 20.0);
}

TEST(DSQueue, SmallWrittenFormByHand) {
  CDS_Queue q;
  q.Enqueue(2.0);
  q.Enqueue("a");
  q.Dequeue();
  // The dequeued 2.0 is still written, and 14 unused slots follow the two filled ones.
  EXPECT_EQ(q.Write(),
            Cat({"C9000000", "02000000", "01000000", "10000000", kTwo, kA}) + Repeat(kZero, 14));
}

TEST(DSQueue, CompactionMovesLiveItemsDownAndLeavesOldSlots) {
  CDS_Queue q;
  for (int i = 1; i <= 40; ++i)
    q.Enqueue(static_cast<double>(i));
  EXPECT_EQ(q.Capacity(), 48);
  for (int i = 1; i <= 20; ++i)
    q.Dequeue();
  // head 20 is not more than tail div 2 = 20: no compaction yet.
  EXPECT_EQ(q.HeadIndex(), 20);
  EXPECT_EQ(q.Dequeue().real, 21.0);
  // head 21 > 16 and > 20: items 22..40 move to slots 0..18.
  EXPECT_EQ(q.HeadIndex(), 0);
  EXPECT_EQ(q.TailIndex(), 19);
  EXPECT_EQ(q.Capacity(), 48);
  const auto& slots = q.Slots();
  EXPECT_EQ(slots[0].real, 22.0);
  EXPECT_EQ(slots[18].real, 40.0);
  EXPECT_EQ(slots[19].real, 20.0);  // untouched since it was enqueued
  // Slots 19 to 39 keep their old values after compaction; only slots 0 to 18 are overwritten.
  EXPECT_EQ(slots[39].real, 40.0);
  EXPECT_EQ(slots[40].real, 0.0);
  EXPECT_EQ(q.Head()->real, 22.0);
  EXPECT_EQ(q.Tail()->real, 40.0);
}

TEST(DSQueue, DequeueOfEmptyIsRealZeroAndClearGivesCapacityBack) {
  CDS_Queue q;
  EXPECT_EQ(q.Dequeue().real, 0.0);
  EXPECT_EQ(q.Head(), nullptr);
  q.Enqueue(1.0);
  q.Clear();
  // Clear frees the slots, so the written form below is the header alone.
  EXPECT_EQ(q.Capacity(), 0);
  EXPECT_EQ(q.Write(), Cat({"C9000000", "00000000", "00000000", "00000000"}));
}

TEST(DSQueue, ReadRefusesContradictingIndices) {
  CDS_Queue q;
  q.Enqueue(1.0);
  const std::string before = q.Write();
  // head 2 > tail 1
  EXPECT_EQ(q.Read(Cat({"C9000000", "01000000", "02000000", "01000000", kOne})),
            DSReadResult::kCorrupt);
  // tail 2 beyond capacity 1
  EXPECT_EQ(q.Read(Cat({"C9000000", "02000000", "00000000", "01000000", kOne})),
            DSReadResult::kCorrupt);
  // The refused reads leave the queue exactly as it was.
  EXPECT_EQ(q.Write(), before);
}

}  // namespace
}  // namespace zorvex
