/*
 * Tests address parsing and formatting, then two live endpoints on the loopback address: one on a
 * fixed port, the other on a port the system picks. The second endpoint connects, sends small
 * messages and one large reliable message, and finally disconnects. Between these, a probe socket
 * sends a query that the first endpoint's answer callback replies to. PollUntil turns both
 * endpoints' Poll so their events arrive, and each later step relies on the state the earlier ones
 * left behind.
 */
#include "platform/Platform_Net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace zorvex {
namespace {

TEST(PlatformNet, AddressesReadAndWritten) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t ip;
  } cases[] = {
      {"127.0.0.1", true, 0x7f000001u},
      {"10.1.2.254", true, 0x0a0102feu},
      {"localhost", true, 0x7f000001u},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t ip = 0;
    EXPECT_EQ(ResolveIPv4(c.text, ip), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ip, c.ip) << c.text;
    }
  }
  // The reverse direction: 0x0a0102fe splits into the bytes 0a, 01, 02 and fe, which print as
  // 10.1.2.254.
  EXPECT_EQ(FormatIPv4(0x0a0102feu), "10.1.2.254");
  // Never a loopback address such as Debian's 127.0.1.1 for the host name.
  EXPECT_NE(LocalIPv4Address().rfind("127.", 0), 0u);
}

// Polls both endpoints until `done` or two seconds have passed.
template <typename F>
bool PollUntil(CNetEndpoint& a, CNetEndpoint& b, std::vector<CNetEvent>& at_a,
               std::vector<std::string>& data_a, CNetEvent& at_b, F done) {
  // The deadline turns a lost event into a failed assertion instead of a hung test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    CNetEvent e;
    // Every event at a is kept together with its payload as text, so data_a[i] belongs to at_a[i];
    // b keeps only its latest event.
    while (a.Poll(e)) {
      at_a.push_back(e);
      data_a.emplace_back(e.data.begin(), e.data.end());
    }
    while (b.Poll(e))
      at_b = e;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(PlatformNet, EndpointsConnectDeliverAnswerProbesAndPart) {
  CNetwork& net = SystemNetwork();
  auto a = net.Open(27170, 4, 1 << 17);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Port(), 27170);
  // A second Open on a port that a still holds returns null; port 0 lets the system choose, and
  // Port() reports the port it chose.
  EXPECT_EQ(net.Open(27170, 4, 1 << 17), nullptr);  // the port is taken
  auto b = net.Open(0, 4, 1 << 17);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->Port(), 0);

  std::vector<CNetEvent> at_a;
  std::vector<std::string> data_a;
  CNetEvent at_b;
  // Connect gives a nonzero peer id at once, but the connection counts as made only once both
  // sides have reported kConnected through Poll.
  const uint32_t peer = b->Connect({kNetLoopback, 27170});
  ASSERT_NE(peer, 0u);
  ASSERT_TRUE(PollUntil(*a, *b, at_a, data_a, at_b,
                        [&] { return !at_a.empty() && at_b.kind == ENetEventKind::kConnected; }));
  EXPECT_EQ(at_a[0].kind, ENetEventKind::kConnected);
  EXPECT_EQ(a->PeerAddress(at_a[0].peer), (CNetAddress{kNetLoopback, b->Port()}));

  // Each send passes 3 bytes, so "three" arrives as "thr".
  for (const char* text : {"one", "two", "three"})
    EXPECT_TRUE(b->Send(peer, std::span(reinterpret_cast<const uint8_t*>(text), 3), true));
  const std::string big(100000, 'b');  // in fragments, whole at the far end
  EXPECT_TRUE(
      b->Send(peer, std::span(reinterpret_cast<const uint8_t*>(big.data()), big.size()), true));
  EXPECT_FALSE(b->Send(peer + 1, std::span<const uint8_t>(), true));  // no such connection
  // Five entries at a: the connect event and then the four messages, which is why the payloads
  // start at index 1.
  ASSERT_TRUE(PollUntil(*a, *b, at_a, data_a, at_b, [&] { return at_a.size() == 5; }));
  EXPECT_EQ(data_a[1], "one");
  EXPECT_EQ(data_a[2], "two");
  EXPECT_EQ(data_a[3], "thr");
  EXPECT_EQ(data_a[4], big);

  // A probe is answered by the endpoint's own socket; what the answer refuses goes on to ENet.
  a->SetAnswer([](std::span<const uint8_t> q, std::vector<uint8_t>& reply) {
    // The callback refuses queries that do not start with 'Z'; otherwise the reply is 'A' followed
    // by the query, so {'Z','q'} becomes "AZq", 3 bytes.
    if (q.empty() || q[0] != 'Z') return false;
    reply.push_back('A');
    reply.insert(reply.end(), q.begin(), q.end());
    return true;
  });
  auto probe = net.Probe();
  ASSERT_NE(probe, nullptr);
  const uint8_t query[] = {'Z', 'q'};
  ASSERT_TRUE(probe->Send({kNetLoopback, 27170}, query));
  uint8_t buffer[16];
  CNetAddress from;
  int n = -1;
  // Polling a on every round lets its socket see the probe and answer it; the loop stops at the
  // first nonnegative count or after 200 tries.
  for (int i = 0; i < 200 && n < 0; ++i) {
    CNetEvent e;
    while (a->Poll(e)) {
    }
    n = probe->Receive(buffer, from, 5);
  }
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "AZq");
  EXPECT_EQ(from, (CNetAddress{kNetLoopback, 27170}));

  // After Disconnect, the latest event at a must be kDisconnected.
  b->Disconnect(peer);
  ASSERT_TRUE(PollUntil(*a, *b, at_a, data_a, at_b,
                        [&] { return at_a.back().kind == ENetEventKind::kDisconnected; }));
}

}  // namespace
}  // namespace zorvex
