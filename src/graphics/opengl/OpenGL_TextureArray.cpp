/*
 * Keeps a small cache of array textures, each made by copying a set of same-sized 2D textures into
 * its layers, and hands one back when a batch asks for exactly that set. For looks up an entry by
 * textures, count and size, and recopies it first if Changed marked it stale. On a miss it evicts
 * the least recently used entries until the new one fits the entry and texel limits, then
 * allocates and copies. Freed deletes entries at once, because the name may return for another
 * texture. A clock bumped on each call orders use.
 */
#include "graphics/opengl/OpenGL_TextureArray.h"

#include <algorithm>

namespace zorvex {

namespace {

// Texels the copies may hold in all: what large textures interleaved would cost in memory is
// not worth the draw they save.
constexpr int64_t kMaxTexels = int64_t{1} << 22;

// Widened to 64 bits before multiplying so large sizes do not overflow int: 8 layers of 1024 x
// 1024 give 2^23, over the 2^22 limit.
int64_t Texels(int count, int width, int height) {
  return int64_t{count} * width * height;
}

}  // namespace

bool CGLTextureArrays::Supported() {
  return epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
}

GLuint CGLTextureArrays::For(const GLuint* textures, int count, int width, int height) {
  // A set over the texel budget could never be kept, even alone, so it is refused before any
  // lookup.
  if (count < 1 || count > kMaxLayers || Texels(count, width, height) > kMaxTexels) return 0;
  ++clock_;
  for (Entry& e : entries_) {
    if (e.count != count || e.width != width || e.height != height ||
        !std::equal(textures, textures + count, e.textures)) {
      continue;
    }
    if (e.stale && !Copy(e)) return 0;
    e.used = clock_;
    return e.array;
  }
  // Room for a new one: the least recently used go first.
  int64_t held = Texels(count, width, height);
  for (const Entry& e : entries_)
    held += Texels(e.count, e.width, e.height);
  // held already counts the new entry, which alone is within kMaxTexels, so emptying the list
  // always ends the loop. The size test leaves a free slot for the push below.
  while (!entries_.empty() && (entries_.size() >= kMaxEntries || held > kMaxTexels)) {
    size_t oldest = 0;
    for (size_t i = 1; i < entries_.size(); ++i) {
      if (entries_[i].used < entries_[oldest].used) oldest = i;
    }
    held -= Texels(entries_[oldest].count, entries_[oldest].width, entries_[oldest].height);
    Delete(oldest);
  }
  Entry e;
  std::copy(textures, textures + count, e.textures);
  e.count = count;
  e.width = width;
  e.height = height;
  e.used = clock_;
  glGenTextures(1, &e.array);
  if (!e.array) return 0;
  glBindTexture(GL_TEXTURE_2D_ARRAY, e.array);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, width, height, count, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  entries_.push_back(e);
  if (!Copy(entries_.back())) {
    Delete(entries_.size() - 1);
    return 0;
  }
  return entries_.back().array;
}

bool CGLTextureArrays::Copy(Entry& e) {
  for (int i = 0; i < e.count; ++i) {
    glCopyImageSubData(e.textures[i], GL_TEXTURE_2D, 0, 0, 0, 0, e.array, GL_TEXTURE_2D_ARRAY, 0, 0,
                       0, i, e.width, e.height, 1);
  }
  // glGetError reports errors since it was last read, so one check after all layers decides the
  // whole entry. A stale entry is recopied on its next lookup.
  e.stale = glGetError() != GL_NO_ERROR;
  return !e.stale;
}

void CGLTextureArrays::Changed(GLuint texture) {
  for (Entry& e : entries_) {
    if (std::find(e.textures, e.textures + e.count, texture) != e.textures + e.count) {
      e.stale = true;
    }
  }
}

void CGLTextureArrays::Freed(GLuint texture) {
  // Walks backwards so that erasing index i leaves the indices still to visit unchanged.
  for (size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    if (std::find(e.textures, e.textures + e.count, texture) != e.textures + e.count) Delete(i);
  }
}

void CGLTextureArrays::Delete(size_t i) {
  glDeleteTextures(1, &entries_[i].array);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

void CGLTextureArrays::Clear() {
  for (Entry& e : entries_)
    glDeleteTextures(1, &e.array);
  entries_.clear();
}

}  // namespace zorvex
