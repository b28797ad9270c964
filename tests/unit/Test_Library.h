// Where the tests' shared object (tests/native/test_native.c) is: ZORVEX_TEST_LIBRARY, else the
// path the build gave the tests that load it. Empty when neither is known.
#pragma once

#include <cstdlib>
#include <string>

namespace zorvex::testing {

inline std::string TestLibraryPath() {
  if (const char* path = std::getenv("ZORVEX_TEST_LIBRARY")) return path;
#ifdef ZORVEX_TEST_LIBRARY_PATH
  return ZORVEX_TEST_LIBRARY_PATH;
#else
  return {};
#endif
}

}  // namespace zorvex::testing
