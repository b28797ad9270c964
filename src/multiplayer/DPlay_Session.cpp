/*
 * Runs one machine's side of a session over an endpoint that is read only when Service polls it. A
 * client connects to the host and sends a join frame with the session instance, a rejoin id and
 * its name, then waits for a welcome that gives it an id and for a roster. The host answers each
 * join with a welcome or a refusal, relays data frames between its clients and sends the roster
 * again after every change; payloads meant for the game go into the inbox through Deliver. When
 * the host connection drops and migration is on, HostGone picks the lowest remaining id, and
 * BecomeHost answers joins that arrived early. Every outgoing frame is built in the shared frame_
 * buffer, so each one is sent before the next is built.
 */
#include "multiplayer/DPlay_Session.h"

#include <algorithm>
#include <random>
#include <thread>

namespace zorvex {

namespace {

// Caps one Service call so a flood of events cannot keep it looping; any further events are polled
// on a later call.
constexpr size_t kMaxEventsPerService = 65536;

// The view points into name, so name must outlive it until the text is written.
std::string_view Cut(const std::string& name) {
  return std::string_view(name).substr(0, std::min(name.size(), kMaxNameBytes));
}

// Takes exactly guid.size() bytes; on a short frame it returns false and leaves guid unchanged.
bool ReadGuid(CFrameReader& in, CGuid& guid) {
  std::span<const uint8_t> b;
  if (!in.Bytes(guid.size(), b)) return false;
  std::copy(b.begin(), b.end(), guid.begin());
  return true;
}

// Input shorter than four bytes never matches.
bool HasMagic(std::span<const uint8_t> bytes, const uint8_t (&magic)[4]) {
  return bytes.size() >= 4 && std::equal(magic, magic + 4, bytes.begin());
}

}  // namespace

CSessionLink::~CSessionLink() {
  Reset();
}

// The answer callback captures this, and Reset drops the endpoint before the link goes away.
// Probes are answered by AnswerProbe, which ignores them unless this link hosts.
bool CSessionLink::Open(uint16_t port) {
  endpoint_ = network_.Open(port, kMaxRemotePlayers, kMaxFrame);
  if (!endpoint_) return false;
  endpoint_->SetAnswer([this](std::span<const uint8_t> query, std::vector<uint8_t>& reply) {
    return AnswerProbe(query, reply);
  });
  return true;
}

// Clears the per-session state: ids back to none (0) and the next id to hand out back to 1. It
// runs before every Host and Join, after a failed join and after a leave.
void CSessionLink::Reset() {
  endpoint_.reset();
  is_host_ = leaving_ = roster_seen_ = refused_ = host_ready_ = false;
  early_joins_.clear();
  arrivals_.clear();
  local_id_ = host_id_ = 0;
  next_id_ = 1;
  host_peer_ = 0;
  connected_.clear();
  players_.clear();
  inbox_.clear();
  inbox_bytes_.clear();
}

// The 16 random instance bytes tell this run of the session apart from any other session of the
// same game, for both joiners and finders. The local player gets id 1 and peer 0, which relaying
// and ForEachPlayer treat as the host's own entry.
bool CSessionLink::Host(uint16_t port, const CGuid& game, const std::string& name,
                        int32_t max_players, bool migrate, const std::string& player) {
  Reset();
  if (!Open(port)) return false;
  std::random_device random;
  for (uint8_t& b : instance_)
    b = static_cast<uint8_t>(random());
  game_ = game;
  session_name_ = name;
  max_players_ = max_players;
  migrate_ = migrate;
  is_host_ = roster_seen_ = true;
  local_id_ = host_id_ = 1;
  next_id_ = 2;
  local_name_ = player;
  players_.push_back({local_id_, player, {}, 0});
  return true;
}

// The reply is the answer magic, the game GUID, the instance, the current player count, the
// maximum and the session name. It is kept only when it is no longer than the query, so an answer
// never outgrows the probe that asked for it; Find pads its queries to kProbeBytes to leave room.
bool CSessionLink::AnswerProbe(std::span<const uint8_t> query, std::vector<uint8_t>& reply) const {
  CFrameReader in(query);
  CGuid game{};
  std::span<const uint8_t> magic;
  // What follows the GUID is the probe's padding.
  if (!is_host_ || !HasMagic(query, kProbeMagic) || !in.Bytes(4, magic) || !ReadGuid(in, game) ||
      game != game_)
    return false;
  reply.insert(reply.end(), kAnswerMagic, kAnswerMagic + 4);
  reply.insert(reply.end(), game_.begin(), game_.end());
  reply.insert(reply.end(), instance_.begin(), instance_.end());
  int32_t count = 0;
  ForEachPlayer([&count](const CSessionPlayer&) { ++count; });
  PutI32(reply, count);
  PutI32(reply, max_players_);
  PutText(reply, Cut(session_name_));
  if (reply.size() <= query.size()) return true;
  reply.clear();
  return false;
}

namespace {

// Adds a host's answer to what was found, once per session.
void TakeAnswer(std::span<const uint8_t> answer, const CNetAddress& from, const CGuid& game,
                std::vector<CSessionInfo>& found) {
  // Anything malformed, from another game or with trailing bytes is dropped. Sessions are matched
  // by instance, so a host heard both by broadcast and directly is listed once, under the first
  // address it answered from.
  CFrameReader in(answer);
  std::span<const uint8_t> magic;
  CGuid answer_game{};
  CSessionInfo info;
  if (!HasMagic(in.Rest(), kAnswerMagic) || !in.Bytes(4, magic) || !ReadGuid(in, answer_game) ||
      answer_game != game || !ReadGuid(in, info.instance) || !in.I32(info.players) ||
      !in.I32(info.max_players) || !in.Text(info.name, kMaxNameBytes) || !in.AtEnd())
    return;
  info.address = from;
  const bool seen = std::any_of(found.begin(), found.end(),
                                [&](const CSessionInfo& s) { return s.instance == info.instance; });
  if (!seen) found.push_back(std::move(info));
}

}  // namespace

std::vector<CSessionInfo> CSessionLink::Find(const CNetAddress& to, const CGuid& game,
                                             int wait_ms) {
  // A separate probe socket sends one padded query, then collects answers until the deadline.
  std::vector<CSessionInfo> found;
  std::unique_ptr<CNetProbe> probe = network_.Probe();
  if (!probe) return found;
  std::vector<uint8_t> query(kProbeMagic, kProbeMagic + 4);
  query.insert(query.end(), game.begin(), game.end());
  query.resize(kProbeBytes, 0);
  if (!probe->Send(to, query)) return found;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  std::vector<uint8_t> buffer(2048);
  for (;;) {
    // Our own session answers too when this machine hosts one.
    if (Active()) Service();
    if (wait_turn) wait_turn();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    CNetAddress from;
    // Waits at most 10 ms so that our own servicing and wait_turn run often; at or past the
    // deadline the wait is 0 and the call only polls.
    const int n = probe->Receive(buffer, from, static_cast<int>(std::clamp<int64_t>(left, 0, 10)));
    // What came is read even when the turns above took us past the deadline (a loaded machine);
    // past it only what has already come in is read, and not for long.
    if (n > 0)
      TakeAnswer(std::span<const uint8_t>(buffer).first(static_cast<size_t>(n)), from, game, found);
    // Example: at left = -20 an answer keeps the loop going, while at left = -60 it stops whatever
    // arrives.
    if ((n <= 0 && left <= 0) || left < -50) break;
  }
  return found;
}

// Connect only starts the connection; the join frame goes out from Handle once the connection
// event comes. local_id_ is 0 after Reset, so the join asks for a new id. On any failure Reset
// closes the endpoint again.
bool CSessionLink::Join(const CSessionInfo& session, const CGuid& game, const std::string& player) {
  Reset();
  if (!Open(0)) return false;
  game_ = game;
  instance_ = session.instance;
  session_name_ = session.name;
  local_name_ = player;
  host_peer_ = endpoint_->Connect(session.address);
  if (host_peer_ == 0 || !WaitFor(kJoinWaitMs, &CSessionLink::Welcomed)) {
    Reset();
    return false;
  }
  return true;
}

// Services before each check, so a condition met by the first Service call returns without
// sleeping. It gives up early when refused, when the endpoint is gone or when a client has lost
// its host connection.
bool CSessionLink::WaitFor(int wait_ms, bool (CSessionLink::*done)() const) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    Service();
    if ((this->*done)()) return true;
    if (refused_ || !endpoint_ || (!is_host_ && host_peer_ == 0) || Clock::now() >= deadline)
      return false;
    if (wait_turn) wait_turn();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void CSessionLink::Leave() {
  if (!endpoint_) return;
  // With leaving_ set, received frames are ignored and departures no longer touch the player list
  // while the disconnects finish.
  leaving_ = true;
  for (uint32_t peer : connected_)
    endpoint_->Disconnect(peer);
  // Returns when every connection has reported gone or after 500 ms; Reset follows either way.
  WaitFor(500, &CSessionLink::Disconnected);
  Reset();
}

void CSessionLink::Service() {
  if (!endpoint_) return;
  CNetEvent event;
  for (size_t n = 0; n < kMaxEventsPerService && endpoint_ && endpoint_->Poll(event); ++n)
    Handle(event);
  // Runs after the poll, so joins that arrived in this call stop the connection's timer first.
  DropUnjoined();
  // When a new host's rejoin window ends, old players that did not come back (still no peer) are
  // removed and the shorter roster is sent; zeroing the deadline makes this happen once.
  if (is_host_ && rejoin_deadline_ != Clock::time_point{} && Clock::now() >= rejoin_deadline_) {
    rejoin_deadline_ = {};
    std::erase_if(players_,
                  [this](const CSessionPlayer& p) { return p.id != local_id_ && p.peer == 0; });
    SendRoster();
  }
}

void CSessionLink::Handle(const CNetEvent& event) {
  switch (event.kind) {
    case ENetEventKind::kConnected:
      // connected_ is what Leave waits on; every connection except a client's own host connection
      // is also timed in arrivals_ until it joins.
      connected_.push_back(event.peer);
      if (event.peer != host_peer_ || is_host_) arrivals_.push_back({event.peer, Clock::now()});
      // The join carries the current id: 0 on a first join, and the old id when rejoining a
      // migrated host.
      if (!is_host_ && event.peer == host_peer_) {
        frame_.clear();
        PutU8(frame_, static_cast<uint8_t>(EFrame::kJoin));
        frame_.insert(frame_.end(), instance_.begin(), instance_.end());
        PutI32(frame_, local_id_);
        PutText(frame_, Cut(local_name_));
        endpoint_->Send(host_peer_, frame_, true);
      }
      break;
    case ENetEventKind::kDisconnected:
      PeerGone(event.peer);
      break;
    case ENetEventKind::kReceived:
      // A client takes frames only from its host. With migration on, a join sent to this client
      // before it knows it is the new host is kept, once per connection and bounded in count and
      // size, for BecomeHost to answer.
      if (leaving_) break;
      if (is_host_)
        HandleAtHost(event.peer, event.data);
      else if (event.peer == host_peer_)
        HandleAtClient(event.data);
      else if (migrate_ && !event.data.empty() && event.data[0] == uint8_t(EFrame::kJoin) &&
               event.data.size() <= kMaxJoinFrame && early_joins_.size() < kMaxEarlyJoins &&
               std::none_of(early_joins_.begin(), early_joins_.end(),
                            [&](const auto& join) { return join.first == event.peer; }))
        early_joins_.push_back({event.peer, {event.data.begin(), event.data.end()}});
      break;
  }
}

void CSessionLink::HandleAtHost(uint32_t peer, std::span<const uint8_t> frame) {
  CFrameReader in(frame);
  uint8_t kind = 0;
  if (!in.U8(kind)) return;
  if (kind == static_cast<uint8_t>(EFrame::kJoin)) {
    CGuid instance{};
    int32_t rejoin = 0;
    std::string name;
    // A connection that already holds a player is ignored.
    if (!ReadGuid(in, instance) || !in.I32(rejoin) || !in.Text(name, kMaxNameBytes) ||
        !in.AtEnd() || PlayerByPeer(peer))
      return;
    // Counted through ForEachPlayer, so old players who have not yet rejoined a new host do not
    // take up places.
    int32_t count = 0;
    ForEachPlayer([&count](const CSessionPlayer&) { ++count; });
    CSessionPlayer* p = nullptr;
    // A rejoin gets back only an entry of this instance that is not the host's own and has no
    // connection yet; any other rejoin id is refused rather than given a new id.
    if (instance == instance_ && rejoin != 0) {
      p = PlayerById(rejoin);
      if (p && (p->peer != 0 || p->id == local_id_)) p = nullptr;
    } else if (instance == instance_ && (max_players_ <= 0 || count < max_players_) &&
               next_id_ > 0 && next_id_ < INT32_MAX) {
      // Past the largest id the session takes nobody new rather than count on from a wrap.
      players_.push_back({next_id_++, std::move(name), {}, 0});
      p = &players_.back();
    }
    frame_.clear();
    // A refused connection hears why before it is dropped.
    if (!p) {
      PutU8(frame_, static_cast<uint8_t>(EFrame::kRefuse));
      endpoint_->Send(peer, frame_, true);
      endpoint_->Disconnect(peer);
      return;
    }
    p->peer = peer;
    p->address = endpoint_->PeerAddress(peer);
    // Joining stops the unjoined timer for this connection.
    std::erase_if(arrivals_, [peer](const CArrival& a) { return a.peer == peer; });
    PutU8(frame_, static_cast<uint8_t>(EFrame::kWelcome));
    PutI32(frame_, p->id);
    PutU8(frame_, migrate_ ? 1 : 0);
    endpoint_->Send(peer, frame_, true);
    // Every connected player, the new one included, gets the updated list.
    SendRoster();
    return;
  }
  if (kind != static_cast<uint8_t>(EFrame::kData)) return;
  const CSessionPlayer* from = PlayerByPeer(peer);
  uint8_t reliable = 0;
  int32_t claimed = 0, to = 0;
  // Data is taken only from a connection that has joined.
  if (!from || !in.U8(reliable) || !in.I32(claimed) || !in.I32(to)) return;
  // The sender is who the connection belongs to, whatever the frame claims. Nothing larger
  // than a payload can be goes further.
  const int32_t sender = from->id;
  const std::span<const uint8_t> payload = in.Rest();
  if (payload.size() > kMaxPayload) return;
  // A to of 0 reaches everyone: the host's inbox and every other connected player. A negative to
  // reaches nobody. Example: with players 1 (host), 2 and 3, a frame from 3 to 0 goes into the
  // inbox and to 2's connection, while one to 2 goes to 2 alone.
  if (to == 0 || to == local_id_) Deliver(sender, payload);
  for (const CSessionPlayer& p : players_)
    if (p.peer != 0 && p.id != sender && (to == 0 || to == p.id))
      SendData(p.peer, reliable != 0, sender, to, payload);
}

void CSessionLink::HandleAtClient(std::span<const uint8_t> frame) {
  CFrameReader in(frame);
  uint8_t kind = 0;
  if (!in.U8(kind)) return;
  switch (static_cast<EFrame>(kind)) {
    case EFrame::kWelcome: {
      int32_t id = 0;
      uint8_t migrate = 0;
      // Ids are positive: 0 stands for every player and a negative one for none.
      if (in.I32(id) && in.U8(migrate) && id > 0) {
        local_id_ = id;
        migrate_ = migrate != 0;
        host_ready_ = true;
      }
      break;
    }
    case EFrame::kRefuse:
      refused_ = true;
      break;
    case EFrame::kRoster: {
      int32_t next = 0, host = 0, count = 0;
      // The roster is checked in full before it replaces players_, so a malformed one leaves the
      // old list in place. On the client every entry keeps peer 0.
      if (!in.I32(next) || !in.I32(host) || !in.I32(count) || next <= 0 || host <= 0 || count < 0 ||
          static_cast<size_t>(count) > kMaxRosterEntries)
        return;
      std::vector<CSessionPlayer> list;
      for (int32_t i = 0; i < count; ++i) {
        CSessionPlayer p;
        uint8_t port_low = 0, port_high = 0;
        if (!in.I32(p.id) || p.id <= 0 || !in.U32(p.address.ip) || !in.U8(port_low) ||
            !in.U8(port_high) || !in.Text(p.name, kMaxNameBytes))
          return;
        // The port is sent low byte first; for example 0x39 then 0x30 gives 0x3039, which is
        // 12345.
        p.address.port = static_cast<uint16_t>(port_low | port_high << 8);
        list.push_back(std::move(p));
      }
      if (!in.AtEnd()) return;
      players_ = std::move(list);
      next_id_ = next;
      host_id_ = host;
      roster_seen_ = true;
      break;
    }
    case EFrame::kData: {
      uint8_t reliable = 0;
      int32_t from = 0, to = 0;
      // The host has already filtered by recipient, so the client delivers without checking to.
      if (in.U8(reliable) && in.I32(from) && in.I32(to)) Deliver(from, in.Rest());
      break;
    }
    default:
      break;
  }
}

void CSessionLink::PeerGone(uint32_t peer) {
  // The connection lists are updated even while leaving, so Disconnected can see connected_ become
  // empty.
  std::erase(connected_, peer);
  std::erase_if(early_joins_, [peer](const auto& join) { return join.first == peer; });
  std::erase_if(arrivals_, [peer](const CArrival& a) { return a.peer == peer; });
  if (leaving_) return;
  // On the host, the player on that connection is removed and, if one was, the others are told. A
  // client that loses its host clears host_peer_ so that Send and WaitFor stop using it; only a
  // player that had an id goes on to migration or ends the session.
  if (is_host_) {
    const size_t before = players_.size();
    std::erase_if(players_, [peer](const CSessionPlayer& p) { return p.peer == peer; });
    if (players_.size() != before) SendRoster();
  } else if (peer == host_peer_) {
    host_peer_ = 0;
    host_ready_ = false;
    if (local_id_ != 0) HostGone();
  }
}

void CSessionLink::DropUnjoined() {
  if (arrivals_.empty() || !endpoint_) return;
  // A join kept for when this player finds itself the new host is not given up on.
  const Clock::time_point now = Clock::now();
  // Example: with unjoined_ms 5000, a connection that came at t=0 and has not joined is
  // disconnected by the first Service at or after 5 s; PeerGone then clears it when the disconnect
  // event arrives.
  std::erase_if(arrivals_, [&](const CArrival& a) {
    if (now - a.at < std::chrono::milliseconds(unjoined_ms) ||
        std::any_of(early_joins_.begin(), early_joins_.end(),
                    [&](const auto& join) { return join.first == a.peer; }))
      return false;
    endpoint_->Disconnect(a.peer);
    return true;
  });
}

void CSessionLink::HostGone() {
  if (!migrate_) {
    // Without migration the session ends for the others: only the local player is left.
    players_ = {{local_id_, local_name_, {}, 0}};
    return;
  }
  // The old host, or a successor that never answered, is gone; the lowest id left takes over.
  std::erase_if(players_, [this](const CSessionPlayer& p) { return p.id == host_id_; });
  // Example: with players 1 (old host), 2 and 3, where 3 is local, 1 is removed and 2 is tried. If
  // connecting to 2 fails, 2 is erased and 3 becomes host. If the connection to 2 starts but later
  // drops, PeerGone runs HostGone again, which removes 2 first.
  while (!players_.empty()) {
    const auto next = std::min_element(
        players_.begin(), players_.end(),
        [](const CSessionPlayer& a, const CSessionPlayer& b) { return a.id < b.id; });
    host_id_ = next->id;
    if (host_id_ == local_id_) {
      BecomeHost();
      return;
    }
    host_peer_ = endpoint_->Connect(next->address);
    if (host_peer_ != 0) return;
    players_.erase(next);
  }
}

void CSessionLink::BecomeHost() {
  is_host_ = true;
  // Every other player counts as absent until it rejoins within kRejoinWaitMs.
  for (CSessionPlayer& p : players_)
    p.peer = 0;
  rejoin_deadline_ = Clock::now() + std::chrono::milliseconds(kRejoinWaitMs);
  // In 64 bits: ids up to the largest come from the old host, and one more must not wrap.
  int64_t next = std::max<int64_t>(next_id_, int64_t{local_id_} + 1);
  for (const CSessionPlayer& p : players_)
    next = std::max<int64_t>(next, int64_t{p.id} + 1);
  next_id_ = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> joins;
  // early_joins_ is emptied first, so each kept join is answered once.
  joins.swap(early_joins_);
  for (const auto& [peer, frame] : joins)
    HandleAtHost(peer, frame);
}

void CSessionLink::SendRoster() {
  frame_.clear();
  PutU8(frame_, static_cast<uint8_t>(EFrame::kRoster));
  // The layout is next id, host id (this player's), count and then entries. The count is computed
  // in its own pass because it precedes the entries. Players not yet back are left out, and only
  // connected players receive it.
  PutI32(frame_, next_id_);
  PutI32(frame_, local_id_);
  int32_t count = 0;
  ForEachPlayer([&count](const CSessionPlayer&) { ++count; });
  PutI32(frame_, count);
  ForEachPlayer([this](const CSessionPlayer& p) {
    PutI32(frame_, p.id);
    PutU32(frame_, p.address.ip);
    PutU8(frame_, static_cast<uint8_t>(p.address.port));
    PutU8(frame_, static_cast<uint8_t>(p.address.port >> 8));
    PutText(frame_, Cut(p.name));
  });
  for (const CSessionPlayer& p : players_)
    if (p.peer != 0) endpoint_->Send(p.peer, frame_, true);
}

void CSessionLink::Deliver(int32_t sender, std::span<const uint8_t> payload) {
  // Nothing larger than a payload can be is taken; it is dropped here and what follows it
  // comes through as usual. A full inbox drops new arrivals too.
  if (payload.size() > kMaxPayload || inbox_.size() >= kInboxEntries ||
      inbox_bytes_.size() + payload.size() > kInboxBytes)
    return;
  // Payloads are stored back to back; for example, 10 bytes and then 4 bytes give entries at
  // (offset 0, size 10) and (10, 4).
  inbox_.push_back({sender, inbox_bytes_.size(), payload.size()});
  inbox_bytes_.insert(inbox_bytes_.end(), payload.begin(), payload.end());
}

bool CSessionLink::SendData(uint32_t peer, bool reliable, int32_t from, int32_t to,
                            std::span<const uint8_t> payload) {
  frame_.clear();
  // The layout is kind, reliable flag, from, to and payload, which is the order in which
  // HandleAtHost and HandleAtClient read it.
  PutU8(frame_, static_cast<uint8_t>(EFrame::kData));
  PutU8(frame_, reliable ? 1 : 0);
  PutI32(frame_, from);
  PutI32(frame_, to);
  frame_.insert(frame_.end(), payload.begin(), payload.end());
  return endpoint_->Send(peer, frame_, reliable);
}

bool CSessionLink::Send(int32_t to, std::span<const uint8_t> payload, bool reliable) {
  if (!endpoint_ || local_id_ == 0) return false;
  // A message to one's own id goes straight into the inbox without using the network.
  if (to == local_id_) {
    Deliver(local_id_, payload);
    return true;
  }
  if (is_host_) {
    // The host sends to each connected player directly and reports success even when nobody is
    // connected; its own inbox does not get a copy.
    if (to == 0) {
      for (const CSessionPlayer& p : players_)
        if (p.peer != 0) SendData(p.peer, reliable, local_id_, 0, payload);
      return true;
    }
    const CSessionPlayer* p = PlayerById(to);
    return p && p->peer != 0 && SendData(p->peer, reliable, local_id_, to, payload);
  }
  // A client sends everything through the host, and only after the welcome and only to 0 or a
  // player in its roster.
  if (!host_ready_ || host_peer_ == 0 || (to != 0 && !PlayerById(to))) return false;
  return SendData(host_peer_, reliable, local_id_, to, payload);
}

CSessionPlayer* CSessionLink::PlayerById(int32_t id) {
  for (CSessionPlayer& p : players_)
    if (p.id == id) return &p;
  return nullptr;
}
// Peer 0 never matches, so neither the host's own entry nor a player not yet back can be found by
// connection.
CSessionPlayer* CSessionLink::PlayerByPeer(uint32_t peer) {
  for (CSessionPlayer& p : players_)
    if (p.peer == peer && peer != 0) return &p;
  return nullptr;
}

}  // namespace zorvex
