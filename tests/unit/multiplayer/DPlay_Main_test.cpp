#include "multiplayer/DPlay_Main.h"

#include <gtest/gtest.h>

#include "FakeNetwork.h"

namespace zorvex {
namespace {

const CGuid kGame = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const CGuid kOtherGame = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// Machines sharing one fake network; while one waits (joining, leaving) the others are
// serviced, as other processes would be.
struct CMachines {
  testing::CFakeNetwork net;
  std::vector<std::unique_ptr<CMultiplayer>> all;
  CMachines() {
    net.idle = [this] {
      for (auto& m : all)
        m->Service();
    };
  }
  ~CMachines() { net.idle = nullptr; }
  CMultiplayer& Add() {
    all.push_back(std::make_unique<CMultiplayer>(net));
    all.back()->find_wait_ms = 2;
    return *all.back();
  }
  void Settle() {
    for (int i = 0; i < 8; ++i)
      for (auto& m : all)
        m->Service();
  }
  CMultiplayer& Host(const char* player, bool migrate = false, int64_t max = 0) {
    CMultiplayer& h = Add();
    h.host_migration = migrate;
    EXPECT_TRUE(h.InitTcpip("127.0.0.1:5000"));
    EXPECT_TRUE(h.CreateSession(kGame, "duel", max, player));
    return h;
  }
  CMultiplayer& Joiner(const char* player) {
    CMultiplayer& c = Add();
    EXPECT_TRUE(c.InitTcpip("127.0.0.1:5000"));
    EXPECT_EQ(c.FindSessions(kGame), 1);
    EXPECT_TRUE(c.JoinSession(0, kGame, player));
    c.FindPlayers();
    return c;
  }
};

std::vector<std::string> Players(CMultiplayer& m) {
  std::vector<std::string> names;
  for (int32_t i = 0, n = m.FindPlayers(); i < n; ++i)
    names.push_back(m.PlayerName(i));
  return names;
}

TEST(DPlayMain, CallsInTheWrongStateAnswerNothingAndTouchNoNetwork) {
  CMachines w;
  CMultiplayer& m = w.Add();
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected);
    if (!connected) {
      EXPECT_FALSE(m.CreateSession(kGame, "s", 0, "p"));
      EXPECT_EQ(m.FindSessions(kGame), 0);
      EXPECT_EQ(m.SessionName(0), "");
    }
    EXPECT_FALSE(m.JoinSession(0, kGame, "p"));  // no find gave a session 0
    EXPECT_FALSE(m.WriteData(0, RValue(1.0)));
    EXPECT_EQ(m.ReadData(0), RValue(0.0));
    EXPECT_FALSE(m.SendMessage(0, 1, RValue(2.0), true));
    EXPECT_FALSE(m.ReceiveMessage(0));
    EXPECT_EQ(m.CountMessages(0), 0);
    m.ClearMessages(0);
    EXPECT_EQ(m.FindPlayers(), 0);
    EXPECT_EQ(m.PlayerName(0), "");
    EXPECT_EQ(m.PlayerId(0), 0);
    EXPECT_EQ(m.MessageName(), "(unknown)");
    m.EndSession();
    EXPECT_EQ(w.net.opened + w.net.probes + w.net.sends, 0);
    if (!connected) {
      ASSERT_TRUE(m.InitTcpip("127.0.0.1:5001"));
      // In a session, neither creating nor joining another.
      ASSERT_TRUE(m.CreateSession(kGame, "s", 0, "p"));
      EXPECT_FALSE(m.CreateSession(kGame, "s", 0, "p"));
      EXPECT_FALSE(m.JoinSession(0, kGame, "p"));
      m.EndSession();
      w.net.opened = 0;
    }
  }
  EXPECT_EQ(m.connection(), EConnection::kTcpip);
  EXPECT_FALSE(m.InitTcpip("127.0.0.1"));  // a second connection needs an end first
  m.End();
  EXPECT_EQ(m.connection(), EConnection::kNone);
  EXPECT_FALSE(m.InitTcpip("127.0.0.1:x"));
  EXPECT_EQ(m.connection(), EConnection::kNone);
  EXPECT_TRUE(m.InitTcpip(""));
}

TEST(DPlayMain, TwoPlayersFindJoinExchangeAndLeave) {
  CMachines w;
  CMultiplayer& h = w.Host("alice");
  CMultiplayer& taken = w.Add();
  ASSERT_TRUE(taken.InitTcpip("127.0.0.1:5000"));
  EXPECT_FALSE(taken.CreateSession(kGame, "again", 0, "x"));  // the port is in use
  EXPECT_EQ(taken.session_status(), 0);

  CMultiplayer& c = w.Add();
  ASSERT_TRUE(c.InitTcpip("127.0.0.1:5000"));
  EXPECT_EQ(c.FindSessions(kOtherGame), 0);
  ASSERT_EQ(c.FindSessions(kGame), 1);
  EXPECT_EQ(c.SessionName(0), "duel");
  EXPECT_EQ(c.SessionName(1), "");
  EXPECT_FALSE(c.JoinSession(1, kGame, "bob"));
  ASSERT_TRUE(c.JoinSession(0, kGame, "bob"));
  EXPECT_EQ(c.session_status(), 2);
  EXPECT_EQ(h.session_status(), 1);
  EXPECT_FALSE(c.JoinSession(0, kGame, "bob"));  // already in one

  EXPECT_EQ(Players(h), (std::vector<std::string>{"alice", "bob"}));
  EXPECT_EQ(Players(c), (std::vector<std::string>{"bob", "alice"}));
  const int32_t alice = h.PlayerId(0), bob = c.PlayerId(0);
  EXPECT_NE(alice, bob);
  EXPECT_EQ(c.PlayerId(1), alice);
  int32_t id = 0;
  EXPECT_TRUE(c.PlayerNamed("alice", id));
  EXPECT_EQ(id, alice);
  EXPECT_FALSE(c.PlayerNamed("Alice", id));

  // To all: not back to the sender. To one: that player alone.
  EXPECT_TRUE(c.SendMessage(0, 1, RValue("to all"), true));
  EXPECT_TRUE(c.SendMessage(alice, 2, RValue(2.5), false));
  EXPECT_TRUE(h.SendMessage(bob, 3, RValue(std::string(40000, 'z')), true));
  EXPECT_FALSE(c.SendMessage(12345, 4, RValue(0.0), true));  // no such player
  EXPECT_EQ(c.CountMessages(0), 1);
  EXPECT_EQ(h.CountMessages(0), 2);
  EXPECT_EQ(h.CountMessages(bob), 2);
  EXPECT_EQ(h.CountMessages(alice), 0);
  ASSERT_TRUE(h.ReceiveMessage(0));
  EXPECT_EQ(h.last_message().id, 1);
  EXPECT_EQ(h.last_message().value, RValue("to all"));
  EXPECT_EQ(h.last_message().player, bob);
  EXPECT_EQ(h.MessageName(), "bob");
  ASSERT_TRUE(c.ReceiveMessage(alice));
  EXPECT_EQ(c.last_message().value.str.size(), 32000u);

  // Shared data both ways; out of range reads are 0 and writes send nothing.
  EXPECT_TRUE(h.WriteData(3, RValue("x")));
  EXPECT_TRUE(c.WriteData(4, RValue(4.0)));
  EXPECT_EQ(c.ReadData(3), RValue("x"));
  EXPECT_EQ(h.ReadData(4), RValue(4.0));
  EXPECT_EQ(h.ReadData(3), RValue("x"));
  const int sends = w.net.sends;
  EXPECT_FALSE(c.WriteData(1000001, RValue(1.0)));
  EXPECT_EQ(w.net.sends, sends);
  EXPECT_EQ(c.ReadData(1000001), RValue(0.0));
  EXPECT_EQ(c.ReadData(-1), RValue(0.0));
  EXPECT_EQ(c.ReadData(9), RValue(0.0));
  EXPECT_EQ(c.shared().size(), 10u);

  // Plain messages may be lost; the send still succeeded.
  w.net.drop_plain = true;
  EXPECT_TRUE(c.SendMessage(alice, 5, RValue(1.0), false));
  w.net.drop_plain = false;
  EXPECT_EQ(h.CountMessages(0), 1);

  // Bob leaves: alice sees it, his messages keep their place, his name is unknown now.
  c.EndSession();
  EXPECT_EQ(c.session_status(), 0);
  EXPECT_EQ(c.PlayerName(1), "alice");  // the last find is kept
  EXPECT_EQ(c.FindPlayers(), 0);
  EXPECT_EQ(Players(h), (std::vector<std::string>{"alice"}));
  EXPECT_EQ(h.MessageName(), "(unknown)");
  ASSERT_TRUE(h.ReceiveMessage(bob));
  EXPECT_EQ(h.last_message().id, 2);
  EXPECT_EQ(c.ReadData(3), RValue(0.0));  // out of a session
  c.End();
  EXPECT_EQ(c.shared().size(), 10u);  // kept across connections
}

TEST(DPlayMain, AFullSessionRefusesAndAFullQueueDrops) {
  CMachines w;
  CMultiplayer& h = w.Host("alice", false, 2);
  CMultiplayer& b = w.Joiner("bob");
  CMultiplayer& c = w.Add();
  ASSERT_TRUE(c.InitTcpip("127.0.0.1:5000"));
  ASSERT_EQ(c.FindSessions(kGame), 1);
  EXPECT_FALSE(c.JoinSession(0, kGame, "carol"));
  EXPECT_EQ(c.session_status(), 0);

  for (int i = 0; i < 4001; ++i)
    ASSERT_TRUE(b.SendMessage(0, i, RValue(1.0), true));
  EXPECT_EQ(h.CountMessages(0), 4000);
  ASSERT_TRUE(h.ReceiveMessage(0));
  EXPECT_EQ(h.last_message().id, 0);
  ASSERT_TRUE(b.SendMessage(0, 5000, RValue(1.0), true));
  EXPECT_EQ(h.CountMessages(0), 4000);
  h.ClearMessages(b.PlayerId(0) + 100);  // nobody's
  EXPECT_EQ(h.CountMessages(0), 4000);
  h.ClearMessages(0);
  EXPECT_EQ(h.CountMessages(0), 0);
  ASSERT_TRUE(b.SendMessage(0, 6000, RValue(1.0), true));
  ASSERT_TRUE(h.ReceiveMessage(0));
  EXPECT_EQ(h.last_message().id, 6000);
}

TEST(DPlayMain, TheHostRelaysAndOnLeavingHandsOverOnlyWithMigration) {
  for (bool migrate : {true, false}) {
    SCOPED_TRACE(migrate);
    CMachines w;
    CMultiplayer& h = w.Host("alice", migrate);
    CMultiplayer& b = w.Joiner("bob");
    CMultiplayer& c = w.Joiner("carol");
    const int32_t bob = b.PlayerId(0), carol = c.PlayerId(0);
    EXPECT_EQ(Players(c), (std::vector<std::string>{"carol", "alice", "bob"}));
    EXPECT_TRUE(h.SendMessage(0, 10, RValue("all"), true));
    EXPECT_TRUE(c.SendMessage(bob, 11, RValue("c to b"), true));
    EXPECT_TRUE(c.WriteData(1, RValue(11.0)));
    EXPECT_EQ(h.CountMessages(0), 0);
    EXPECT_EQ(b.CountMessages(0), 2);
    EXPECT_EQ(c.CountMessages(0), 1);
    EXPECT_EQ(b.ReadData(1), RValue(11.0));
    EXPECT_EQ(h.ReadData(1), RValue(11.0));
    ASSERT_TRUE(b.ReceiveMessage(carol));
    EXPECT_EQ(b.last_message().id, 11);
    EXPECT_EQ(b.MessageName(), "carol");

    h.EndSession();
    w.Settle();
    EXPECT_EQ(b.session_status(), 2);
    EXPECT_EQ(c.session_status(), 2);
    if (migrate) {
      // Bob, the lowest id left, hosts now; carol joined him again with her id.
      EXPECT_TRUE(b.link().IsHost());
      EXPECT_EQ(Players(b), (std::vector<std::string>{"bob", "carol"}));
      EXPECT_EQ(Players(c), (std::vector<std::string>{"carol", "bob"}));
      EXPECT_EQ(c.PlayerId(0), carol);
      EXPECT_TRUE(c.SendMessage(bob, 12, RValue("after"), true));
      ASSERT_TRUE(b.ReceiveMessage(carol));
      EXPECT_EQ(b.last_message().id, 12);
      // Bob leaves too: carol is alone and hosts.
      b.EndSession();
      w.Settle();
      EXPECT_EQ(Players(c), (std::vector<std::string>{"carol"}));
      EXPECT_TRUE(c.link().IsHost());
    } else {
      // The session is over for the others, though nothing says so but the player list.
      EXPECT_EQ(Players(b), (std::vector<std::string>{"bob"}));
      EXPECT_EQ(Players(c), (std::vector<std::string>{"carol"}));
      EXPECT_FALSE(c.SendMessage(bob, 12, RValue("after"), true));
      EXPECT_FALSE(c.WriteData(2, RValue(1.0)));
      EXPECT_EQ(c.ReadData(2), RValue(0.0));
    }
  }
}

}  // namespace
}  // namespace zorvex

namespace zorvex {
namespace {

TEST(DPlayMain, ANewHostTakesJoinsThatCameBeforeItNoticedTheOldHostWasGone) {
  CMachines w;
  CMultiplayer& h = w.Host("alice", true);
  CMultiplayer& b = w.Joiner("bob");  // its endpoint is the fake's first free port, 40000
  CMultiplayer& c = w.Joiner("carol");
  const int32_t bob = b.PlayerId(0), carol = c.PlayerId(0);
  w.net.idle = nullptr;
  h.EndSession();
  // Bob hears of it late: carol connects to him and asks to join again first.
  testing::CFakeEndpoint& at_bob = *w.net.At(40000);
  ASSERT_EQ(at_bob.events_.size(), 1u);
  auto gone = at_bob.events_.front();
  at_bob.events_.clear();
  c.Service();
  EXPECT_FALSE(c.SendMessage(bob, 1, RValue(1.0), true));  // not welcomed yet
  b.Service();
  EXPECT_FALSE(b.link().IsHost());
  at_bob.events_.push_back(gone);
  b.Service();
  EXPECT_TRUE(b.link().IsHost());
  c.Service();
  EXPECT_EQ(Players(b), (std::vector<std::string>{"bob", "carol"}));
  EXPECT_TRUE(c.SendMessage(bob, 2, RValue(2.0), true));
  ASSERT_TRUE(b.ReceiveMessage(carol));
  EXPECT_EQ(b.last_message().id, 2);
}

}  // namespace
}  // namespace zorvex

namespace zorvex {
namespace {

std::vector<uint8_t> JoinFrame(const CGuid& instance, const std::string& name) {
  std::vector<uint8_t> join = {'J'};
  join.insert(join.end(), instance.begin(), instance.end());
  PutI32(join, 0);
  PutText(join, name);
  return join;
}

TEST(DPlayBounds, SharedDataStaysWithinItsByteBudget) {
  constexpr size_t kBudget = CSharedData::kMaxBytes;  // 16,777,216
  {
    // Local writes: one beyond the budget is refused as an index out of range is, unsent.
    CMachines w;
    w.Host("alice");
    CMultiplayer& c = w.Joiner("bob");
    ASSERT_TRUE(c.WriteData(0, RValue(std::string(kBudget - 10, 'a'))));
    struct Case {
      int64_t index;
      size_t bytes;  // of the string written
      bool written;
    } cases[] = {
        {1, 11, false},  // one byte beyond
        {1, 10, true},   // the budget exactly
        {2, 1, false},   //
        {2, 0, true},    // the empty string costs nothing
        {1, 4, true},    // in place of the 10: 6 left
        {3, 6, true},    //
        {9, 1, false},   // and the array does not grow for it
    };
    for (const Case& k : cases) {
      SCOPED_TRACE(k.index * 100 + static_cast<int64_t>(k.bytes));
      const int sends = w.net.sends;
      EXPECT_EQ(c.WriteData(k.index, RValue(std::string(k.bytes, 'b'))), k.written);
      EXPECT_EQ(w.net.sends, sends + (k.written ? 1 : 0));
    }
    EXPECT_EQ(c.shared().bytes(), kBudget);
    EXPECT_EQ(c.shared().size(), 4u);
    EXPECT_TRUE(c.WriteData(5, RValue(1e300)));  // reals cost nothing
    EXPECT_TRUE(c.WriteData(0, RValue(1.0)));    // the big string's bytes come free
    EXPECT_TRUE(c.WriteData(9, RValue(std::string(1000, 'c'))));
    EXPECT_EQ(c.shared().bytes(), 4u + 0u + 6u + 1000u);
  }
  {
    // Incoming updates beyond the budget are dropped; those behind them come through.
    CMachines w;
    CMultiplayer& h = w.Host("alice");
    CMultiplayer& c = w.Joiner("bob");
    ASSERT_TRUE(h.WriteData(0, RValue(std::string(kBudget - 100, 'h'))));
    EXPECT_TRUE(c.WriteData(1, RValue(std::string(101, 'x'))));
    EXPECT_TRUE(c.WriteData(2, RValue(7.0)));
    EXPECT_EQ(h.ReadData(1), RValue(0.0));
    EXPECT_EQ(h.ReadData(2), RValue(7.0));
    EXPECT_TRUE(c.WriteData(1, RValue(std::string(100, 'y'))));
    EXPECT_EQ(h.ReadData(1), RValue(std::string(100, 'y')));
    EXPECT_EQ(h.shared().bytes(), kBudget);
  }
}

TEST(DPlayBounds, OversizedFramesGoNowhereAndStrangersJoinsAreBounded) {
  CMachines w;
  CMultiplayer& h = w.Host("alice", true);
  CMultiplayer& c = w.Joiner("carol");  // her endpoint is the fake's first free port, 40000
  // Mallory joins by hand, then sends data frames about the largest payload (32,010 bytes).
  auto mallory = w.net.Open(0, 4, kMaxFrame);
  const uint32_t to_host = mallory->Connect({kNetLoopback, 5000});
  const std::vector<CSessionInfo> found = h.link().Find({kNetLoopback, 5000}, kGame, 0);
  ASSERT_EQ(found.size(), 1u);
  mallory->Send(to_host, JoinFrame(found[0].instance, "mallory"), true);
  w.Settle();
  ASSERT_EQ(Players(h).size(), 3u);
  std::vector<uint8_t> payload;
  EncodeMess({0, kMessMessage, 1, RValue(std::string(32000, 'm'))}, payload);
  ASSERT_EQ(payload.size(), kMaxPayload);
  struct Case {
    size_t extra;  // bytes beyond the largest payload
    int sends;     // Mallory's own, and the host's relaying to Carol
  } cases[] = {{0, 2}, {1, 1}, {(4u << 20) - kMaxPayload, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.extra);
    std::vector<uint8_t> frame = {'D', 1};
    PutI32(frame, 0);
    PutI32(frame, 0);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.resize(frame.size() + k.extra, 0);
    const int sends = w.net.sends;
    mallory->Send(to_host, frame, true);
    h.Service();
    EXPECT_EQ(w.net.sends, sends + k.sends);
  }
  EXPECT_EQ(h.CountMessages(0), 1);
  EXPECT_EQ(c.CountMessages(0), 1);

  // 70 strangers knock at Carol's door with joins: a 4 MB one, then one as large as a join
  // can be (1,025 bytes). She keeps 64 of the second kind, for when she might be the new host.
  const size_t before = c.link().KeptBytes();
  std::vector<std::unique_ptr<CNetEndpoint>> strangers;
  for (int i = 0; i < 70; ++i) {
    strangers.push_back(w.net.Open(0, 4, kMaxFrame));
    const uint32_t peer = strangers.back()->Connect({kNetLoopback, 40000});
    std::vector<uint8_t> huge = JoinFrame(found[0].instance, std::string(1000, 's'));
    huge.resize(4u << 20);
    strangers.back()->Send(peer, huge, true);
    strangers.back()->Send(peer, JoinFrame(found[0].instance, std::string(1000, 's')), true);
  }
  c.Service();
  EXPECT_EQ(c.link().EarlyJoins(), 64u);
  EXPECT_EQ(c.link().KeptBytes() - before, 64u * kMaxJoinFrame);

  // A connection that never joins is dropped in time (5 s; here at once); the kept joins and
  // those who joined stay.
  auto idle = w.net.Open(0, 4, kMaxFrame);
  const uint32_t idle_peer = idle->Connect({kNetLoopback, 5000});
  h.link().unjoined_ms = 0;
  c.link().unjoined_ms = 0;
  w.Settle();
  CNetEvent e;
  std::vector<ENetEventKind> seen;
  while (idle->Poll(e))
    if (e.peer == idle_peer) seen.push_back(e.kind);
  EXPECT_EQ(seen,
            (std::vector<ENetEventKind>{ENetEventKind::kConnected, ENetEventKind::kDisconnected}));
  EXPECT_EQ(Players(h).size(), 3u);
  EXPECT_EQ(c.link().EarlyJoins(), 64u);
}

TEST(DPlayBounds, ProbesAreAnsweredNoLargerThanTheyAre) {
  CMachines w;
  CMultiplayer& h = w.Add();
  ASSERT_TRUE(h.InitTcpip("127.0.0.1:5000"));
  ASSERT_TRUE(h.CreateSession(kGame, std::string(1500, 'n'), 0, "alice"));
  // The answer: magic 4, GUIDs 16 + 16, counts 4 + 4, the name's length 4 and its 1,000 bytes.
  struct Case {
    size_t probe;
    int answer;
  } cases[] = {{20, -1}, {1047, -1}, {1048, 1048}, {4000, 1048}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.probe);
    auto probe = w.net.Probe();
    std::vector<uint8_t> query(kProbeMagic, kProbeMagic + 4);
    query.insert(query.end(), kGame.begin(), kGame.end());
    query.resize(k.probe, 0);
    ASSERT_TRUE(probe->Send({kNetLoopback, 5000}, query));
    uint8_t buffer[2048];
    CNetAddress from;
    EXPECT_EQ(probe->Receive(buffer, from, 0), k.answer);
  }
  CMultiplayer& c = w.Add();
  ASSERT_TRUE(c.InitTcpip("127.0.0.1:5000"));
  ASSERT_EQ(c.FindSessions(kGame), 1);
  EXPECT_EQ(c.SessionName(0), std::string(1000, 'n'));
}

TEST(DPlayBounds, PlayerIdsFromAHostileHostAreChecked) {
  struct Case {
    int32_t welcome;              // the id the host gives
    std::vector<int32_t> roster;  // the host's own id first
    bool joins;
  } cases[] = {
      {0, {1, 0}, false},
      {-5, {1, -5}, false},
      {2, {1, 2, -2}, false},
      {INT32_MAX, {1, INT32_MAX}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.welcome);
    testing::CFakeNetwork net;
    auto rogue = net.Open(5001, 4, kMaxFrame);
    rogue->SetAnswer([](std::span<const uint8_t>, std::vector<uint8_t>& reply) {
      reply.insert(reply.end(), kAnswerMagic, kAnswerMagic + 4);
      reply.insert(reply.end(), kGame.begin(), kGame.end());
      reply.insert(reply.end(), 16, 0);
      PutI32(reply, 1);
      PutI32(reply, 0);
      PutText(reply, "rogue");
      return true;
    });
    // Its welcome, list and refusal come in one go: whatever it says is taken or not at once.
    net.idle = [&] {
      CNetEvent e;
      while (rogue && rogue->Poll(e)) {
        if (e.kind != ENetEventKind::kReceived || e.data.empty() || e.data[0] != 'J') continue;
        std::vector<uint8_t> welcome = {'W'};
        PutI32(welcome, k.welcome);
        PutU8(welcome, 1);
        std::vector<uint8_t> roster = {'R'};
        PutI32(roster, 3);
        PutI32(roster, 1);
        PutI32(roster, static_cast<int32_t>(k.roster.size()));
        for (int32_t id : k.roster) {
          PutI32(roster, id);
          PutU32(roster, kNetLoopback);
          PutU8(roster, 0);
          PutU8(roster, 0);
          PutText(roster, "x");
        }
        for (const auto& frame : {welcome, roster, std::vector<uint8_t>{'N'}})
          rogue->Send(e.peer, frame, true);
      }
    };
    CMultiplayer c(net);
    c.find_wait_ms = 0;
    ASSERT_TRUE(c.InitTcpip("127.0.0.1:5001"));
    ASSERT_EQ(c.FindSessions(kGame), 1);
    EXPECT_EQ(c.JoinSession(0, kGame, "c"), k.joins);
    if (!k.joins) continue;
    // The rogue goes; with migration the player with the largest id hosts, and takes no one
    // new rather than counting past it.
    net.idle = nullptr;
    rogue.reset();
    c.Service();
    ASSERT_TRUE(c.link().IsHost());
    EXPECT_EQ(c.FindPlayers(), 1);
    EXPECT_EQ(c.PlayerId(0), INT32_MAX);
    CMultiplayer d(net);
    d.find_wait_ms = 0;
    net.idle = [&] { c.Service(); };
    ASSERT_TRUE(d.InitTcpip("127.0.0.1:40000"));
    ASSERT_EQ(d.FindSessions(kGame), 1);
    EXPECT_FALSE(d.JoinSession(0, kGame, "d"));
    net.idle = nullptr;
    EXPECT_EQ(c.FindPlayers(), 1);
  }
}

}  // namespace
}  // namespace zorvex
