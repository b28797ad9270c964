// The environment every unit test runs in, set before any test starts: the tests' data folder
// under the build (so no test reaches the user's own registry store), the offscreen and dummy
// drivers unless the caller chose others, and the tests' shared object. ctest cannot hand these
// over: the discovered tests keep only the first variable of their ENVIRONMENT property.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
  ::setenv("XDG_DATA_HOME", ZORVEX_TEST_XDG_DATA_HOME, 1);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  ::setenv("ZORVEX_TEST_LIBRARY", ZORVEX_TEST_LIBRARY_PATH, 0);
  return true;
}();

}  // namespace
