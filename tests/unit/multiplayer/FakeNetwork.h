// An in-memory network for multiplayer's tests: endpoints found by port, every datagram handed
// over in order at the receiver's next poll, plain ones dropped on request, and counters that
// show whether anything touched the network at all.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Platform_Net.h"

namespace zorvex::testing {

class CFakeNetwork;

// Peer handles come from a per-endpoint counter that starts at 1. links_ maps each of our handles
// to the far port and to the handle the far end uses for us, so either side can find its partner's
// queue.
class CFakeEndpoint final : public CNetEndpoint {
 public:
  CFakeEndpoint(CFakeNetwork& net, uint16_t port) : net_(net), port_(port) {}
  ~CFakeEndpoint() override;
  uint16_t Port() const override { return port_; }
  uint32_t Connect(const CNetAddress& to) override;
  bool Send(uint32_t peer, std::span<const uint8_t> data, bool reliable) override;
  void Disconnect(uint32_t peer) override;
  // An unknown handle gives a default address. A linked one gives loopback with the far end's
  // port.
  CNetAddress PeerAddress(uint32_t peer) const override {
    auto p = links_.find(peer);
    return p == links_.end() ? CNetAddress{} : CNetAddress{kNetLoopback, p->second.port};
  }
  bool Poll(CNetEvent& event) override;
  void Flush() override {}
  void SetAnswer(NetAnswer answer) override { answer_ = std::move(answer); }

  struct CQueued {
    ENetEventKind kind;
    uint32_t peer;
    std::vector<uint8_t> data;
  };
  struct CLink {
    uint16_t port;      // the other end's port
    uint32_t far_peer;  // our handle at the other end
  };
  // The bytes are copied into the queue, so the sender's buffer may change right after Send.
  void Push(ENetEventKind kind, uint32_t peer, std::span<const uint8_t> data = {}) {
    events_.push_back({kind, peer, {data.begin(), data.end()}});
  }

  CFakeNetwork& net_;
  uint16_t port_;
  uint32_t next_peer_ = 1;
  std::map<uint32_t, CLink> links_;
  std::deque<CQueued> events_;
  // Holds the event last handed out by Poll after it leaves the queue.
  CQueued current_;
  NetAnswer answer_;
};

class CFakeProbe final : public CNetProbe {
 public:
  explicit CFakeProbe(CFakeNetwork& net) : net_(net) {}
  bool Send(const CNetAddress& to, std::span<const uint8_t> data) override;
  // The third argument is ignored and nothing waits: an empty queue gives -1 at once. A reply
  // longer than the buffer is cut to the buffer's size, and the rest is lost with the popped
  // entry.
  int Receive(std::span<uint8_t> buffer, CNetAddress& from, int) override {
    if (replies_.empty()) return -1;
    auto& [port, bytes] = replies_.front();
    const size_t n = std::min(buffer.size(), bytes.size());
    std::copy_n(bytes.begin(), n, buffer.begin());
    from = {kNetLoopback, port};
    replies_.pop_front();
    return static_cast<int>(n);
  }
  CFakeNetwork& net_;
  std::deque<std::pair<uint16_t, std::vector<uint8_t>>> replies_;
};

class CFakeNetwork final : public CNetwork {
 public:
  // Port 0 takes the next number from a counter starting at 40000, so two such calls give 40000
  // and 40001. A port already registered gives nullptr, but opened is still counted and the
  // counter still advances.
  std::unique_ptr<CNetEndpoint> Open(uint16_t port, size_t, size_t) override {
    ++opened;
    if (port == 0) port = next_port_++;
    if (endpoints.count(port)) return nullptr;
    auto e = std::make_unique<CFakeEndpoint>(*this, port);
    endpoints[port] = e.get();
    return e;
  }
  std::unique_ptr<CNetProbe> Probe() override {
    ++probes;
    return std::make_unique<CFakeProbe>(*this);
  }
  CFakeEndpoint* At(uint16_t port) {
    auto e = endpoints.find(port);
    return e == endpoints.end() ? nullptr : e->second;
  }

  std::map<uint16_t, CFakeEndpoint*> endpoints;
  // sends counts endpoint sends to known peers, including dropped ones, and every probe send.
  int opened = 0, probes = 0, sends = 0;
  // Unreliable sends are still counted and reported as sent, but they are never queued at the far
  // end.
  bool drop_plain = false;
  // Runs when an endpoint finds nothing to hand out: the other machines of a test, which
  // share this thread, take their turn (never nested).
  std::function<void()> idle;
  bool in_idle = false;

 private:
  uint16_t next_port_ = 40000;
};

// The endpoint unregisters last, so while the loop runs, At still finds every far end.
inline CFakeEndpoint::~CFakeEndpoint() {
  // The far ends notice, as a time-out would tell them.
  for (auto& [peer, link] : links_)
    if (CFakeEndpoint* far = net_.At(link.port)) {
      far->links_.erase(link.far_peer);
      far->Push(ENetEventKind::kDisconnected, link.far_peer);
    }
  net_.endpoints.erase(port_);
}

// A handle is spent even when nobody answers: a non-loopback address or an unopened port queues
// kDisconnected for it. On success both queues get kConnected. Each side's handle comes from its
// own counter, so two fresh endpoints both see handle 1.
inline uint32_t CFakeEndpoint::Connect(const CNetAddress& to) {
  const uint32_t mine = next_peer_++;
  CFakeEndpoint* far = net_.At(to.port);
  if (!far || to.ip != kNetLoopback) {
    Push(ENetEventKind::kDisconnected, mine);  // nobody answers
    return mine;
  }
  const uint32_t theirs = far->next_peer_++;
  links_[mine] = {far->port_, theirs};
  far->links_[theirs] = {port_, mine};
  Push(ENetEventKind::kConnected, mine);
  far->Push(ENetEventKind::kConnected, theirs);
  return mine;
}

// Only an unknown peer gives false. A far end that has since gone swallows the data silently.
inline bool CFakeEndpoint::Send(uint32_t peer, std::span<const uint8_t> data, bool reliable) {
  auto link = links_.find(peer);
  if (link == links_.end()) return false;
  ++net_.sends;
  if (!reliable && net_.drop_plain) return true;
  if (CFakeEndpoint* far = net_.At(link->second.port))
    far->Push(ENetEventKind::kReceived, link->second.far_peer, data);
  return true;
}

// Both ends queue kDisconnected, the caller's own queue included.
inline void CFakeEndpoint::Disconnect(uint32_t peer) {
  auto link = links_.find(peer);
  if (link == links_.end()) return;
  if (CFakeEndpoint* far = net_.At(link->second.port)) {
    far->links_.erase(link->second.far_peer);
    far->Push(ENetEventKind::kDisconnected, link->second.far_peer);
  }
  links_.erase(link);
  Push(ENetEventKind::kDisconnected, peer);
}

inline bool CFakeEndpoint::Poll(CNetEvent& event) {
  // in_idle stops a Poll made from inside idle from running idle again. Events pushed during idle
  // are returned by this same call.
  if (events_.empty() && net_.idle && !net_.in_idle) {
    net_.in_idle = true;
    net_.idle();
    net_.in_idle = false;
  }
  if (events_.empty()) return false;
  current_ = std::move(events_.front());
  events_.pop_front();
  event.kind = current_.kind;
  event.peer = current_.peer;
  event.data = current_.data;
  return true;
}

// Every endpoint on the target port whose answer returns true queues a reply; the ip must be
// broadcast or loopback. The result is always true.
inline bool CFakeProbe::Send(const CNetAddress& to, std::span<const uint8_t> data) {
  ++net_.sends;
  for (auto& [port, e] : net_.endpoints) {
    if (to.port != port || (to.ip != kNetBroadcast && to.ip != kNetLoopback)) continue;
    std::vector<uint8_t> reply;
    if (e->answer_ && e->answer_(data, reply)) replies_.push_back({port, std::move(reply)});
  }
  return true;
}

}  // namespace zorvex::testing
