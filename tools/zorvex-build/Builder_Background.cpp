// backgrounds/NAME.png (or .bmp) with an optional NAME.json.
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Picture.h"
#include "zorvex-build/Builder_Readers.h"

namespace zorvex {

namespace {

// Reads one background. The optional NAME.json beside the picture is read first: when it is absent
// it counts as an empty object, so every field keeps its default. Any field other than the four
// listed is refused before the picture is loaded.
bool ReadBackground(const CProjectEntry& entry, CBackground& back, std::string& error) {
  const std::string json_display = DisplayFolder(entry) + "/" + entry.name + ".json";
  Json j;
  if (!LoadEntryJson(entry.path.parent_path() / (entry.name + ".json"), json_display, true, j,
                     error))
    return false;
  CJsonFields f(j, json_display, "", error);
  CKeyColor key;
  if (!f.OnlyKnown({"transparent", "smooth", "preload", "key_color"}) ||
      !f.Bool("transparent", back.transparent) || !f.Bool("smooth", back.smooth) ||
      !f.Bool("preload", back.preload) || !KeyColorField(f, "key_color", key))
    return false;
  std::unique_ptr<CImage> image;
  if (!LoadPictureFile(entry.path, entry.display, image, error)) return false;
  back.width = image->width;
  back.height = image->height;
  back.image = ToBitmap32(*image);
  // The key color is applied to the 32-bit copy before smoothing, so the smoothing works on the
  // edges the key has already cleared.
  ApplyKeyColor(back.image, key);
  // Edge smoothing happens only when the background is both smooth and transparent.
  if (back.smooth && back.transparent) back.image.SmoothEdges();
  back.has_image = true;
  return true;
}

}  // namespace

bool ReadBackgroundFolder(CProject& project, std::string& error) {
  for (const CProjectEntry& entry : project.Entries(ProjectKind::kBackground)) {
    // Empty slots that game.json's order inserts get a null resource here, so later backgrounds
    // keep their catalog positions.
    if (SkipEmptySlot(project, ProjectKind::kBackground, entry)) continue;
    auto back = std::make_unique<CBackground>();
    // A failed read stops the whole folder unless NoteFault returns true, in which case the
    // background is still appended under its name.
    if (!ReadBackground(entry, *back, error) && !NoteFault(project, error, back)) return false;
    project.resources->backgrounds.Append(std::move(back), entry.name);
  }
  return true;
}

}  // namespace zorvex
