// Picture files that games load at run time (PNG, JPEG, BMP, GIF): any input decodes or is
// refused, and nothing decoded is larger than the bounds allow, whatever its header claims. The
// same bytes stored in a game file as a compressed picture go through the stored-picture reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "resources/Graphics_Picture.h"
#include "runner/Support_Image.h"
#include "runner/Support_Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zorvex::CPicture pic;
  if (zorvex::DecodePicture(data, size, pic)) {
    const int64_t pixels = int64_t{pic.width} * pic.height;
    if (pic.width <= 0 || pic.height <= 0 || pixels > zorvex::kMaxPicturePixels ||
        pic.pixels.size() != static_cast<size_t>(pixels))
      std::abort();
  }
  zorvex::CGifAnimation anim;
  if (zorvex::DecodeGifAnimation(data, size, anim)) {
    for (const auto& f : anim.frames)
      if (f.indices.size() != static_cast<size_t>(f.width) * static_cast<size_t>(f.height))
        std::abort();
  }
  zorvex::CStream stored;
  stored.WriteBool(true);
  stored.WriteCompressedBlock(data, size);
  stored.Seek(0);
  if (std::unique_ptr<zorvex::CImage> image = stored.ReadImage()) {
    if (image->width <= 0 || image->height <= 0 ||
        image->pixels.size() != static_cast<size_t>(image->width) * image->height)
      std::abort();
  }
  return 0;
}
