// One machine's part in a session: as its host it accepts players, keeps the player list and
// relays between its clients (a star); as a client it talks to the host alone. The transport is
// serviced only when asked (Service); what arrives for the game waits in a bounded inbox until
// the game pulls it. When the host goes and host migration is on, the remaining player with the
// lowest id takes its place and the others join it again with their ids.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/DPlay_Low.h"
#include "platform/Platform_Net.h"

namespace zorvex {

using CGuid = std::array<uint8_t, 16>;

struct CSessionInfo {
  CGuid instance{};
  std::string name;
  CNetAddress address;  // where its host answered
  int32_t players = 0, max_players = 0;
};

struct CSessionPlayer {
  int32_t id = 0;
  std::string name;
  CNetAddress address;  // as the host sees it: where a migrated host is found
  uint32_t peer = 0;    // host only: its connection (0: the host's own player, or not back yet)
};

class CSessionLink {
 public:
  // What waits for the game; beyond either bound new arrivals are dropped.
  static constexpr size_t kInboxEntries = 16384;
  static constexpr size_t kInboxBytes = 16u << 20;
  // How long joining waits for the host, and a new host for the players of the old one.
  static constexpr int kJoinWaitMs = 3000;
  static constexpr int kRejoinWaitMs = 5000;
  // A connection that has not joined within this long is dropped, so connections that never
  // join cannot keep the players' places.
  static constexpr int kUnjoinedMs = 5000;
  // Joins that reached a player before it noticed that it is the new host, kept until it does.
  static constexpr size_t kMaxEarlyJoins = kMaxRemotePlayers;

  explicit CSessionLink(CNetwork& network) : network_(network) {}
  ~CSessionLink();  // drops the session without a goodbye

  // Creates a session on the port and makes the local player (id 1); false when the port is
  // taken.
  bool Host(uint16_t port, const CGuid& game, const std::string& name, int32_t max_players,
            bool migrate, const std::string& player);
  // Asks `to` (or the local network, to.ip kNetBroadcast) for sessions of the game, waiting
  // wait_ms for answers; the sessions found, each once.
  std::vector<CSessionInfo> Find(const CNetAddress& to, const CGuid& game, int wait_ms);
  // Joins a session found and makes the local player there; false when the host does not
  // answer within kJoinWaitMs or has no place.
  bool Join(const CSessionInfo& session, const CGuid& game, const std::string& player);
  // Leaves politely: what was sent is delivered first, for at most half a second.
  void Leave();
  bool Active() const { return endpoint_ != nullptr; }
  // Runs in every slice of a wait (finding, joining, leaving) besides the link's own servicing.
  std::function<void()> wait_turn;
  int unjoined_ms = kUnjoinedMs;
  bool IsHost() const { return is_host_; }
  int32_t LocalId() const { return local_id_; }

  // Handles everything that has arrived: joins and departures, player lists, relaying, and
  // payloads for the game into the inbox.
  void Service();
  // Sends a payload to a player (0: every other player); false when it cannot go out.
  bool Send(int32_t to, std::span<const uint8_t> payload, bool reliable);

  // The players of the session, the local one among them (a new host's players that have not
  // joined it again are left out).
  template <typename F>
  void ForEachPlayer(F&& f) const {
    for (const CSessionPlayer& p : players_)
      if (p.id == local_id_ || !is_host_ || p.peer != 0) f(p);
  }

  // Hands every payload in the inbox to f(sender, bytes), in arrival order, and empties it.
  template <typename F>
  void DrainInbox(F&& f) {
    for (const CInbound& in : inbox_)
      f(in.sender, std::span<const uint8_t>(inbox_bytes_).subspan(in.offset, in.size));
    inbox_.clear();
    inbox_bytes_.clear();
  }
  size_t InboxSize() const { return inbox_.size(); }
  // What the link keeps of others' frames: the inbox and the early joins.
  size_t KeptBytes() const {
    size_t n = inbox_bytes_.size();
    for (const auto& join : early_joins_)
      n += join.second.size();
    return n;
  }
  size_t EarlyJoins() const { return early_joins_.size(); }

 private:
  struct CInbound {
    int32_t sender;
    size_t offset, size;
  };
  using Clock = std::chrono::steady_clock;

  bool Open(uint16_t port);
  void Reset();
  void Handle(const CNetEvent& event);
  void HandleAtHost(uint32_t peer, std::span<const uint8_t> frame);
  void HandleAtClient(std::span<const uint8_t> frame);
  void PeerGone(uint32_t peer);
  void DropUnjoined();
  void HostGone();
  void BecomeHost();
  void SendRoster();
  void Deliver(int32_t sender, std::span<const uint8_t> payload);
  bool SendData(uint32_t peer, bool reliable, int32_t from, int32_t to,
                std::span<const uint8_t> payload);
  bool AnswerProbe(std::span<const uint8_t> query, std::vector<uint8_t>& reply) const;
  CSessionPlayer* PlayerById(int32_t id);
  CSessionPlayer* PlayerByPeer(uint32_t peer);
  bool WaitFor(int wait_ms, bool (CSessionLink::*done)() const);
  bool Welcomed() const { return local_id_ != 0 && roster_seen_; }
  bool Disconnected() const { return connected_.empty(); }

  CNetwork& network_;
  std::unique_ptr<CNetEndpoint> endpoint_;
  CGuid game_{}, instance_{};
  std::string session_name_, local_name_;
  int32_t max_players_ = 0;
  bool migrate_ = false;
  bool is_host_ = false;
  bool leaving_ = false;
  bool roster_seen_ = false;
  bool refused_ = false;
  bool host_ready_ = false;  // client: the current host has welcomed us
  int32_t local_id_ = 0;
  int32_t host_id_ = 0;
  int32_t next_id_ = 1;
  uint32_t host_peer_ = 0;  // client: the connection to the host
  std::vector<uint32_t> connected_;
  std::vector<CSessionPlayer> players_;  // the host's list, in joining order
  Clock::time_point rejoin_deadline_{};
  std::vector<CInbound> inbox_;
  std::vector<uint8_t> inbox_bytes_;
  std::vector<uint8_t> frame_;  // scratch for frames going out
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> early_joins_;
  // Connections others made to us, with the time they came, until they join or go.
  struct CArrival {
    uint32_t peer;
    Clock::time_point at;
  };
  std::vector<CArrival> arrivals_;
};

}  // namespace zorvex
