// The colour, file and folder pickers, drawn with Dear ImGui on the renderer's GL context into
// pixels that the dialog overlay shows inside the game window. Input arrives as the game's
// input messages; paths are UTF-8 Linux paths here (the caller translates game paths).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform_Input.h"

namespace zorvex {

enum class PickerKind { kColor, kOpenFile, kSaveFile, kFolder };

// "Text files|*.txt;*.log|All|*.*" as (description, patterns) pairs; a description without its
// pattern list is dropped.
std::vector<std::pair<std::string, std::vector<std::string>>> ParseFileFilter(
    const std::string& filter);
// Whether a file name matches a pattern of "*" and "?" (letter case ignored; "*.*" matches
// names without a dot too).
bool MatchFilePattern(const std::string& pattern, const std::string& name);

class CPicker {
 public:
  CPicker(PickerKind kind, std::string caption, int width, int height);
  ~CPicker();
  CPicker(const CPicker&) = delete;
  CPicker& operator=(const CPicker&) = delete;

  // Before the first frame: the proposed colour (0x00BBGGRR), or the starting folder, file name
  // and filter.
  void SetColor(int32_t color);
  void SetFolder(const std::string& folder);
  void SetFileName(const std::string& name) { file_name_ = name; }
  void SetFilter(const std::string& filter);

  // Input in picker coordinates (the picker's top-left corner is 0, 0).
  void Input(const InputMessage& m, int32_t x, int32_t y);
  // Draws one frame into pixels (0xAARRGGBB, top row first, width x height). False when the
  // GL context cannot draw it; the picker is then cancelled.
  bool Render(std::vector<uint32_t>& pixels);

  bool done() const { return done_; }
  bool accepted() const { return accepted_; }
  void Cancel() { done_ = true; }
  int32_t color() const;
  // The chosen file or folder, a full path.
  std::string path() const;

 private:
  struct Gui;
  void Frame();
  void FileList();
  void Rescan();

  PickerKind kind_;
  std::string caption_;
  int width_, height_;
  float rgb_[3] = {0, 0, 0};
  std::string folder_;
  std::string file_name_;
  std::vector<std::pair<std::string, std::vector<std::string>>> filters_;
  int filter_ = 0;
  std::vector<std::pair<std::string, bool>> entries_;  // name, is a folder
  int selected_ = -1;
  bool done_ = false;
  bool accepted_ = false;
  std::unique_ptr<Gui> gui_;
};

}  // namespace zorvex
