/*
 * Shows a colour, open-file, save-file or folder picker as one fixed Dear ImGui window on a
 * canvas, and keeps the chosen colour, folder and file name for the caller. The caller sets the
 * starting values, then feeds input and calls Render once per frame until done() is true. The
 * first Render sets up the canvas, copies the starting file name into the edit buffer and lists
 * the folder, so the setters must come before it. Frame draws the window and handles OK and
 * Cancel, and FileList browses through SetFolder and Rescan. accepted() tells OK from Cancel, and
 * path() or color() then give the choice.
 */
#include "platform/Platform_Picker.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Platform_ImGui.h"

namespace zorvex {

namespace {

// Lower-cases byte by byte through std::tolower. The cast to unsigned char keeps bytes above 127
// from reaching it as negative values.
std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Recursive glob match. A '*' first tries to match nothing, then swallows one name character and
// tries again, '?' takes any one character, and every other character must be equal. Example:
// "*.t?t" against "a.txt" fails with '*' empty, then takes 'a', and ".t?t" matches ".txt".
bool Match(const char* p, const char* n) {
  if (*p == '\0') return *n == '\0';
  if (*p == '*') return Match(p + 1, n) || (*n != '\0' && Match(p, n + 1));
  if (*n == '\0') return false;
  return (*p == '?' || *p == *n) && Match(p + 1, n + 1);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> ParseFileFilter(
    const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits on '|'. The !filter.empty() test makes an empty filter give no parts, and a trailing
  // '|' gives a final empty part. Example: "Text|*.txt;*.log|All|*.*" gives four parts.
  while (start <= filter.size() && !filter.empty()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  // Takes the parts two at a time as description and pattern list, so an odd last description is
  // dropped. A pair whose list is blank is kept with no patterns, and Rescan then lists no files
  // under it.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::vector<std::string> patterns;
    size_t s = 0;
    const std::string& list = parts[i + 1];
    while (s <= list.size()) {
      size_t semi = list.find(';', s);
      if (semi == std::string::npos) semi = list.size();
      std::string p = list.substr(s, semi - s);
      // An all-blank entry finds no non-space, so erase clears it. Empty entries are skipped, so
      // "*.txt; ;*.log" gives "*.txt" and "*.log".
      p.erase(0, p.find_first_not_of(' '));
      while (!p.empty() && p.back() == ' ')
        p.pop_back();
      if (!p.empty()) patterns.push_back(p);
      s = semi + 1;
    }
    out.emplace_back(parts[i], patterns);
  }
  return out;
}

bool MatchFilePattern(const std::string& pattern, const std::string& name) {
  const std::string p = Lower(pattern), n = Lower(name);
  // Match alone needs a dot for "*.*", so this exact mask is taken as every name, "readme"
  // included. Masks such as "a.*" get no such rule.
  if (p == "*.*") return true;
  return Match(p.c_str(), n.c_str());
}

struct CPicker::Gui {
  CImGuiCanvas canvas;
  char name[512] = {};
  char folder[1024] = {};
};

CPicker::CPicker(PickerKind kind, std::string caption, int width, int height)
    : kind_(kind),
      caption_(std::move(caption)),
      width_(width),
      height_(height),
      gui_(std::make_unique<Gui>()) {
  // The picker starts in the process's working directory until SetFolder moves it.
  folder_ = std::filesystem::current_path().string();
}

CPicker::~CPicker() = default;

void CPicker::SetColor(int32_t color) {
  // The colour is 0x00BBGGRR, with red in the low byte. Example: 0x0000FF80 gives rgb_ 0.502, 1,
  // 0.
  rgb_[0] = static_cast<float>(color & 0xFF) / 255.0f;
  rgb_[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  rgb_[2] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}

int32_t CPicker::color() const {
  auto byte = [](float v) {
    // Clamps each channel to 0..1 and rounds to the nearest byte, so color() after SetColor gives
    // the same value back: 128/255*255 rounds to 128.
    return static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return byte(rgb_[0]) | byte(rgb_[1]) << 8 | byte(rgb_[2]) << 16;
}

void CPicker::SetFolder(const std::string& folder) {
  std::error_code ec;
  // A folder that is empty, missing or not a directory leaves folder_ as it was. A valid one is
  // made absolute and normalized, so "a/../b" from /home/u becomes /home/u/b.
  if (!folder.empty() && std::filesystem::is_directory(folder, ec))
    folder_ = std::filesystem::absolute(folder, ec).lexically_normal().string();
  // Strips trailing slashes but keeps "/" itself, which path() and FileList test for.
  while (folder_.size() > 1 && folder_.back() == '/')
    folder_.pop_back();
}

void CPicker::SetFilter(const std::string& filter) {
  filters_ = ParseFileFilter(filter);
}

std::string CPicker::path() const {
  if (kind_ == PickerKind::kFolder) {
    // A folder picked in the list is the choice; otherwise the folder being shown.
    if (selected_ >= 0 && static_cast<size_t>(selected_) < entries_.size() &&
        entries_[static_cast<size_t>(selected_)].second)
      return folder_ + (folder_ == "/" ? "" : "/") + entries_[static_cast<size_t>(selected_)].first;
    return folder_;
  }
  if (file_name_.empty()) return "";
  // An absolute typed name is returned as written. A relative one is joined to folder_ and
  // normalized, so "../x.txt" from /home/u gives /home/x.txt.
  if (file_name_[0] == '/') return file_name_;
  return (std::filesystem::path(folder_) / file_name_).lexically_normal().string();
}

void CPicker::Rescan() {
  // Indices in entries_ change with every scan, so the selection is dropped with them.
  entries_.clear();
  selected_ = -1;
  std::error_code ec;
  // With an error_code, an unreadable folder gives an empty list instead of throwing.
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // is_directory follows symbolic links, so a link to a folder is listed and entered as a
    // folder.
    const bool dir = e.is_directory(ec);
    if (!dir) {
      if (kind_ == PickerKind::kFolder) continue;
      if (!filters_.empty()) {
        // Only the chosen filter's patterns apply, and a file is kept when any of them matches.
        // Folders skip this test, so browsing always works.
        const auto& patterns = filters_[static_cast<size_t>(filter_)].second;
        if (!std::any_of(patterns.begin(), patterns.end(),
                         [&](const std::string& p) { return MatchFilePattern(p, name); }))
          continue;
      }
    }
    entries_.emplace_back(name, dir);
  }
  std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    // Folders come first, then names in case-folded order: [data], [Saves], a.txt, B.txt.
    if (a.second != b.second) return a.second;
    return Lower(a.first) < Lower(b.first);
  });
}

void CPicker::Input(const InputMessage& m, int32_t x, int32_t y) {
  gui_->canvas.Input(m, x, y);
  // Key code 27 ends the picker without setting accepted_, the same as Cancel.
  if (m.kind == InputKind::kKeyDown && m.code == 27) done_ = true;
}

bool CPicker::Render(std::vector<uint32_t>& pixels) {
  Gui& g = *gui_;
  // A canvas that cannot be set up cancels the picker. The name buffer is seeded here, truncated
  // to 511 bytes.
  if (!g.canvas.Ready()) {
    if (!g.canvas.Setup(width_, height_)) {
      done_ = true;
      return false;
    }
    std::snprintf(g.name, sizeof g.name, "%s", file_name_.c_str());
    Rescan();
  }
  g.canvas.NewFrame();
  Frame();
  g.canvas.Draw(pixels);
  return true;
}

void CPicker::Frame() {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width_), static_cast<float>(height_)));
  ImGui::Begin(caption_.c_str(), nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  if (kind_ == PickerKind::kColor) {
    // ColorPicker3 edits rgb_ in place, and color() reads it back.
    ImGui::ColorPicker3("##colour", rgb_,
                        ImGuiColorEditFlags_DisplayRGB | ImGuiColorEditFlags_InputRGB);
  } else {
    FileList();
  }
  ImGui::Separator();
  // Enter counts as OK only while no widget is active.
  if (ImGui::Button("OK", ImVec2(90, 0)) ||
      (ImGui::IsKeyPressed(13) && !ImGui::IsAnyItemActive())) {
    // File pickers take the typed name, and an empty one keeps the picker open. Colour and folder
    // pickers always accept.
    if (kind_ == PickerKind::kOpenFile || kind_ == PickerKind::kSaveFile) file_name_ = gui_->name;
    if (kind_ == PickerKind::kColor || kind_ == PickerKind::kFolder || !file_name_.empty()) {
      accepted_ = true;
      done_ = true;
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(90, 0))) done_ = true;
  ImGui::End();
}

void CPicker::FileList() {
  Gui& g = *gui_;
  ImGui::TextUnformatted(folder_.c_str());
  // Rows kept below the list: two for the separator and buttons, or four when the file-name field
  // and type combo also show.
  const float footer = ImGui::GetFrameHeightWithSpacing() * (kind_ == PickerKind::kFolder ? 2 : 4);
  ImGui::BeginChild("files", ImVec2(0, -footer), true);
  // The parent entry is offered everywhere except "/" and needs a double click. After moving up,
  // this frame ends the list at once and leaves out the field and combo.
  if (folder_ != "/" && ImGui::Selectable("[..]", false, ImGuiSelectableFlags_AllowDoubleClick) &&
      ImGui::IsMouseDoubleClicked(0)) {
    SetFolder(std::filesystem::path(folder_).parent_path().string());
    Rescan();
    ImGui::EndChild();
    return;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& [name, dir] = entries_[i];
    const std::string label = dir ? "[" + name + "]" : name;
    if (ImGui::Selectable(label.c_str(), selected_ == static_cast<int>(i),
                          ImGuiSelectableFlags_AllowDoubleClick)) {
      selected_ = static_cast<int>(i);
      // A click on a file copies its name into the edit field. A click on a folder only selects
      // it, which path() uses in folder mode.
      if (!dir) std::snprintf(g.name, sizeof g.name, "%s", name.c_str());
      // Rescan clears entries_, so the loop must stop at once, because name still refers into the
      // old vector.
      if (dir && ImGui::IsMouseDoubleClicked(0)) {
        SetFolder(folder_ + "/" + name);
        Rescan();
        break;
      }
    }
  }
  ImGui::EndChild();
  if (kind_ != PickerKind::kFolder) {
    ImGui::InputText("File name", g.name, sizeof g.name);
    if (!filters_.empty()) {
      if (ImGui::BeginCombo("Files of type",
                            filters_[static_cast<size_t>(filter_)].first.c_str())) {
        for (size_t i = 0; i < filters_.size(); ++i) {
          // Choosing another type rescans, so only its matches show.
          if (ImGui::Selectable(filters_[i].first.c_str(), static_cast<int>(i) == filter_)) {
            filter_ = static_cast<int>(i);
            Rescan();
          }
        }
        ImGui::EndCombo();
      }
    }
  }
}

}  // namespace zorvex
