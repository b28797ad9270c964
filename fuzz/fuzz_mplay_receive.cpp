// Multiplayer's receive path: whatever a peer sends (session answers, frames to a host, frames
// from a host) is refused or taken without a crash, and the queue, the shared data and the
// player list stay within their bounds. The input is split into frames by a 2-byte length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/unit/multiplayer/FakeNetwork.h"
#include "multiplayer/DPlay_Main.h"

namespace {

using namespace zorvex;

const CGuid kGame = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};

std::vector<std::vector<uint8_t>> Frames(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> frames;
  while (size >= 2) {
    size_t n = static_cast<size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (n > size) n = size;
    frames.emplace_back(data, data + n);
    data += n;
    size -= n;
  }
  return frames;
}

void CheckBounds(CMultiplayer& m) {
  if (m.queue().size() > CMessageQueue::kCapacity) std::abort();
  if (m.shared().size() > CSharedData::kMaxIndex + 1) std::abort();
  if (m.link().InboxSize() > CSessionLink::kInboxEntries) std::abort();
  if (m.shared().bytes() > CSharedData::kMaxBytes) std::abort();
  if (m.link().KeptBytes() >
      CSessionLink::kInboxBytes + CSessionLink::kMaxEarlyJoins * kMaxJoinFrame)
    std::abort();
}

void Exercise(CMultiplayer& m) {
  m.Pull();
  CheckBounds(m);
  for (int32_t i = 0, n = m.FindPlayers(); i < n; ++i)
    if (m.PlayerName(i).size() > kMaxNameBytes) std::abort();
  while (m.ReceiveMessage(0))
    m.MessageName();
  m.ReadData(0);
  CheckBounds(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto frames = Frames(data, size);
  testing::CFakeNetwork net;

  // A host takes frames from a peer that joined properly and from one that did not.
  {
    CMultiplayer host(net);
    if (!host.InitTcpip("127.0.0.1:5000") || !host.CreateSession(kGame, "s", 0, "h")) std::abort();
    auto stranger = net.Open(0, 4, kMaxFrame);
    auto player = net.Open(0, 4, kMaxFrame);
    const uint32_t s = stranger->Connect({kNetLoopback, 5000});
    const uint32_t p = player->Connect({kNetLoopback, 5000});
    std::vector<uint8_t> join = {'J'};
    host.Service();
    // The instance GUID is only known from the session's answer: any joiner asks first.
    std::vector<CSessionInfo> found = host.link().Find({kNetLoopback, 5000}, kGame, 0);
    if (found.size() != 1) std::abort();
    join.insert(join.end(), found[0].instance.begin(), found[0].instance.end());
    PutI32(join, 0);
    PutText(join, "p");
    player->Send(p, join, true);
    for (const auto& f : frames) {
      stranger->Send(s, f, true);
      player->Send(p, f, false);
    }
    Exercise(host);
  }

  // A client takes whatever a host answers and sends.
  {
    auto rogue = net.Open(5001, 4, kMaxFrame);
    rogue->SetAnswer([&](std::span<const uint8_t>, std::vector<uint8_t>& reply) {
      reply.insert(reply.end(), kAnswerMagic, kAnswerMagic + 4);
      reply.insert(reply.end(), kGame.begin(), kGame.end());
      reply.insert(reply.end(), 16, 0);
      PutI32(reply, 1);
      PutI32(reply, 0);
      PutText(reply, "rogue");
      return true;
    });
    // The rogue welcomes whoever joins, then sends the input.
    net.idle = [&] {
      CNetEvent e;
      while (rogue->Poll(e)) {
        if (e.kind != ENetEventKind::kReceived || e.data.empty() || e.data[0] != 'J') continue;
        std::vector<uint8_t> welcome = {'W'};
        PutI32(welcome, 2);
        PutU8(welcome, 1);
        rogue->Send(e.peer, welcome, true);
        std::vector<uint8_t> roster = {'R'};
        for (int32_t v : {3, 1, 2})
          PutI32(roster, v);
        for (int32_t id : {1, 2}) {
          PutI32(roster, id);
          PutU32(roster, kNetLoopback);
          PutU8(roster, 0);
          PutU8(roster, 0);
          PutText(roster, "x");
        }
        rogue->Send(e.peer, roster, true);
        for (const auto& f : frames)
          rogue->Send(e.peer, f, true);
      }
    };
    CMultiplayer client(net);
    client.find_wait_ms = 0;
    if (!client.InitTcpip("127.0.0.1:5001")) std::abort();
    if (client.FindSessions(kGame) == 1 && client.JoinSession(0, kGame, "c")) Exercise(client);
    net.idle = nullptr;
  }

  // And the payload alone.
  CMess mess;
  DecodeMess({data, size}, mess);
  return 0;
}
