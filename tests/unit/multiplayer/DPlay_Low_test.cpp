/*
 * Checks the multiplayer building blocks one at a time, mostly with tables of cases: the message
 * wire layout and the decoder's refusals, the host:port parser, the message queue's matching,
 * compaction and 4,000-entry cap, and the shared data array's bounds. Each queue test follows one
 * queue through a run of calls, so every expectation depends on the calls before it.
 */
#include "multiplayer/DPlay_Low.h"

#include <gtest/gtest.h>

#include "multiplayer/DPlay_Connect.h"
#include "multiplayer/DPlay_Queue.h"
#include "multiplayer/DPlay_Shared.h"

namespace zorvex {
namespace {

using Bytes = std::vector<uint8_t>;

// The cases show the layout: a kind byte (1 message, 0 data), the id as four little-endian bytes,
// a value kind byte (0 real, 1 string), then either the real's eight little-endian bytes or a
// four-byte length followed by the string's bytes.
TEST(DPlayWire, EveryFieldAtItsOffset) {
  // 1.5 is 0x3FF8000000000000; -2 is 0xFFFFFFFE.
  struct Case {
    CMess mess;
    Bytes want;
  } cases[] = {
      {{0, kMessMessage, 0x01020304, RValue(1.5)},
       {1, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {{0, kMessData, -2, RValue("ab")}, {0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 0, 0, 0, 'a', 'b'}},
      {{0, kMessMessage, 7, RValue("")}, {1, 7, 0, 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes got;
    EncodeMess(c.mess, got);
    EXPECT_EQ(got, c.want);
    CMess back;
    // Seeded with 42 so the check below shows that decoding leaves the player field as it was.
    back.player = 42;
    ASSERT_TRUE(DecodeMess(got, back));
    EXPECT_EQ(back.kind, c.mess.kind);
    EXPECT_EQ(back.id, c.mess.id);
    EXPECT_EQ(back.value, c.mess.value);
    EXPECT_EQ(back.player, 42);  // the sender is the transport's to give
  }
}

TEST(DPlayWire, LongStringsAreCutTo32000BytesAndStillDecode) {
  Bytes got;
  EncodeMess({0, kMessMessage, 1, RValue(std::string(40000, 'x'))}, got);
  // 10 header bytes (kind 1, id 4, value kind 1, length 4), then only the first 32,000 of the
  // 40,000 bytes.
  ASSERT_EQ(got.size(), 10u + 32000u);
  EXPECT_EQ(got[6] | got[7] << 8, 32000);
  CMess back;
  ASSERT_TRUE(DecodeMess(got, back));
  EXPECT_EQ(back.value.str, std::string(32000, 'x'));
  EXPECT_EQ(kMaxPayload, got.size());
}

TEST(DPlayWire, MalformedPayloadsAreRefused) {
  const Bytes cases[] = {
      {},
      {1, 0, 0, 0},                                   // id cut short
      {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // kind 2
      {1, 0, 0, 0, 0, 2, 0, 0, 0, 0},                 // value kind 2
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // real one byte short
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9},  // a byte left over
      {1, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF},     // length -1
      {1, 0, 0, 0, 0, 1, 0x01, 0x7D, 0, 0},           // length 32001
      {1, 0, 0, 0, 0, 1, 3, 0, 0, 0, 'a', 'b'},       // bytes missing
  };
  for (const Bytes& b : cases) {
    CMess m;
    // A refused payload must leave the output message untouched; the 99 shows whether it was.
    m.id = 99;
    EXPECT_FALSE(DecodeMess(b, m)) << b.size();
    EXPECT_EQ(m.id, 99);
  }
}

TEST(DPlayConnect, AddressesSplitAtTheFirstColon) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  } cases[] = {
      {"", true, "", kDefaultSessionPort},
      {"games.example", true, "games.example", kDefaultSessionPort},
      {"host:6000", true, "host", 6000},
      {":7", true, "", 7},
      {"h:65535", true, "h", 65535},
      {"h:65536", false, "", 0},
      {"h:0", false, "", 0},
      {"h:", false, "", 0},
      {"h: 1", false, "", 0},
      {"h:12x", false, "", 0},
      {"a:b:7", false, "", 0},  // after the first ":" comes "b:7", no number
  };
  for (const Case& c : cases) {
    CTcpAddress a;
    EXPECT_EQ(ParseTcpAddress(c.text, a), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(a.host, c.host) << c.text;
    EXPECT_EQ(a.port, c.port) << c.text;
  }
}

CMess From(int32_t player, int32_t id) {
  return {player, kMessMessage, id, RValue(static_cast<double>(id))};
}

TEST(DPlayQueue, MatchingTakesCountsAndClears) {
  CMessageQueue q;
  // Senders 7, 9, 7: taking 9's message leaves the head at the first, then two remain.
  for (auto [p, id] : {std::pair{7, 1}, {9, 2}, {7, 3}})
    ASSERT_TRUE(q.Append(From(p, id)));
  CMess m;
  EXPECT_FALSE(q.Take(-3, m));
  EXPECT_EQ(q.Count(-3), 0u);
  ASSERT_TRUE(q.Take(9, m));
  EXPECT_EQ(m.id, 2);
  // The head stays at 0 because entry 0, from player 7, is still unconsumed; taking from the
  // middle does not move it.
  EXPECT_EQ(q.head(), 0u);
  // Player 0 matches any sender, so this counts both of 7's remaining messages.
  EXPECT_EQ(q.Count(0), 2u);
  EXPECT_EQ(q.Count(7), 2u);
  EXPECT_EQ(q.Count(9), 0u);
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 1);
  EXPECT_EQ(q.head(), 2u);  // past both consumed entries
  EXPECT_FALSE(q.Take(9, m));
  EXPECT_EQ(m.id, 1);  // a failed take leaves the last message alone
  q.Append(From(9, 4));
  q.Clear(7);
  EXPECT_EQ(q.size(), 1u);  // compacted: only 9's message is left
  EXPECT_EQ(q.head(), 0u);
  q.Clear(0);
  EXPECT_EQ(q.size(), 0u);
}

TEST(DPlayQueue, AFullQueueDropsNewMessagesUntilOneIsTaken) {
  CMessageQueue q;
  for (int i = 0; i < 4000; ++i)
    ASSERT_TRUE(q.Append(From(5, i)));
  // The 4,001st append is refused while 4,000 are held.
  EXPECT_FALSE(q.Append(From(5, 4000)));
  EXPECT_EQ(q.Count(0), 4000u);
  CMess m;
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 0);
  EXPECT_TRUE(q.Append(From(6, 4001)));  // compacted first
  EXPECT_EQ(q.size(), 4000u);
  // Compaction moved the remaining entries down, so the head is back at 0 and 6's message sits
  // last.
  EXPECT_EQ(q.head(), 0u);
  ASSERT_TRUE(q.Take(6, m));
  EXPECT_EQ(m.id, 4001);
}

TEST(DPlayShared, IndicesGrowOnDemandWithinTheirRange) {
  CSharedData d;
  // Reading an index not yet grown to gives the real 0 and does not grow the array.
  EXPECT_EQ(d.Get(3), RValue(0.0));
  EXPECT_TRUE(d.Grow(3));
  EXPECT_EQ(d.size(), 4u);
  EXPECT_TRUE(d.Set(1, RValue("one")));
  EXPECT_EQ(d.size(), 4u);
  EXPECT_EQ(d.Get(1), RValue("one"));
  // 1,000,000 is the largest index accepted; one past it is refused, as is a negative one.
  EXPECT_FALSE(d.Set(1000001, RValue(1.0)));
  EXPECT_FALSE(d.Grow(-1));
  EXPECT_EQ(d.Get(-1), RValue(0.0));
  EXPECT_EQ(d.size(), 4u);
  // Setting that index sizes the array to 1,000,001, and the new slots read as the real 0.
  EXPECT_TRUE(d.Set(1000000, RValue(2.0)));
  EXPECT_EQ(d.size(), 1000001u);
  EXPECT_EQ(d.Get(999999), RValue(0.0));
}

}  // namespace
}  // namespace zorvex
