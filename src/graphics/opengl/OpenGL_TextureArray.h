// Copies of a few textures of one size as the layers of one array texture. A batch that
// interleaves them (sprites drawn in no order of texture) then samples one texture whose layer
// is the vertex's unit: on a software rasteriser, choosing among separate textures per pixel
// calls a sampling function per texture, where one array texture is sampled inline.
//
// The copies are kept while their textures stay unchanged, so a game's sprites are copied once.
// Call with the GL context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace zorvex {

class CGLTextureArrays {
 public:
  // Whether the context can copy between textures (GL 4.3 or ARB_copy_image).
  static bool Supported();

  // The array texture whose layer i holds textures[i], for `count` textures of RGBA8 each
  // `width` x `height`; made or brought up to date as needed. 0 when it cannot be made or would
  // be too large to keep.
  GLuint For(const GLuint* textures, int count, int width, int height);

  // A texture's contents changed, or it was deleted (its name may come back for another).
  void Changed(GLuint texture);
  void Freed(GLuint texture);

  // Deletes every array texture.
  void Clear();

 private:
  static constexpr int kMaxLayers = 8;
  static constexpr size_t kMaxEntries = 4;
  struct Entry {
    GLuint textures[kMaxLayers] = {};
    int count = 0, width = 0, height = 0;
    GLuint array = 0;
    bool stale = false;
    uint64_t used = 0;
  };
  bool Copy(Entry& e);
  void Delete(size_t i);

  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
};

}  // namespace zorvex
