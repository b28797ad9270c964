// sprites/NAME/: the frames 0.png, 1.png, ... (or .bmp) and sprite.json.
#include <map>

#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Picture.h"
#include "zorvex-build/Builder_Readers.h"

namespace zorvex {

namespace fs = std::filesystem;

namespace {

// Indexes 0, 1 and 2 are the stored bbox_mode values; ReadSprite treats 2 as the manual box.
constexpr NamedValue kBBoxModes[] = {{"automatic", 0}, {"full", 1}, {"manual", 2}};

// A frame number as its file names it: decimal without leading zeros.
bool FrameNumber(const std::string& stem, int32_t& out) {
  // At most six digits, so the value stays below 1000000. "0" and "12" pass, while "012", "" and
  // "1a" fail.
  if (stem.empty() || stem.size() > 6 || (stem.size() > 1 && stem[0] == '0')) return false;
  out = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// The frame files of a sprite folder in frame order.
bool ListFrames(const CProjectEntry& entry, std::vector<fs::path>& frames, std::string& error) {
  // A std::map keyed by frame number. The check below walks the frames in ascending order, and a
  // repeated number is caught on insertion.
  std::map<int32_t, fs::path> found;
  for (const fs::directory_entry& e : FolderEntries(entry.path)) {
    const std::string file = e.path().filename().string();
    const std::string ext = LowerExtension(e.path());
    // sprite.json and notes in .txt or .md files are ignored; every other entry must be a frame
    // file.
    if (file == "sprite.json" || ext == ".txt" || ext == ".md") continue;
    int32_t n;
    std::error_code ec;
    if (e.is_directory(ec) || (ext != ".png" && ext != ".bmp") ||
        !FrameNumber(e.path().stem().string(), n)) {
      error = entry.display + "/" + file +
              ": not a frame (a sprite folder holds 0.png, 1.png, ... and sprite.json)";
      return false;
    }
    // Two files for one number, such as 3.png and 3.bmp, are refused.
    auto [it, fresh] = found.emplace(n, e.path());
    if (!fresh) {
      error = entry.display + "/" + file + ": a second picture for frame " + std::to_string(n) +
              " (" + it->second.filename().string() + ")";
      return false;
    }
  }
  if (found.empty()) {
    error = entry.display + ": no frames (a sprite folder holds 0.png, 1.png, ...)";
    return false;
  }
  // Numbers must run 0, 1, 2, ... without gaps. With frames 0, 1 and 3, the third step expects 2
  // and reports 2.png missing, naming 3.png.
  int32_t expect = 0;
  for (const auto& [n, path] : found) {
    if (n != expect) {
      error = entry.display + "/" + std::to_string(expect) +
              ".png: missing (frames are numbered from 0 without gaps, and there is " +
              path.filename().string() + ")";
      return false;
    }
    frames.push_back(path);
    ++expect;
  }
  return true;
}

bool ReadSprite(const CProjectEntry& entry, CSprite& sprite, std::string& error) {
  const std::string json_display = entry.display + "/sprite.json";
  Json j;
  // The settings file is loaded and checked before any picture, so a bad field fails without
  // decoding frames.
  if (!LoadEntryJson(entry.path / "sprite.json", json_display, true, j, error)) return false;
  CJsonFields f(j, json_display, "", error);
  if (!f.OnlyKnown({"origin", "bbox_mode", "bbox", "precise", "transparent", "smooth", "preload",
                    "key_color"}))
    return false;
  CKeyColor key;
  if (!f.Bool("precise", sprite.precise) || !f.Bool("transparent", sprite.transparent) ||
      !f.Bool("smooth", sprite.smooth) || !f.Bool("preload", sprite.preload) ||
      !KeyColorField(f, "key_color", key))
    return false;

  std::vector<fs::path> files;
  if (!ListFrames(entry, files, error)) return false;
  // The first frame fixes width and height; each later frame must match them exactly.
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string display = entry.display + "/" + files[i].filename().string();
    std::unique_ptr<CImage> image;
    if (!LoadPictureFile(files[i], display, image, error)) return false;
    if (i == 0) {
      sprite.width = image->width;
      sprite.height = image->height;
    } else if (image->width != sprite.width || image->height != sprite.height) {
      error = display + ": " + std::to_string(image->width) + " x " +
              std::to_string(image->height) + " pixels, but " + files[0].filename().string() +
              " is " + std::to_string(sprite.width) + " x " + std::to_string(sprite.height) +
              " (the frames of a sprite share one size)";
      return false;
    }
    // Each frame is converted and has the key colour applied. Edges are smoothed only when both
    // smooth and transparent are set.
    CBitmap32 frame = ToBitmap32(*image);
    ApplyKeyColor(frame, key);
    if (sprite.smooth && sprite.transparent) frame.SmoothEdges();
    sprite.frames.push_back(std::move(frame));
  }

  // Origin is read after the frames because "center" needs the frame size: a 33 x 20 sprite gets
  // 16, 10 by integer division. The array form takes any two integers in int32 range, even outside
  // the frame.
  if (f.Has("origin")) {
    const Json& o = j.at("origin");
    if (o == "center") {
      sprite.xoffset = sprite.width / 2;
      sprite.yoffset = sprite.height / 2;
    } else if (o.is_array() && o.size() == 2 && o[0].is_number_integer() &&
               o[1].is_number_integer() && o[0].get<int64_t>() >= INT32_MIN &&
               o[0].get<int64_t>() <= INT32_MAX && o[1].get<int64_t>() >= INT32_MIN &&
               o[1].get<int64_t>() <= INT32_MAX) {
      sprite.xoffset = static_cast<int32_t>(o[0].get<int64_t>());
      sprite.yoffset = static_cast<int32_t>(o[1].get<int64_t>());
    } else {
      return f.Fail("origin", "expected [x, y] or \"center\"");
    }
  }

  // A given bbox makes manual the starting mode, otherwise automatic, before "bbox_mode" is read.
  // The checks below refuse a box paired with any mode but manual, and manual without a box.
  sprite.bbox_mode = f.Has("bbox") ? 2 : 0;
  if (!f.Named("bbox_mode", kBBoxModes, sprite.bbox_mode)) return false;
  if (f.Has("bbox")) {
    if (sprite.bbox_mode != 2)
      return f.Fail("bbox", "a box is given only with \"bbox_mode\": \"manual\"");
    const Json& b = j.at("bbox");
    bool ok = b.is_array() && b.size() == 4;
    int32_t v[4] = {0, 0, 0, 0};
    for (size_t i = 0; ok && i < 4; ++i) {
      // Each value is bounded to 0..65535 before the narrowing cast.
      ok = b[i].is_number_integer() && b[i].get<int64_t>() >= 0 && b[i].get<int64_t>() < 65536;
      if (ok) v[i] = static_cast<int32_t>(b[i].get<int64_t>());
    }
    if (!ok) return f.Fail("bbox", "expected [left, top, right, bottom] in frame pixels");
    // Edges are inclusive. For a 32 x 32 frame, [0, 0, 31, 31] is the whole frame and [0, 0, 32,
    // 31] fails.
    if (v[0] > v[2] || v[1] > v[3] || v[2] >= sprite.width || v[3] >= sprite.height)
      return f.Fail("bbox", "the box must lie inside the " + std::to_string(sprite.width) + " x " +
                                std::to_string(sprite.height) +
                                " frame, left <= right and top <= bottom (edges included)");
    sprite.bbox_left = v[0];
    sprite.bbox_top = v[1];
    sprite.bbox_right = v[2];
    sprite.bbox_bottom = v[3];
  } else if (sprite.bbox_mode == 2) {
    return f.Fail("bbox_mode", "a manual box needs \"bbox\": [left, top, right, bottom]");
  }
  // Runs only after bbox_mode and, in manual mode, the four box edges are set.
  sprite.ComputeBBox();
  return true;
}

}  // namespace

bool ReadSpriteFolder(CProject& project, std::string& error) {
  for (const CProjectEntry& entry : project.Entries(ProjectKind::kSprite)) {
    if (SkipEmptySlot(project, ProjectKind::kSprite, entry)) continue;
    auto sprite = std::make_unique<CSprite>();
    // A fault that NoteFault accepts still appends the sprite, with whatever frames and fields it
    // got before the failure.
    if (!ReadSprite(entry, *sprite, error) && !NoteFault(project, error, sprite)) return false;
    project.resources->sprites.Append(std::move(sprite), entry.name);
  }
  return true;
}

// The same table that "bbox_mode" is read with, so the names the unpacker writes read back.
std::span<const NamedValue> BBoxModeNames() {
  return kBBoxModes;
}

}  // namespace zorvex
