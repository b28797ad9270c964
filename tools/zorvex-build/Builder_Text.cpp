/*
 * Converts project text to the Windows-1252 bytes the game holds. After a byte order mark is
 * dropped, input that is well-formed UTF-8 is re-encoded character by character, and input that is
 * not is kept byte for byte. A UTF-8 character with no Windows-1252 byte is an error that names
 * its line. WithCrLf normalises line ends, and ReadGameTextFile chains the file read with
 * ToGameText, prefixing any failure with the display name.
 */
#include "zorvex-build/Builder_Text.h"

#include <cstdint>
#include <cstdio>

#include "platform/Platform_File.h"
#include "platform/Platform_Text.h"

namespace zorvex {

namespace {

// Decodes one UTF-8 sequence at text[i]; false when it is not well formed (overlong forms,
// surrogates and values beyond U+10FFFF included).
bool DecodeUtf8(std::string_view text, size_t& i, uint32_t& cp) {
  // The lead byte gives the length and the payload bits: é as C3 A9 gives len 2 and cp = 0x03 << 6
  // | 0x29 = 0xE9. The overlong C0 80 decodes to 0, which is below min 0x80, and fails. i advances
  // only on success.
  const uint8_t b = static_cast<uint8_t>(text[i]);
  size_t len;
  uint32_t min;
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, min = 0x80, cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = b & 0x07;
  } else {
    return false;
  }
  if (i + len > text.size()) return false;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t c = static_cast<uint8_t>(text[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    cp = cp << 6 | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += len;
  return true;
}

// The Windows-1252 byte of a code point; false when there is none.
bool Cp1252Byte(uint32_t cp, uint8_t& out) {
  // ASCII and 0xA0 to 0xFF map to the same byte value; only 0x80 to 0x9F need the reverse search
  // through Cp1252CodePoint.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<uint8_t>(cp);
    return true;
  }
  for (uint32_t b = 0x80; b < 0xA0; ++b) {
    if (Cp1252CodePoint(static_cast<uint8_t>(b)) == cp) {
      out = static_cast<uint8_t>(b);
      return true;
    }
  }
  return false;
}

}  // namespace

bool ToGameText(std::string_view text, std::string& out, std::string& why) {
  // The byte order mark is dropped before either path, so it never reaches the game text, even
  // when the rest is kept as Windows-1252.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  int line = 1;
  while (i < text.size()) {
    const size_t at = i;
    uint32_t cp;
    if (!DecodeUtf8(text, i, cp)) {
      out.assign(text);  // not UTF-8: Windows-1252 as it stands
      return true;
    }
    uint8_t b;
    if (!Cp1252Byte(cp, b)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
      // Keep scanning: a later malformed byte would make the whole text Windows-1252.
      size_t j = i;
      bool utf8 = true;
      while (j < text.size() && utf8) {
        uint32_t c2;
        utf8 = DecodeUtf8(text, j, c2);
      }
      if (!utf8) {
        out.assign(text);
        return true;
      }
      // Lines count the '\n' characters already passed, starting from 1. The quoted text is the
      // character's own UTF-8 bytes.
      why = "line " + std::to_string(line) + ": the character " + code + " (\"" +
            std::string(text.substr(at, i - at)) + "\") has no Windows-1252 form";
      return false;
    }
    if (cp == '\n') ++line;
    result.push_back(static_cast<char>(b));
  }
  out = std::move(result);
  return true;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  // The reserve adds one byte per 32 as room for LF ends that grow to CR LF.
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      // A lone CR, a lone LF and a CR LF pair each become one CR LF: "a\rb\n\r\nc" becomes
      // "a\r\nb\r\n\r\nc".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& out) {
  // Any result other than kOk counts as failure, and the cause is not passed on.
  return ReadWholeFile(path.string(), out) == FileResult::kOk;
}

bool ReadGameTextFile(const std::filesystem::path& path, const std::string& display_name,
                      std::string& out, std::string& error) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    error = display_name + ": cannot be read";
    return false;
  }
  std::string why;
  if (!ToGameText(bytes, out, why)) {
    error = display_name + ": " + why;
    return false;
  }
  return true;
}

}  // namespace zorvex
