/*
 * Helpers every structure shares: a tolerance-based comparison of reals and values, a byte-count
 * guard and value reader used when reading written forms, a writer that turns a kind, header ints
 * and value arrays into hexadecimal text, and the uniform draw used by shuffles.
 */
#include "data_structures/DS_Common.h"

#include <algorithm>
#include <cmath>

#include "code/Variable_Class.h"
#include "data_structures/DS_Internal.h"
#include "runner/Support_Stream.h"

namespace zorvex {

// ---------------------------------------------------------------------------------------------
// Comparison

int DS_CompareReals(double a, double b, double precision) {
  if (a == b) return 0;  // also equal infinities, whose difference is not a number
  double tolerance = precision;
  // With precision 0 the tolerance follows the smaller magnitude, so 1e6 and 1e6 + 1e-7 compare
  // equal (1e-7 <= 1e-6); near zero the floor 1e-12 applies.
  if (precision == 0.0) tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  if (std::fabs(a - b) <= tolerance) return 0;
  return a < b ? -1 : 1;
}

int DS_Compare(const RValue& a, const RValue& b, double precision) {
  if (!a.IsString()) return b.IsString() ? -1 : DS_CompareReals(a.real, b.real, precision);
  if (!b.IsString()) return 1;
  int c = a.str.compare(b.str);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------
// Written forms

bool CountFits(const CStream& s, int64_t count, int64_t values_per_item) {
  if (count < 0) return false;
  // Each value takes at least 16 bytes, so 100 remaining bytes allow 6 values, or 3 items of 2;
  // dividing keeps a huge count from overflowing.
  return count <= static_cast<int64_t>(s.Remaining() / 16) / values_per_item;
}

void ReadValues(CStream& s, int32_t n, std::vector<RValue>& out) {
  out.clear();
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    out.push_back(ReadValue(s));
}

std::string WriteForm(int32_t kind, const std::vector<int32_t>& header,
                      const std::vector<const std::vector<RValue>*>& arrays) {
  CStream s;
  s.WriteInt(kind);
  for (int32_t h : header)
    s.WriteInt(h);
  for (const auto* a : arrays)
    for (const RValue& v : *a)
      WriteValue(s, v);
  return StreamToHex(s);
}

// ---------------------------------------------------------------------------------------------
// Random source

uint32_t CDS_RandomSource::Draw(uint32_t n) {
  if (n == 0) return 0;
  uint32_t r;
  if (draw) {
    r = draw(context, n);
  } else {
    // The high 32 bits of n times the seed always fall below n: n = 10 and seed 2^31 give 5.
    fallback_seed = fallback_seed * 134775813u + 1u;
    r = static_cast<uint32_t>((static_cast<uint64_t>(n) * fallback_seed) >> 32);
  }
  // A hooked generator's result is folded into 0 .. n-1.
  return r < n ? r : r % n;
}

}  // namespace zorvex
