// fonts/NAME.json: a system font, its size, style and character range, made into a glyph sheet
// with the platform's font rendering.
#include "resources/Font_System.h"
#include "zorvex-build/Builder_Catalog.h"
#include "zorvex-build/Builder_Readers.h"

namespace zorvex {

namespace {

// Larger fonts would make sheets of hundreds of megabytes while they are built.
constexpr int32_t kMaxFontSize = 200;

// Arial, size 12, neither bold nor italic, and characters 32 to 127 stand for any field the JSON
// leaves out, because the getters change only fields that are present.
bool ReadFont(CProject& project, const CProjectEntry& entry, CFont& font, std::string& error) {
  Json j;
  if (!LoadEntryJson(entry.path, entry.display, false, j, error)) return false;
  CJsonFields f(j, entry.display, "", error);
  std::string name = "Arial";
  int32_t size = 12, first = 32, last = 127;
  bool bold = false, italic = false;
  if (!f.OnlyKnown({"font", "size", "bold", "italic", "first", "last"}) || !f.Text("font", name) ||
      !f.IntIn("size", size, 1, kMaxFontSize) || !f.Bool("bold", bold) ||
      !f.Bool("italic", italic) || !f.IntIn("first", first, 0, 255) ||
      !f.IntIn("last", last, 0, 255))
    return false;
  // Both ends are inclusive, so first equal to last is one character; only a range that runs
  // backwards fails.
  if (first > last)
    return f.Fail("last",
                  "the range ends before it begins (\"first\" is " + std::to_string(first) + ")");
  // One glyph renderer is made on first use and kept on the project, and every later font reuses
  // it.
  if (!project.glyphs) project.glyphs = std::make_shared<CSystemGlyphRenderer>();
  if (!project.glyphs->SelectFont(name, size, bold, italic))
    return f.Fail("font", "no system font can be found for \"" + name + "\"");
  font.FromSystemFont(*project.glyphs, name, size, bold, italic, first, last);
  // A sheet width of 0 after FromSystemFont is taken as a sheet that could not be made, and it is
  // reported against "size".
  if (font.sheet_width == 0) return f.Fail("size", "too large for a glyph sheet");
  return true;
}

}  // namespace

bool ReadFontFolder(CProject& project, std::string& error) {
  for (const CProjectEntry& entry : project.Entries(ProjectKind::kFont)) {
    if (SkipEmptySlot(project, ProjectKind::kFont, entry)) continue;
    auto font = std::make_unique<CFont>();
    // A failed read stops the folder only when NoteFault returns false; otherwise the font is
    // still appended under the entry's name.
    if (!ReadFont(project, entry, *font, error) && !NoteFault(project, error, font)) return false;
    project.resources->fonts.Append(std::move(font), entry.name);
  }
  return true;
}

}  // namespace zorvex
