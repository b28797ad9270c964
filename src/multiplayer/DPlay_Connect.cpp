/*
 * Splits a TCP/IP address text into host and port, using the default session port when the text
 * has no colon.
 */
#include "multiplayer/DPlay_Connect.h"

namespace zorvex {

bool ParseTcpAddress(std::string_view text, CTcpAddress& out) {
  const size_t colon = text.find(':');
  out.host = std::string(text.substr(0, colon));
  out.port = kDefaultSessionPort;
  if (colon == std::string_view::npos) return true;
  const std::string_view digits = text.substr(colon + 1, 99);
  // More than five digits is refused here, so the loop below cannot overflow the 32-bit
  // accumulator (99999 at most).
  if (digits.empty() || digits.size() > 5) return false;
  uint32_t port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + static_cast<uint32_t>(c - '0');
  }
  if (port == 0 || port > 65535) return false;
  out.port = static_cast<uint16_t>(port);
  return true;
}

}  // namespace zorvex
