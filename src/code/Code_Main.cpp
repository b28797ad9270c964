/*
 * Turns source text into runnable code and runs it. The constructor stores the text scrambled,
 * Compile takes it through tokenising, resolving, parsing, checking and building, and Execute
 * hands the built program to RunCode. Every stage reports through RecordError, which keeps only
 * the first error since the flag was cleared and derives a line and column from the source text.
 * An expression that folds to one value becomes constant code, which Execute returns without
 * needing instances.
 */
#include "code/Code_Main.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "code/Code_Error.h"
#include "code/Code_Exec.h"
#include "code/Code_Language.h"
#include "code/Code_Phase1.h"
#include "code/Code_Phase2.h"
#include "code/Code_Phase3.h"
#include "code/Code_Phase4.h"

namespace zorvex {

namespace {

// Source texts are kept in memory through a fixed byte permutation (0 stays 0). Nothing
// outside the process depends on which one.
struct SourcePermutation {
  uint8_t forward[256];
  uint8_t inverse[256];
  constexpr SourcePermutation() : forward(), inverse() {
    // Starting from identity, each round swaps an adjacent pair with k in 1..254, so entries
    // 1..255 only trade places among themselves and entry 0 is never touched; the result is a
    // permutation, and inverse undoes it.
    for (int i = 0; i < 256; ++i)
      forward[i] = static_cast<uint8_t>(i);
    uint32_t seed = 0x2C9E4F1Bu;
    for (int n = 0; n < 10000; ++n) {
      seed = seed * 1103515245u + 12345u;
      int k = 1 + static_cast<int>((seed >> 16) % 254u);  // swap k and k+1 within 1..255
      uint8_t t = forward[k];
      forward[k] = forward[k + 1];
      forward[k + 1] = t;
    }
    for (int i = 0; i < 256; ++i)
      inverse[forward[i]] = static_cast<uint8_t>(i);
  }
};
// Being constexpr, the table is computed during compilation rather than at startup.
constexpr SourcePermutation kPermutation;

}  // namespace

CCode::CCode(std::string_view source, bool is_expression)
    : kind_(is_expression ? kCodeExpression : kCodeProgram), source_(source) {
  for (char& c : source_)
    c = static_cast<char>(kPermutation.forward[static_cast<uint8_t>(c)]);
}

CCode::~CCode() = default;

std::string CCode::SourceText() const {
  std::string s(source_);
  for (char& c : s)
    c = static_cast<char>(kPermutation.inverse[static_cast<uint8_t>(c)]);
  return s;
}

void RecordError(CLanguage& lang, const CCode& code, int32_t position, std::string_view message) {
  if (lang.error.recorded) return;
  lang.error.recorded = true;
  std::string s = code.SourceText();
  int64_t n = static_cast<int64_t>(s.size());
  int64_t p = position;
  if (p < 1) p = 1;
  if (p > n) p = n;
  // The carriage returns among the first p characters give the line; the column counts from
  // the last of them (a line feed is an ordinary character).
  int64_t line = 1, line_start = 0;
  for (int64_t i = 0; i < p; ++i) {
    if (s[static_cast<size_t>(i)] == '\r') {
      ++line;
      line_start = i + 1;
    }
  }
  int64_t column = p - line_start;
  std::string m;
  // Programs quote only the failing line, up to its next carriage return; expressions quote the
  // whole text.
  if (code.Kind() == kCodeProgram) {
    size_t end = s.find('\r', static_cast<size_t>(line_start));
    if (end == std::string::npos) end = s.size();
    m = "Error in code at line " + std::to_string(line) + ":\r   " +
        s.substr(static_cast<size_t>(line_start), end - static_cast<size_t>(line_start)) +
        "\r\rat position " + std::to_string(column) + ": ";
  } else {
    m = "Error in expression:" + s + "\r position " + std::to_string(column) + ": ";
  }
  m += message;
  lang.error.message = std::move(m);
  lang.error.line = static_cast<int32_t>(line);
  lang.error.column = static_cast<int32_t>(column);
  lang.error.text.assign(message);
}

bool CCode::Compile(CLanguage& lang) {
  if (compiled_) {
    // Code must be freed before it can be compiled again.
    RecordError(lang, *this, 0, "Internal Error: Recompiling compiled code.");
    return false;
  }
  std::string padded = SourceText();
  // Only the copy is padded; RecordError reads SourceText and clamps positions to its length, so a
  // position in the padding reports at the last character.
  padded += "   ";
  RTokenList1 tokens1;
  // Each stage starts with a cleared flag, so its own failure is recorded rather than blocked by
  // an earlier error.
  ClearError(lang);
  if (!Tokenise(lang, *this, padded, tokens1)) return false;
  RTokenList2 tokens2;
  ClearError(lang);
  if (!Resolve(lang, *this, tokens1, tokens2)) return false;
  // Each token list is emptied once the next stage has consumed it.
  tokens1 = {};
  RToken root;
  ClearError(lang);
  bool parsed = kind_ == kCodeProgram ? ParseProgram(lang, *this, tokens2, root)
                                      : ParseExpression(lang, *this, tokens2, root);
  if (!parsed) return false;
  tokens2 = {};
  if (!CheckAndFold(lang, *this, root)) return false;
  // The tree and program are still built for constant code, but Execute returns constant_ without
  // running them.
  if (kind_ == kCodeExpression && root.kind == tk::kValue) {
    constant_ = root.value;
    kind_ = kCodeConstant;
  }
  root_ = std::move(root);
  program_ = BuildProgram(lang, root_, kind_ != kCodeProgram);
  compiled_ = true;
  return true;
}

bool CCode::CompileWithin(CLanguage& lang, size_t max_length) {
  // The scrambling maps byte to byte, so source_ has the source's length.
  if (source_.size() <= max_length) return Compile(lang);
  ClearError(lang);
  lang.error.recorded = true;
  lang.error.message = lang.error.text = kCodeTooLongMessage;
  lang.error.line = lang.error.column = 0;
  return false;
}

void CCode::Free() {
  if (!compiled_) return;
  // kind_ keeps what Compile set; a constant recompiles as an expression, since only kCodeProgram
  // selects ParseProgram.
  program_.reset();
  root_ = RToken();
  compiled_ = false;
}

bool CCode::Execute(CLanguage& lang, CInstanceCore* self, CInstanceCore* other, RValue& result) {
  // Cleared first so that callers read this run's error, not a stale one.
  ClearError(lang);
  if (!compiled_) {
    RecordError(lang, *this, 0, "Internal Error: Executing non-compiled code.");
    return false;
  }
  // Constants need no instances, so they return before the nil-instance check.
  if (kind_ == kCodeConstant) {
    result = constant_;
    return true;
  }
  if (!self || !other) {
    RecordError(lang, *this, 0, "Internal Error: Executing code for nil instance.");
    return false;
  }
  // Built-in functions and variables are called on the attached game without further checks;
  // code run on a detached language is a fault of the program, not of the game.
  if (!lang.host) [[unlikely]] {
    std::fputs("zorvex: code executed on a language not attached to a game\n", stderr);
    std::abort();
  }
  return RunCode(lang, *this, *program_, self, other, result);
}

bool CCode::ExecuteAndReport(CLanguage& lang, CInstanceCore* self, CInstanceCore* other,
                             RValue& result) {
  if (Execute(lang, self, other, result)) return true;
  // The message is shown only when an error path is attached, but the flag is cleared either way.
  if (lang.errors) lang.errors->ReportInContext(lang.error.message, false);
  ClearError(lang);
  return false;
}

bool CCode::Evaluate(CLanguage& lang, CInstanceCore* self, CInstanceCore* other, RValue& result) {
  if (Execute(lang, self, other, result)) return true;
  // lang.error still holds the message; only the result is overwritten.
  result.SetString("ERROR");
  return false;
}

}  // namespace zorvex
