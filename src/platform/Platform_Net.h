// The network beneath multiplayer: endpoints that exchange datagrams with peers, reliably or
// not (ENet over UDP), one-shot probes that look for sessions, host-name lookup and the
// machine's own address. Everything is polled on the game thread; nothing runs by itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zorvex {

struct CNetAddress {
  uint32_t ip = 0;  // IPv4 in host order: 127.0.0.1 is 0x7f000001
  uint16_t port = 0;
  bool operator==(const CNetAddress&) const = default;
};
inline constexpr uint32_t kNetBroadcast = 0xffffffffu;
inline constexpr uint32_t kNetLoopback = 0x7f000001u;

// The bounds of an endpoint on connections that are being made (see CNetwork::Open).
inline constexpr size_t kHalfOpenSlots = 16;
inline constexpr size_t kHalfOpenPerAddress = 4;
inline constexpr size_t kPeersPerAddress = 16;

// Dotted decimal.
std::string FormatIPv4(uint32_t ip);
// A dotted address or a host name looked up; false for the empty text or a name that does not
// resolve to an IPv4 address.
bool ResolveIPv4(const std::string& host, uint32_t& ip);
// The first IPv4 address of an interface that is up and not a loopback one, in dotted decimal;
// empty when the machine has none.
std::string LocalIPv4Address();

enum class ENetEventKind : uint8_t { kConnected, kDisconnected, kReceived };
struct CNetEvent {
  ENetEventKind kind = ENetEventKind::kReceived;
  uint32_t peer = 0;              // the peer's handle, never 0
  std::span<const uint8_t> data;  // kReceived: the datagram, valid until the next Poll
};

// Fills the reply to a datagram that is no part of the endpoints' own protocol (a probe);
// false: no reply.
using NetAnswer = std::function<bool(std::span<const uint8_t> query, std::vector<uint8_t>& reply)>;

class CNetEndpoint {
 public:
  virtual ~CNetEndpoint() = default;  // drops every peer at once
  virtual uint16_t Port() const = 0;
  // Starts a connection; the handle of the new peer (kConnected follows when it answers,
  // kDisconnected when it never does, within seconds), or 0 when none is free.
  virtual uint32_t Connect(const CNetAddress& to) = 0;
  virtual bool Send(uint32_t peer, std::span<const uint8_t> data, bool reliable) = 0;
  // Ends a connection politely after what is queued for it; kDisconnected follows.
  virtual void Disconnect(uint32_t peer) = 0;
  virtual CNetAddress PeerAddress(uint32_t peer) const = 0;
  // Does the transport's work (acknowledgements, resends, time-outs) and hands out the next
  // event; false when there is none now. Never waits.
  virtual bool Poll(CNetEvent& event) = 0;
  // Sends what is queued now.
  virtual void Flush() = 0;
  virtual void SetAnswer(NetAnswer answer) = 0;
};

class CNetProbe {
 public:
  virtual ~CNetProbe() = default;
  // One datagram; to.ip kNetBroadcast sends it to the local network.
  virtual bool Send(const CNetAddress& to, std::span<const uint8_t> data) = 0;
  // Waits up to wait_ms for a datagram; its size (cut to the buffer), or -1 when none came.
  virtual int Receive(std::span<uint8_t> buffer, CNetAddress& from, int wait_ms) = 0;
};

class CNetwork {
 public:
  virtual ~CNetwork() = default;
  // An endpoint on the port (0: any free one) for up to `peers` connections, taking datagrams
  // of up to `max_datagram` bytes (larger ones are dropped before they are gathered); null when
  // the port is taken. Besides those, at most kHalfOpenSlots connection requests are being
  // answered at once, at most kHalfOpenPerAddress of them from one address, each dropped when
  // it is not completed within about two seconds; further requests are ignored until one is
  // (a real peer sends its request again). At most kPeersPerAddress connections come from one
  // address.
  virtual std::unique_ptr<CNetEndpoint> Open(uint16_t port, size_t peers, size_t max_datagram) = 0;
  virtual std::unique_ptr<CNetProbe> Probe() = 0;
};

// The machine's network, made ready at first use.
CNetwork& SystemNetwork();

}  // namespace zorvex
