// The bytes multiplayer puts on the network: the payload of every message and shared-data
// update (the exact layout every peer of a game shares), and the frames of the runners' own
// session protocol that carry payloads, joins and player lists between host and clients.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"

namespace zorvex {

// One message or shared-data update. For a message being sent, player is its destination
// (0: all players); for one received, its sender.
struct CMess {
  int32_t player = 0;
  uint8_t kind = 1;  // 1 a message, 0 a shared-data update
  int32_t id = 0;    // the message id, or the shared-data index
  RValue value;
};
inline constexpr uint8_t kMessMessage = 1, kMessData = 0;

// A string value is sent cut to this many bytes. The largest payload is therefore 32010 bytes,
// a little more than a 32000-byte receive buffer holds: such payloads are taken whole (so a cut
// string arrives as its first 32000 bytes), and nothing larger is taken at all.
inline constexpr size_t kMaxStringBytes = 32000;
inline constexpr size_t kMaxPayload = 10 + kMaxStringBytes;

// The payload: kind (1 byte), id (int32), value kind (1 byte: 1 string, 0 real), then the
// string's length (int32) and bytes, or the real (8 bytes, IEEE 754); little-endian, packed.
// Appends to out.
void EncodeMess(const CMess& mess, std::vector<uint8_t>& out);
// False for anything else: a kind or value kind other than 0 and 1, a length outside 0 to
// 32000, bytes missing or left over. mess.player is left alone.
bool DecodeMess(std::span<const uint8_t> bytes, CMess& mess);

// Little-endian pieces for the frames.
void PutU8(std::vector<uint8_t>& out, uint8_t v);
void PutI32(std::vector<uint8_t>& out, int32_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutText(std::vector<uint8_t>& out, std::string_view text);  // int32 length and bytes

// Reads the pieces in order; once a read runs past the end every later read fails too.
class CFrameReader {
 public:
  explicit CFrameReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U8(uint8_t& v);
  bool I32(int32_t& v);
  bool U32(uint32_t& v);
  bool Bytes(size_t n, std::span<const uint8_t>& v);
  bool Text(std::string& v, size_t max);
  std::span<const uint8_t> Rest() const { return bytes_.subspan(at_); }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The session protocol's frames; the first byte says which.
enum class EFrame : uint8_t {
  kJoin = 'J',     // client to host: instance GUID (16), the id it had (0: new), its name
  kWelcome = 'W',  // host to client: its player id, the host-migration flag
  kRefuse = 'N',   // host to client: no place (session full, another session)
  kRoster = 'R',   // host to clients: next id, host id, then per player id, ip, port, name
  kData = 'D',     // either way: reliable flag, sender, destination, payload
};
inline constexpr size_t kDataHeader = 10;  // frame kind, reliable, sender, destination

// Session and player names are cut to this in probes' answers and in player lists.
inline constexpr size_t kMaxNameBytes = 1000;
// A host takes this many players besides its own.
inline constexpr size_t kMaxRemotePlayers = 64;
// The largest frame of each kind a runner sends; a data frame is its header and a payload. The
// largest of all bounds every datagram an endpoint takes; a larger data frame is relayed to
// nobody and a larger join frame kept for nobody.
inline constexpr size_t kMaxDataFrame = kDataHeader + kMaxPayload;       // 32,020
inline constexpr size_t kMaxJoinFrame = 1 + 16 + 4 + 4 + kMaxNameBytes;  // 1,025
inline constexpr size_t kMaxRosterEntries = kMaxRemotePlayers + 1;
inline constexpr size_t kMaxRosterFrame = 13 + kMaxRosterEntries * (14 + kMaxNameBytes);  // 65,923
inline constexpr size_t kMaxFrame =
    kMaxRosterFrame > kMaxDataFrame ? kMaxRosterFrame : kMaxDataFrame;

// A probe looking for sessions, and the answer of a host: magic, the game's GUID (16), then
// for an answer the session's instance GUID (16), player count, maximum, and its name. A probe
// is padded with zeros to the size of the largest answer, and a host answers no probe smaller
// than its answer: the address of a probe can be forged, and the answer must not make more of
// it than the sender spent.
inline constexpr uint8_t kProbeMagic[4] = {'Z', 'V', 'M', 'Q'};
inline constexpr uint8_t kAnswerMagic[4] = {'Z', 'V', 'M', 'A'};
inline constexpr size_t kProbeBytes = 4 + 16 + 16 + 4 + 4 + 4 + kMaxNameBytes;  // 1,048

}  // namespace zorvex
