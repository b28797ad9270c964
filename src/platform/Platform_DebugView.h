// The pictures of the debugger window and its information windows, drawn with Dear ImGui on the
// renderer's GL context into pixels (as the pickers are). The view draws plain data given by the
// debugger (the grid's rows, the commands with their captions, hints, shortcuts and states, the
// status texts, an information text) and hands back what the player chose; its boxes (text
// input, message, question, open and save) are drawn inside the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform_Input.h"

namespace zorvex {

class CPicker;

struct CDebugViewCommand {
  const char* caption;    // "&" before the access letter
  const char* hint;       // menu hint
  const char* tool_hint;  // tool button hint ("" for a command without a button)
  const char* shortcut;   // "Ctrl+Alt+R", "Delete", "Alt+F4"; "" for none
  int menu;               // 0 Run, 1 Watch, 2 Tools
  bool enabled;
};

// What the debugger window shows.
struct CDebugViewData {
  std::vector<CDebugViewCommand> commands;                // in the debugger's command order
  std::vector<std::pair<std::string, std::string>> rows;  // expression, value (Windows-1252)
  size_t selected = 0;                                    // rows.size(): the empty bottom row
  std::string status[3];
  // An information window instead: its text (CR LF lines) and nothing else.
  bool info = false;
  std::string text;
};

// A box the view shows over its window until the player closes it.
enum class EDebugBox : uint8_t { kNone, kText, kMessage, kQuestion, kOpenFile, kSaveFile };

class CDebugView {
 public:
  CDebugView(int width, int height);
  ~CDebugView();
  CDebugView(const CDebugView&) = delete;
  CDebugView& operator=(const CDebugView&) = delete;

  void Resize(int width, int height);
  // Input in window coordinates.
  void Input(const InputMessage& m, int32_t x, int32_t y);
  // Draws one frame into pixels (0xAARRGGBB, top row first). False when the GL context cannot
  // draw it.
  bool Render(const CDebugViewData& data, std::vector<uint32_t>& pixels);

  // The commands chosen since the last call, by index (a double click on a row is Change,
  // given by the debugger as `change_command`); the row the player selected.
  std::vector<int> TakeCommands();
  int change_command = -1;
  int delete_command = -1;
  size_t selected() const { return selected_; }
  // Information windows: 0 save, 1 print.

  // Boxes. A text box with caption, prompt and initial text; a message (OK); a question
  // (Yes/No); an open or save dialog with a filter and default extension.
  void Ask(EDebugBox kind, const std::string& caption, const std::string& prompt,
           const std::string& initial);
  bool BoxOpen() const { return box_ != EDebugBox::kNone; }
  // The closed box's result once: true with the answer when confirmed (Yes, OK, a file).
  bool TakeBoxResult(bool& confirmed, std::string& answer);

 private:
  struct Gui;
  bool Setup();
  void Frame(const CDebugViewData& data);
  void MainFrame(const CDebugViewData& data);
  void InfoFrame(const CDebugViewData& data);
  void BoxFrame();
  bool ToolButton(int command, const CDebugViewData& data, int picture);
  void Shortcut(const InputMessage& m, const CDebugViewData* data);

  int width_, height_;
  std::unique_ptr<Gui> gui_;
  std::vector<int> commands_;
  size_t selected_ = 0;
  bool ctrl_ = false, alt_ = false;
  std::vector<CDebugViewCommand> last_commands_;  // the shortcuts of the last frame

  EDebugBox box_ = EDebugBox::kNone;
  std::string box_caption_, box_prompt_;
  bool box_opened_ = false;  // ImGui's popup is open
  bool box_done_ = false, box_confirmed_ = false;
  std::string box_answer_;
  std::unique_ptr<CPicker> picker_;
};

}  // namespace zorvex
