// Multiplayer on the machine's own network (ENet on loopback): finding, joining and leaving wait
// through the game's wait pump, as the error box does, so the window's messages, its timers and
// the idle turns (another machine's peers here) go on meanwhile; and a hosted session still
// takes a real player while spoofed connection requests flood it.
#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "../functions/Function_Test_Call.h"
#include "functions/Function_DPlay.h"
#include "platform/Platform_ErrorForm.h"
#include "platform/Platform_Window.h"
#include "run/Run_Wait.h"

namespace zorvex {
namespace {

// Another machine's part, serviced only by the game's idle turns.
CMultiplayer* g_other = nullptr;
int g_other_turns = 0;
void ServiceOther(CGameCore&) {
  ++g_other_turns;
  if (g_other) g_other->Service();
}

class DPlayWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(StartPlatform(true, why)) << why;
    CGame& game = caller.game;
    game.loop.UseSdlEvents(true);
    game.loop.on_paint = [this](uint32_t) { ++paints; };
    game.loop.AddTimer(
        1,
        [this] {
          ++ticks;
          if (on_tick) on_tick();
        },
        true);
    game.run.hooks.idle.push_back(ServiceOther);
    g_other_turns = 0;
  }
  void TearDown() override {
    g_other = nullptr;
    StopPlatform();
  }
  // Clears the counts and asks for a repaint, as the desktop does when the window is uncovered.
  void Begin() {
    ticks = paints = g_other_turns = 0;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = 4242;
    SDL_PushEvent(&e);
  }
  void ExpectThePumpTurned() {
    EXPECT_GE(ticks, 1);
    EXPECT_GE(paints, 1);
    EXPECT_GE(g_other_turns, 1);
  }

  testing::FunctionCaller caller;
  int ticks = 0, paints = 0;
  std::function<void()> on_tick;
};

TEST_F(DPlayWaitTest, FindingJoiningAndLeavingTurnThePump) {
  CMultiplayer host;
  ASSERT_TRUE(host.InitTcpip("127.0.0.1:27164"));
  ASSERT_TRUE(host.CreateSession(caller.game.game_guid, "s", 0, "alice"));
  g_other = &host;
  caller.game.Get<CMultiplayer>().find_wait_ms = 200;
  ASSERT_EQ(caller.Real("mplay_init_tcpip", {RValue("127.0.0.1:27164")}), 1);
  // The host answers, accepts and lets go only when its idle turn comes: each result says the
  // other machine was serviced while the game waited.
  struct Wait {
    const char* what;
    std::function<double()> call;
    double result;
    int players_at_host;
  } waits[] = {
      {"find", [&] { return caller.Real("mplay_session_find", {}); }, 1, 1},
      {"join",
       [&] {
         return caller.Real("mplay_session_join", {RValue(0.0), RValue("bob")});
       },
       1, 2},
      {"leave", [&] { return caller.Real("mplay_session_end", {}); }, 0, 1},
  };
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.what);
    Begin();
    EXPECT_EQ(w.call(), w.result);
    ExpectThePumpTurned();
    EXPECT_EQ(host.FindPlayers(), w.players_at_host);
  }
}

TEST_F(DPlayWaitTest, TheErrorBoxTurnsThePump) {
  // The game hosts; a player at its door is let in while the box waits for an answer.
  ASSERT_EQ(caller.Real("mplay_init_tcpip", {RValue("127.0.0.1:27165")}), 1);
  ASSERT_EQ(caller.Real("mplay_session_create", {RValue("s"), RValue(0.0), RValue("alice")}), 1);
  const std::vector<CSessionInfo> found =
      caller.game.Get<CMultiplayer>().link().Find({kNetLoopback, 27165}, caller.game.game_guid, 50);
  ASSERT_EQ(found.size(), 1u);
  auto door = SystemNetwork().Open(0, 1, kMaxFrame);
  ASSERT_NE(door, nullptr);
  const uint32_t peer = door->Connect({kNetLoopback, 27165});
  TErrorForm form;
  bool welcomed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  auto close = [&form] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = form.Id();
    SDL_PushEvent(&e);
  };
  on_tick = [&] {
    CNetEvent e;
    while (door->Poll(e)) {
      if (e.kind == ENetEventKind::kConnected) {
        std::vector<uint8_t> join = {'J'};
        join.insert(join.end(), found[0].instance.begin(), found[0].instance.end());
        PutI32(join, 0);
        PutText(join, "bob");
        door->Send(peer, join, true);
      } else if (e.kind == ENetEventKind::kReceived && !e.data.empty() && e.data[0] == 'W') {
        welcomed = true;
      }
    }
    if (welcomed || std::chrono::steady_clock::now() > deadline) close();
  };
  Begin();
  bool shown = false;
  form.ShowModal(
      "boom", true, caller.game.loop, [this] { PumpWhileWaiting(caller.game); }, shown);
  on_tick = nullptr;
  ASSERT_TRUE(shown);
  EXPECT_TRUE(welcomed);
  ExpectThePumpTurned();
  EXPECT_EQ(caller.Real("mplay_player_find", {}), 2);
}

// ENet's connection request as a spoofer sends it, laid out by hand: the header (no peer yet,
// with the sent time), then the command (connect, to be acknowledged) and its fields, all in
// network order: 52 bytes.
std::vector<uint8_t> ConnectionRequest(uint16_t own_peer, uint32_t connect_id) {
  std::vector<uint8_t> d;
  auto u16 = [&d](uint32_t v) {
    d.push_back(static_cast<uint8_t>(v >> 8));
    d.push_back(static_cast<uint8_t>(v));
  };
  auto u32 = [&u16](uint32_t v) {
    u16(v >> 16);
    u16(v & 0xFFFF);
  };
  u16(0x8FFF);  // peer 4095: none, and a sent time follows
  u16(0);
  d.push_back(0x82);  // connect | acknowledge
  d.push_back(0xFF);  // channel
  u16(1);             // reliable sequence number
  u16(own_peer);
  d.push_back(0xFF);  // session ids
  d.push_back(0xFF);
  for (uint32_t v : {1400u, 32768u, 2u, 0u, 0u, 5000u, 2u, 2u, connect_id, 0u})
    u32(v);
  return d;
}

TEST_F(DPlayWaitTest, ARealJoinGetsInWhileSpoofedRequestsFloodTheSession) {
  CMultiplayer host;
  ASSERT_TRUE(host.InitTcpip("127.0.0.1:27166"));
  ASSERT_TRUE(host.CreateSession(caller.game.game_guid, "s", 0, "alice"));
  // The spoofer: one address (another loopback one), 64 requests that are never answered.
  const int spoofer = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(spoofer, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl(0x7f000002u);
  ASSERT_EQ(bind(spoofer, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(kNetLoopback);
  to.sin_port = htons(27166);
  uint32_t connect_id = 1000;
  auto flood = [&] {
    for (uint16_t i = 0; i < 64; ++i) {
      const std::vector<uint8_t> d = ConnectionRequest(i, ++connect_id);
      ASSERT_EQ(d.size(), 52u);
      sendto(spoofer, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
  };
  flood();
  for (int i = 0; i < 20; ++i) {
    host.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The flood goes on while Bob finds and joins.
  CMultiplayer bob;
  bob.find_wait_ms = 200;
  int turns = 0;
  bob.SetWaitTurn([&] {
    host.Service();
    if (++turns % 50 == 0) flood();
  });
  ASSERT_TRUE(bob.InitTcpip("127.0.0.1:27166"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(bob.FindSessions(caller.game.game_guid), 1);
  EXPECT_TRUE(bob.JoinSession(0, caller.game.game_guid, "bob"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(host.FindPlayers(), 2);
  close(spoofer);
}

}  // namespace
}  // namespace zorvex
