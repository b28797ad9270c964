// Multiplayer as game code sees it, one per game: the connection, the session, its players,
// the shared data and the message queue, each level usable only when the one before it is in
// place. Calls in the wrong state answer false (or nothing) without touching the network.
// Incoming traffic reaches the queue and the shared data only when a reading call pulls it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "multiplayer/DPlay_Connect.h"
#include "multiplayer/DPlay_Queue.h"
#include "multiplayer/DPlay_Session.h"
#include "multiplayer/DPlay_Shared.h"

namespace zorvex {

class CMultiplayer {
 public:
  CMultiplayer();  // on the machine's network
  explicit CMultiplayer(CNetwork& network);

  // Connection.
  EConnection connection() const { return connection_; }
  bool InitTcpip(std::string_view address);
  void End();  // leaves the session, closes the connection; lists, data and queue are kept

  // Sessions: status 0 none, 1 created here, 2 joined.
  int32_t session_status() const { return session_status_; }
  bool CreateSession(const CGuid& game, const std::string& name, int64_t max_players,
                     const std::string& player);
  int32_t FindSessions(const CGuid& game);
  std::string SessionName(int64_t i) const;
  bool JoinSession(int64_t i, const CGuid& game, const std::string& player);
  void EndSession();

  // Players: entry 0 is the local player.
  int32_t FindPlayers();
  std::string PlayerName(int64_t i) const;
  int32_t PlayerId(int64_t i) const;
  // After a player find, the id of the first player with exactly that name.
  bool PlayerNamed(const std::string& name, int32_t& id);

  // Shared data and messages.
  bool WriteData(int64_t index, const RValue& value);
  RValue ReadData(int64_t index);
  bool SendMessage(int32_t to, int32_t id, const RValue& value, bool guaranteed);
  bool ReceiveMessage(int32_t player);
  int32_t CountMessages(int32_t player);
  void ClearMessages(int32_t player);
  const CMess& last_message() const { return last_; }
  std::string MessageName();

  // Services the transport: joins, departures and relaying go on, and arrivals wait in the
  // link's bounded inbox. Run in every call, every step and every idle turn.
  void Service() { link_.Service(); }
  // Runs again and again while finding, joining or leaving waits (the game's wait pump). The
  // calls that open, find, join or leave are refused meanwhile (0, nothing done), so what the
  // turn runs cannot pull the session from under the wait.
  void SetWaitTurn(std::function<void()> turn) { link_.wait_turn = std::move(turn); }
  bool HasWaitTurn() const { return static_cast<bool>(link_.wait_turn); }
  bool Waiting() const { return waiting_; }
  // Moves what arrived into the message queue and the shared data.
  void Pull();

  bool host_migration = false;
  bool guaranteed_data = true;
  int find_wait_ms = 1000;  // ZORVEX_SESSION_FIND_MS in the environment changes it

  const CMessageQueue& queue() const { return queue_; }
  const CSharedData& shared() const { return shared_; }
  CSessionLink& link() { return link_; }

 private:
  bool InSession() const { return connection_ != EConnection::kNone && session_status_ != 0; }
  struct CWaiting {
    explicit CWaiting(bool& flag) : flag_(flag) { flag_ = true; }
    ~CWaiting() { flag_ = false; }
    bool& flag_;
  };

  EConnection connection_ = EConnection::kNone;
  CTcpAddress address_;
  uint32_t host_ip_ = 0;
  int32_t session_status_ = 0;
  std::string local_name_;
  std::vector<CSessionInfo> sessions_;
  struct CPlayer {
    int32_t id;
    std::string name;
  };
  std::vector<CPlayer> players_;
  CSharedData shared_;
  CMessageQueue queue_;
  CMess last_;
  CSessionLink link_;
  std::vector<uint8_t> scratch_;
  bool waiting_ = false;
};

}  // namespace zorvex
