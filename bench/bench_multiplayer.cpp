// Multiplayer on loopback through its own calls in a tight loop: guaranteed messages of 100
// bytes from a client to the host (messages per second one way), and a message there and back
// (the round trip). Two endpoints in one process, each serviced in turn as every call does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

#include "multiplayer/DPlay_Main.h"

namespace zorvex {
namespace {

const CGuid kGame = {0x42, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// A 90-byte string makes a 100-byte payload.
const RValue kValue(std::string(90, 'm'));

struct CPair {
  CMultiplayer host, client;
  bool ready = false;
  CPair() {
    if (!host.InitTcpip("127.0.0.1:27190") || !client.InitTcpip("127.0.0.1:27190") ||
        !host.CreateSession(kGame, "bench", 0, "host"))
      return;
    // The host answers the join from a thread of its own, as another process would.
    std::atomic<bool> joined{false};
    std::thread serve([&] {
      while (!joined) {
        host.Service();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    client.find_wait_ms = 200;
    ready = client.FindSessions(kGame) == 1 && client.JoinSession(0, kGame, "client");
    joined = true;
    serve.join();
    ready = ready && client.FindPlayers() == 2;
  }
  ~CPair() {
    client.End();
    host.End();
  }
};

void BM_GuaranteedOneWay(benchmark::State& state) {
  CPair pair;
  if (!pair.ready) return state.SkipWithError("no session on loopback");
  const int batch = static_cast<int>(state.range(0));
  const int32_t host_id = pair.client.PlayerId(1);
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i)
      if (!pair.client.SendMessage(host_id, i, kValue, true)) return state.SkipWithError("send");
    for (int got = 0; got < batch;) {
      pair.client.Service();
      while (pair.host.ReceiveMessage(0))
        ++got;
    }
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_GuaranteedOneWay)->Arg(100)->Arg(1000)->UseRealTime();

void BM_GuaranteedRoundTrip(benchmark::State& state) {
  CPair pair;
  if (!pair.ready) return state.SkipWithError("no session on loopback");
  const int32_t host_id = pair.client.PlayerId(1), client_id = pair.client.PlayerId(0);
  for (auto _ : state) {
    pair.client.SendMessage(host_id, 1, kValue, true);
    while (!pair.host.ReceiveMessage(client_id))
      pair.client.Service();
    pair.host.SendMessage(client_id, 2, kValue, true);
    while (!pair.client.ReceiveMessage(host_id))
      pair.host.Service();
  }
}
BENCHMARK(BM_GuaranteedRoundTrip)->UseRealTime();

}  // namespace
}  // namespace zorvex
