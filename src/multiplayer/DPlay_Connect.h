// The connection level: which kind of connection is open and, for TCP/IP, the host text and
// port it was given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvex {

enum class EConnection : int32_t { kNone = 0, kIpx = 1, kTcpip = 2, kModem = 3, kSerial = 4 };

// Sessions are created on, and looked for at, this port when the address names none.
inline constexpr uint16_t kDefaultSessionPort = 6510;

struct CTcpAddress {
  std::string host;  // empty: the local network when looking for sessions
  uint16_t port = kDefaultSessionPort;
};

// "host" or "host:port", split at the first ":"; the port is the decimal number after it (at
// most 99 characters are read). False when that text is no number from 1 to 65535.
bool ParseTcpAddress(std::string_view text, CTcpAddress& out);

}  // namespace zorvex
