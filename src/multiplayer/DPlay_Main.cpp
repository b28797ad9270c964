/*
 * Carries out the CMultiplayer calls by checking the connection, session and waiting state, then
 * handing the work to the CSessionLink. InitTcpip must succeed first to set the connection and
 * address. CreateSession, or JoinSession after FindSessions fills the session list, then sets the
 * session status that every data and message call requires. Outgoing values are encoded into the
 * reused scratch_ buffer and sent through the link, while Pull decodes incoming payloads and
 * routes them to the message queue or the shared data. FindSessions, JoinSession and EndSession
 * hold waiting_ set for their duration through CWaiting.
 */
#include "multiplayer/DPlay_Main.h"

#include <cstdlib>

namespace zorvex {

namespace {

// An unset or empty variable, trailing non-digits, or a value outside 0 to 60000 all give 1000 ms;
// for example "250" gives 250, but "250ms" gives 1000.
int FindWaitFromEnvironment() {
  const char* text = std::getenv("ZORVEX_SESSION_FIND_MS");
  if (!text || !*text) return 1000;
  char* end = nullptr;
  const long ms = std::strtol(text, &end, 10);
  return *end || ms < 0 || ms > 60000 ? 1000 : static_cast<int>(ms);
}

}  // namespace

CMultiplayer::CMultiplayer() : CMultiplayer(SystemNetwork()) {}
CMultiplayer::CMultiplayer(CNetwork& network)
    : find_wait_ms(FindWaitFromEnvironment()), link_(network) {}

bool CMultiplayer::InitTcpip(std::string_view address) {
  if (connection_ != EConnection::kNone || waiting_) return false;
  CTcpAddress parsed;
  // An empty host leaves ip at kNetBroadcast, which FindSessions later passes on as the address to
  // look at.
  uint32_t ip = kNetBroadcast;
  // Nothing is stored unless both parsing and resolution succeed, so a failed call leaves the
  // connection and address unchanged.
  if (!ParseTcpAddress(address, parsed) || (!parsed.host.empty() && !ResolveIPv4(parsed.host, ip)))
    return false;
  address_ = std::move(parsed);
  host_ip_ = ip;
  connection_ = EConnection::kTcpip;
  return true;
}

void CMultiplayer::End() {
  if (connection_ == EConnection::kNone || waiting_) return;
  // EndSession runs while the connection is still set, because it returns at once when there is no
  // connection.
  EndSession();
  connection_ = EConnection::kNone;
}

bool CMultiplayer::CreateSession(const CGuid& game, const std::string& name, int64_t max_players,
                                 const std::string& player) {
  if (connection_ == EConnection::kNone || session_status_ != 0 || waiting_) return false;
  // A max_players outside 1 to INT32_MAX is passed on as 0.
  const int32_t max =
      max_players > 0 && max_players <= INT32_MAX ? static_cast<int32_t>(max_players) : 0;
  if (!link_.Host(address_.port, game, name, max, host_migration, player)) return false;
  local_name_ = player;
  session_status_ = 1;
  return true;
}

int32_t CMultiplayer::FindSessions(const CGuid& game) {
  if (connection_ == EConnection::kNone || waiting_) return 0;
  // The guard sets waiting_ for the whole find and clears it however the call returns.
  CWaiting waiting(waiting_);
  sessions_ = link_.Find({host_ip_, address_.port}, game, find_wait_ms);
  return static_cast<int32_t>(sessions_.size());
}

std::string CMultiplayer::SessionName(int64_t i) const {
  if (connection_ == EConnection::kNone || i < 0 || static_cast<uint64_t>(i) >= sessions_.size())
    return {};
  return sessions_[static_cast<size_t>(i)].name;
}

bool CMultiplayer::JoinSession(int64_t i, const CGuid& game, const std::string& player) {
  if (connection_ == EConnection::kNone || session_status_ != 0 || waiting_ || i < 0 ||
      static_cast<uint64_t>(i) >= sessions_.size())
    return false;
  CWaiting waiting(waiting_);
  if (!link_.Join(sessions_[static_cast<size_t>(i)], game, player)) return false;
  local_name_ = player;
  session_status_ = 2;
  return true;
}

void CMultiplayer::EndSession() {
  if (connection_ == EConnection::kNone || session_status_ == 0 || waiting_) return;
  CWaiting waiting(waiting_);
  link_.Leave();
  session_status_ = 0;
}

int32_t CMultiplayer::FindPlayers() {
  // The list is cleared before the session check, so outside a session it stays empty and 0 is
  // returned.
  players_.clear();
  if (!InSession()) return 0;
  link_.Service();
  const int32_t local = link_.LocalId();
  // The local player goes in first, and the link's entry with the same id is skipped so it is not
  // listed twice.
  players_.push_back({local, local_name_});
  link_.ForEachPlayer([&](const CSessionPlayer& p) {
    if (p.id != local) players_.push_back({p.id, p.name});
  });
  return static_cast<int32_t>(players_.size());
}

std::string CMultiplayer::PlayerName(int64_t i) const {
  return i >= 0 && static_cast<uint64_t>(i) < players_.size()
             ? players_[static_cast<size_t>(i)].name
             : std::string();
}

int32_t CMultiplayer::PlayerId(int64_t i) const {
  return i >= 0 && static_cast<uint64_t>(i) < players_.size() ? players_[static_cast<size_t>(i)].id
                                                              : 0;
}

bool CMultiplayer::PlayerNamed(const std::string& name, int32_t& id) {
  // The list is refreshed first, and the first match in list order wins, so the local player is
  // preferred over a remote one of the same name.
  FindPlayers();
  for (const CPlayer& p : players_)
    if (p.name == name) {
      id = p.id;
      return true;
    }
  return false;
}

bool CMultiplayer::WriteData(int64_t index, const RValue& value) {
  // A value beyond the budget is refused as an index out of range is: nothing sent.
  if (!InSession() || !shared_.Fits(index, value) || !shared_.Grow(index)) return false;
  link_.Service();
  scratch_.clear();
  // Destination 0 sends the update to all players.
  EncodeMess({0, kMessData, static_cast<int32_t>(index), value}, scratch_);
  if (!link_.Send(0, scratch_, guaranteed_data)) return false;
  // The value is stored locally only after Send succeeds, so a failed send leaves the local copy
  // unchanged.
  shared_.Set(index, value);
  return true;
}

RValue CMultiplayer::ReadData(int64_t index) {
  // An index that Grow refuses gives a default RValue without pulling.
  if (!InSession() || !shared_.Grow(index)) return RValue();
  Pull();
  return shared_.Get(index);
}

bool CMultiplayer::SendMessage(int32_t to, int32_t id, const RValue& value, bool guaranteed) {
  if (!InSession()) return false;
  link_.Service();
  scratch_.clear();
  EncodeMess({to, kMessMessage, id, value}, scratch_);
  return link_.Send(to, scratch_, guaranteed);
}

bool CMultiplayer::ReceiveMessage(int32_t player) {
  if (!InSession()) return false;
  Pull();
  // Take copies the first matching unconsumed message into last_, which last_message and
  // MessageName then read.
  return queue_.Take(player, last_);
}

int32_t CMultiplayer::CountMessages(int32_t player) {
  if (!InSession()) return 0;
  Pull();
  return static_cast<int32_t>(queue_.Count(player));
}

void CMultiplayer::ClearMessages(int32_t player) {
  if (!InSession()) return;
  Pull();
  queue_.Clear(player);
}

std::string CMultiplayer::MessageName() {
  // The name is looked up in a freshly found player list, so a sender no longer listed gives
  // "(unknown)".
  FindPlayers();
  for (const CPlayer& p : players_)
    if (p.id == last_.player) return p.name;
  return "(unknown)";
}

void CMultiplayer::Pull() {
  // Service runs first so that arrivals are in the link's inbox before it is drained.
  link_.Service();
  link_.DrainInbox([this](int32_t sender, std::span<const uint8_t> bytes) {
    CMess mess;
    // Sender 0 is the transport's own; such messages are not the game's.
    if (sender == 0 || !DecodeMess(bytes, mess)) return;
    mess.player = sender;
    // DecodeMess allows kind only 0 or 1, so anything other than a message is a shared-data
    // update.
    if (mess.kind == kMessMessage)
      queue_.Append(std::move(mess));
    else
      shared_.Set(mess.id, mess.value);  // an index out of range or beyond the budget is dropped
  });
}

}  // namespace zorvex
