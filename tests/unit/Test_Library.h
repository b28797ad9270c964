// Where the tests' shared object (tests/native/test_native.c) is: ZORVEX_TEST_LIBRARY, which the
// unit tests always have (unit/Test_Environment.cpp). Empty when it is not set.
#pragma once

#include <cstdlib>
#include <string>

namespace zorvex::testing {

inline std::string TestLibraryPath() {
  const char* path = std::getenv("ZORVEX_TEST_LIBRARY");
  return path ? path : "";
}

}  // namespace zorvex::testing
