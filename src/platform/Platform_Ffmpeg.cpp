#include "platform/Platform_Ffmpeg.h"

#include <dlfcn.h>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace zorvex {

void* OpenFirstLibrary(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (void* h = dlopen(n, RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

#define ZV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

CFfmpeg::CFfmpeg() {
  void* handle = OpenFirstLibrary({ZV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), "libavutil.so"});
  ok = handle != nullptr;
  if (handle) {
    ZV_AVUTIL(ZV_LOOKUP)
  }
  handle = OpenFirstLibrary({ZV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), "libavcodec.so"});
  ok = ok && handle != nullptr;
  if (handle) {
    ZV_AVCODEC(ZV_LOOKUP)
  }
  handle = OpenFirstLibrary({ZV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), "libavformat.so"});
  ok = ok && handle != nullptr;
  if (handle) {
    ZV_AVFORMAT(ZV_LOOKUP)
  }
  handle =
      OpenFirstLibrary({ZV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR), "libswresample.so"});
  ok = ok && handle != nullptr;
  if (handle) {
    ZV_SWRESAMPLE(ZV_LOOKUP)
  }
  handle = OpenFirstLibrary({ZV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), "libswscale.so"});
  ok = ok && handle != nullptr;
  if (handle) {
    ZV_SWSCALE(ZV_LOOKUP)
  }
}

const CFfmpeg* Ffmpeg() {
  static const CFfmpeg api;
  return api.ok ? &api : nullptr;
}

}  // namespace zorvex
