// What the data structures' implementations share and their users need not see: the kind
// numbers and the reader and writer of the written forms, and the NaN test.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code/RValue.h"
#include "data_structures/DS_Common.h"
#include "runner/Support_Stream.h"

namespace zorvex {

// A real NaN (NaN priorities and list values take the exact, slow paths).
inline bool IsNaN(const RValue& v) {
  return !v.IsString() && std::isnan(v.real);
}

// ---------------------------------------------------------------------------------------------
// Written forms

constexpr int32_t kStackKind = 101;
constexpr int32_t kQueueKind = 201;
constexpr int32_t kListKind = 301;
constexpr int32_t kMapKind = 401;
constexpr int32_t kPriorityKind = 501;
constexpr int32_t kGridKind = 601;

// A stored value takes at least 16 bytes (kind, real part, string length): a count that the
// remaining bytes could not hold is refused before anything is allocated.
bool CountFits(const CStream& s, int64_t count, int64_t values_per_item = 1);

void ReadValues(CStream& s, int32_t n, std::vector<RValue>& out);

// Parses the hexadecimal string, checks the kind's number and hands the rest to body, which
// reads into temporaries and commits only when everything was read (returns false for
// contradicting counts). A read past the end is reported as corrupt.
template <class Body>
DSReadResult ReadForm(std::string_view hex, int32_t kind, Body body) {
  CStream s;
  if (!HexToStream(s, hex)) return DSReadResult::kNotHex;
  try {
    if (s.ReadInt() != kind) return DSReadResult::kWrongKind;
    return body(s) ? DSReadResult::kOk : DSReadResult::kCorrupt;
  } catch (const StreamReadError&) {
    return DSReadResult::kCorrupt;
  }
}

// The written form of a structure that is one list of values (stacks, lists): the count, then
// the values. `items` is replaced only when the whole form was read.
inline DSReadResult ReadItemsForm(std::string_view hex, int32_t kind, std::vector<RValue>& items) {
  return ReadForm(hex, kind, [&](CStream& s) {
    int32_t n = s.ReadInt();
    if (!CountFits(s, n)) return false;
    std::vector<RValue> read;
    ReadValues(s, n, read);
    items.swap(read);
    return true;
  });
}

std::string WriteForm(int32_t kind, const std::vector<int32_t>& header,
                      const std::vector<const std::vector<RValue>*>& arrays);

}  // namespace zorvex
