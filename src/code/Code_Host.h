// The narrow call context of the language: built-in functions and variables receive the host
// that runs the code. The running game derives from it; the language itself knows nothing of
// the game, so it builds and tests alone.
#pragma once

namespace zorvex {

class CCallHost {
 protected:
  CCallHost() = default;
  ~CCallHost() = default;
};

}  // namespace zorvex
