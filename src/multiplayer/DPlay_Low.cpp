/*
 * Encodes and decodes the little-endian message payload and reads frame pieces from a byte span.
 * EncodeMess appends fields to the caller's buffer through the Put helpers. DecodeMess reads the
 * same fields back in the same order through a CFrameReader. The reader's ok_ flag, once cleared
 * by a short read, makes every later read fail, and a payload is accepted only when every byte has
 * been consumed.
 */
#include "multiplayer/DPlay_Low.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zorvex {

void PutU8(std::vector<uint8_t>& out, uint8_t v) {
  out.push_back(v);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutI32(std::vector<uint8_t>& out, int32_t v) {
  PutU32(out, static_cast<uint32_t>(v));
}
void PutText(std::vector<uint8_t>& out, std::string_view text) {
  PutI32(out, static_cast<int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void EncodeMess(const CMess& mess, std::vector<uint8_t>& out) {
  PutU8(out, mess.kind);
  PutI32(out, mess.id);
  if (mess.value.IsString()) {
    // Cutting the string to kMaxStringBytes keeps its written length within what DecodeMess
    // accepts, so every encoded string decodes again.
    const size_t n = std::min(mess.value.str.size(), kMaxStringBytes);
    PutU8(out, 1);
    PutText(out, std::string_view(mess.value.str).substr(0, n));
  } else {
    PutU8(out, 0);
    // The real's bit pattern goes out low word first, then high word, the order DecodeMess
    // rebuilds it in.
    const uint64_t bits = std::bit_cast<uint64_t>(mess.value.real);
    PutU32(out, static_cast<uint32_t>(bits));
    PutU32(out, static_cast<uint32_t>(bits >> 32));
  }
}

bool DecodeMess(std::span<const uint8_t> bytes, CMess& mess) {
  CFrameReader in(bytes);
  uint8_t kind = 0, value_kind = 0;
  int32_t id = 0;
  if (!in.U8(kind) || !in.I32(id) || !in.U8(value_kind) || kind > 1 || value_kind > 1) return false;
  // Every read and the AtEnd check happen before mess is assigned, so a false return leaves mess
  // as it was.
  if (value_kind == 1) {
    std::string text;
    if (!in.Text(text, kMaxStringBytes) || !in.AtEnd()) return false;
    mess.value = RValue(std::move(text));
  } else {
    uint32_t low = 0, high = 0;
    if (!in.U32(low) || !in.U32(high) || !in.AtEnd()) return false;
    mess.value = RValue(std::bit_cast<double>(static_cast<uint64_t>(high) << 32 | low));
  }
  mess.kind = kind;
  mess.id = id;
  return true;
}

bool CFrameReader::Bytes(size_t n, std::span<const uint8_t>& v) {
  // Compared as remaining bytes rather than at_ + n, so a huge n cannot wrap around; a failure
  // also clears ok_.
  if (!ok_ || bytes_.size() - at_ < n) return ok_ = false;
  v = bytes_.subspan(at_, n);
  at_ += n;
  return true;
}
bool CFrameReader::U8(uint8_t& v) {
  std::span<const uint8_t> b;
  if (!Bytes(1, b)) return false;
  v = b[0];
  return true;
}
bool CFrameReader::U32(uint32_t& v) {
  std::span<const uint8_t> b;
  if (!Bytes(4, b)) return false;
  // Example: the bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
  v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return true;
}
bool CFrameReader::I32(int32_t& v) {
  uint32_t u = 0;
  if (!U32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}
bool CFrameReader::Text(std::string& v, size_t max) {
  int32_t n = 0;
  std::span<const uint8_t> b;
  // A negative or oversized length fails before any text bytes are read and clears ok_, so later
  // reads fail too.
  if (!I32(n) || n < 0 || static_cast<size_t>(n) > max) return ok_ = false;
  if (!Bytes(static_cast<size_t>(n), b)) return false;
  v.assign(reinterpret_cast<const char*>(b.data()), b.size());
  return true;
}

}  // namespace zorvex
