#include "platform/Platform_Net.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace zorvex {

namespace {

// Channel 0 carries reliable datagrams, channel 1 the plain ones, so a lost plain datagram
// never holds up a reliable one.
constexpr size_t kChannels = 2;
// A peer that stops answering is dropped after this long (milliseconds).
constexpr enet_uint32 kTimeoutMin = 1500, kTimeoutMax = 4000;
// A connection request that is not completed is dropped after this long: ENet's own 30 s let
// requests from a spoofed address, which never answer, hold every slot.
constexpr enet_uint32 kHalfOpenTimeoutMin = 1000, kHalfOpenTimeoutMax = 2000;
// Received data a peer may have waiting for us, in largest datagrams; beyond it ENet leaves
// the peer's reliable datagrams unacknowledged, so they come again later.
constexpr size_t kWaitingDatagrams = 16;

// A connection being made at our end on another's request.
bool HalfOpen(const ENetPeer& p) {
  return p.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
         p.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         p.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

// ENet's header names the peer a datagram is for; a connection request names none (the
// largest peer id). The id is the low 12 bits of the first 16, in network order.
bool IsConnectionRequest(std::span<const uint8_t> datagram) {
  return datagram.size() >= 2 &&
         ((datagram[0] << 8 | datagram[1]) & 0x0FFF) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}

ENetAddress ToEnet(const CNetAddress& a) {
  ENetAddress e;
  e.host = htonl(a.ip);
  e.port = a.port;
  return e;
}
CNetAddress FromEnet(const ENetAddress& e) {
  return {ntohl(e.host), e.port};
}

class CEnetEndpoint;
// ENet's intercept callback has no user pointer; Poll names the endpoint it services.
thread_local CEnetEndpoint* g_polling = nullptr;

class CEnetEndpoint final : public CNetEndpoint {
 public:
  CEnetEndpoint(ENetHost* host, size_t max_datagram) : host_(host) {
    host_->maximumPacketSize = max_datagram;
    host_->maximumWaitingData = kWaitingDatagrams * max_datagram;
    host_->duplicatePeers = kPeersPerAddress;
    host_->intercept = Intercept;
  }
  ~CEnetEndpoint() override {
    DropPacket();
    enet_host_destroy(host_);
  }
  uint16_t Port() const override {
    ENetAddress a{};
    if (enet_socket_get_address(host_->socket, &a) != 0) return 0;
    return a.port;
  }
  uint32_t Connect(const CNetAddress& to) override {
    const ENetAddress a = ToEnet(to);
    ENetPeer* p = enet_host_connect(host_, &a, kChannels, 0);
    if (!p) return 0;
    enet_peer_timeout(p, 0, kTimeoutMin, kTimeoutMax);
    return Handle(p);
  }
  bool Send(uint32_t peer, std::span<const uint8_t> data, bool reliable) override {
    ENetPeer* p = Peer(peer);
    if (!p || p->state != ENET_PEER_STATE_CONNECTED) return false;
    ENetPacket* packet =
        enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    if (enet_peer_send(p, reliable ? 0 : 1, packet) != 0) {
      enet_packet_destroy(packet);
      return false;
    }
    return true;
  }
  void Disconnect(uint32_t peer) override {
    if (ENetPeer* p = Peer(peer)) enet_peer_disconnect_later(p, 0);
  }
  CNetAddress PeerAddress(uint32_t peer) const override {
    const ENetPeer* p = Peer(peer);
    return p ? FromEnet(p->address) : CNetAddress{};
  }
  bool Poll(CNetEvent& event) override {
    DropPacket();
    ShortenHalfOpenTimeouts();
    g_polling = this;
    ENetEvent e;
    const int got = enet_host_service(host_, &e, 0);
    g_polling = nullptr;
    if (got <= 0) return false;
    event.peer = Handle(e.peer);
    event.data = {};
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        enet_peer_timeout(e.peer, 0, kTimeoutMin, kTimeoutMax);
        event.kind = ENetEventKind::kConnected;
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        event.kind = ENetEventKind::kDisconnected;
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        event.kind = ENetEventKind::kReceived;
        packet_ = e.packet;
        event.data = {packet_->data, packet_->dataLength};
        break;
      default:
        return false;
    }
    return true;
  }
  void Flush() override { enet_host_flush(host_); }
  void SetAnswer(NetAnswer answer) override { answer_ = std::move(answer); }

 private:
  static int Intercept(ENetHost* host, ENetEvent*) {
    CEnetEndpoint* self = g_polling;
    if (!self || self->host_ != host) return 0;
    const std::span<const uint8_t> datagram(host->receivedData, host->receivedDataLength);
    // A connection request beyond the bounds on those being made is dropped unseen.
    if (IsConnectionRequest(datagram))
      return self->RoomForRequest(host->receivedAddress.host) ? 0 : 1;
    // ENet's own datagrams begin with a peer id and flags; a probe begins with its magic,
    // which the answer checks. Anything it does not answer goes on to ENet.
    if (!self->answer_) return 0;
    self->reply_.clear();
    if (!self->answer_(datagram, self->reply_)) return 0;
    ENetBuffer buffer;
    buffer.data = self->reply_.data();
    buffer.dataLength = self->reply_.size();
    enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
    return 1;
  }
  bool RoomForRequest(enet_uint32 from) const {
    size_t all = 0, same = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
      const ENetPeer& p = host_->peers[i];
      if (!HalfOpen(p)) continue;
      ++all;
      if (p.address.host == from) ++same;
    }
    return all < kHalfOpenSlots && same < kHalfOpenPerAddress;
  }
  // A peer made by a request keeps the timeouts of the free slot it took, and ENet gives a
  // freed slot its defaults again: so free slots and those being connected get short ones.
  void ShortenHalfOpenTimeouts() {
    for (size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& p = host_->peers[i];
      if ((p.state == ENET_PEER_STATE_DISCONNECTED || HalfOpen(p)) &&
          p.timeoutMaximum != kHalfOpenTimeoutMax)
        enet_peer_timeout(&p, 0, kHalfOpenTimeoutMin, kHalfOpenTimeoutMax);
    }
  }
  uint32_t Handle(const ENetPeer* p) const { return static_cast<uint32_t>(p - host_->peers) + 1; }
  ENetPeer* Peer(uint32_t handle) const {
    return handle >= 1 && handle <= host_->peerCount ? &host_->peers[handle - 1] : nullptr;
  }
  void DropPacket() {
    if (packet_) enet_packet_destroy(packet_);
    packet_ = nullptr;
  }

  ENetHost* host_;
  ENetPacket* packet_ = nullptr;
  NetAnswer answer_;
  std::vector<uint8_t> reply_;
};

class CEnetProbe final : public CNetProbe {
 public:
  CEnetProbe() {
    socket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket_ != ENET_SOCKET_NULL) enet_socket_set_option(socket_, ENET_SOCKOPT_BROADCAST, 1);
  }
  ~CEnetProbe() override {
    if (socket_ != ENET_SOCKET_NULL) enet_socket_destroy(socket_);
  }
  bool Send(const CNetAddress& to, std::span<const uint8_t> data) override {
    if (socket_ == ENET_SOCKET_NULL) return false;
    const ENetAddress a = ToEnet(to);
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(data.data());
    buffer.dataLength = data.size();
    return enet_socket_send(socket_, &a, &buffer, 1) == static_cast<int>(data.size());
  }
  int Receive(std::span<uint8_t> data, CNetAddress& from, int wait_ms) override {
    if (socket_ == ENET_SOCKET_NULL) return -1;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    if (enet_socket_wait(socket_, &condition, static_cast<enet_uint32>(wait_ms)) != 0 ||
        !(condition & ENET_SOCKET_WAIT_RECEIVE))
      return -1;
    ENetAddress a{};
    ENetBuffer buffer;
    buffer.data = data.data();
    buffer.dataLength = data.size();
    const int n = enet_socket_receive(socket_, &a, &buffer, 1);
    if (n <= 0) return -1;
    from = FromEnet(a);
    return n;
  }

 private:
  ENetSocket socket_ = ENET_SOCKET_NULL;
};

class CEnetNetwork final : public CNetwork {
 public:
  CEnetNetwork() : ready_(enet_initialize() == 0) {}
  ~CEnetNetwork() override {
    if (ready_) enet_deinitialize();
  }
  std::unique_ptr<CNetEndpoint> Open(uint16_t port, size_t peers, size_t max_datagram) override {
    if (!ready_) return nullptr;
    ENetAddress a{};
    a.host = ENET_HOST_ANY;
    a.port = port;
    // The slots of requests being answered come on top, so they never take a peer's place.
    ENetHost* host = enet_host_create(&a, peers + kHalfOpenSlots, kChannels, 0, 0);
    if (!host) return nullptr;
    return std::make_unique<CEnetEndpoint>(host, max_datagram);
  }
  std::unique_ptr<CNetProbe> Probe() override {
    if (!ready_) return nullptr;
    return std::make_unique<CEnetProbe>();
  }

 private:
  bool ready_;
};

}  // namespace

std::string FormatIPv4(uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
         std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255);
}

bool ResolveIPv4(const std::string& host, uint32_t& ip) {
  if (host.empty()) return false;
  in_addr dotted{};
  if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    ip = ntohl(dotted.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

std::string LocalIPv4Address() {
  // Not the host name's lookup: Debian maps it to 127.0.1.1 in /etc/hosts.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string address;
  for (const ifaddrs* i = list; i && address.empty(); i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    const uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
    if ((ip >> 24) == 127) continue;
    address = FormatIPv4(ip);
  }
  freeifaddrs(list);
  return address;
}

CNetwork& SystemNetwork() {
  static CEnetNetwork network;
  return network;
}

}  // namespace zorvex
