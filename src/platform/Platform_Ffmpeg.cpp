/*
 * Loads the ffmpeg libraries at run time and fills CFfmpeg's function table from them. Ffmpeg()
 * builds that table once, on first use, and hands it out only when every library opened and every
 * function was found.
 */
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

// Names are tried in order. RTLD_NOW makes a library whose own dependencies cannot be resolved
// fail here rather than at a later call, and RTLD_LOCAL keeps its symbols out of the global
// namespace.
void* OpenFirstLibrary(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (void* h = dlopen(n, RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

#define ZV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)

CFfmpeg::CFfmpeg() {
  // Each library is tried first under the name that carries the major version of the headers built
  // against, then under the bare development name. avutil comes first because the others depend on
  // it.
  ZV_LOAD_LIBRARY(ZV_AVUTIL, ZV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), "libavutil.so")
  ZV_LOAD_LIBRARY(ZV_AVCODEC, ZV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), "libavcodec.so")
  ZV_LOAD_LIBRARY(ZV_AVFORMAT, ZV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), "libavformat.so")
  ZV_LOAD_LIBRARY(ZV_SWRESAMPLE, ZV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
                  "libswresample.so")
  ZV_LOAD_LIBRARY(ZV_SWSCALE, ZV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR), "libswscale.so")
}

const CFfmpeg* Ffmpeg() {
  // A function-local static is built once, and its construction is thread-safe. A failed load is
  // never retried: every later call returns null.
  static const CFfmpeg api;
  return api.ok ? &api : nullptr;
}

}  // namespace zorvex
