/*
 * Draws the debugger window with Dear ImGui into a pixel buffer: either a menu bar, tool bar,
 * watch grid and status bar, or, in info mode, save and print buttons over scrolling text. Render
 * copies the command list, lets an open file picker draw first, and otherwise runs Frame on the
 * canvas. Clicks, menu choices and shortcuts only queue command indices, which the caller collects
 * with TakeCommands. Ask opens a modal box or a file picker, BoxFrame or Render settles it, and
 * TakeBoxResult hands the answer over once.
 */
#include "platform/Platform_DebugView.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Platform_ImGui.h"
#include "platform/Platform_Picker.h"
#include "platform/Platform_Text.h"

namespace zorvex {

namespace {

// Indexed by a command's menu field, 0 to 2, in MainFrame.
constexpr const char* kMenus[] = {"Run", "Watch", "Tools"};
constexpr float kToolSize = 24;
constexpr float kStatusHeight = 22;
constexpr float kStatusWidths[] = {60, 60, 200};

// Tool pictures, drawn by code.
enum EPicture {
  kRunPic,
  kPausePic,
  kStepPic,
  kRestartPic,
  kStopPic,
  kAddPic,
  kChangePic,
  kDeletePic,
  kClearPic,
  kSavePic,
  kPrintPic
};

// Drops every '&', so "&Run" is shown as "Run".
std::string Caption(const char* caption) {
  std::string s;
  for (const char* p = caption; *p; ++p)
    if (*p != '&') s += *p;
  return s;
}

// "Ctrl+Alt+R" as key and modifiers; false for none.
bool ParseShortcut(const char* text, int& key, bool& ctrl, bool& alt) {
  std::string s = text;
  if (s.empty()) return false;
  // The modifiers are found anywhere in the text; the key is whatever follows the last '+'.
  ctrl = s.find("Ctrl+") != std::string::npos;
  alt = s.find("Alt+") != std::string::npos;
  const std::string k =
      s.substr(s.find_last_of('+') == std::string::npos ? 0 : s.find_last_of('+') + 1);
  // "Delete" is 46, an F-key is 111 plus its number ("F5" gives 116), and a single character is
  // upper-cased ("r" gives 82); any other name, or an empty text, means no shortcut.
  if (k == "Delete")
    key = 46;
  else if (k.size() >= 2 && k[0] == 'F')
    key = 111 + std::atoi(k.c_str() + 1);
  else if (k.size() == 1)
    key = std::toupper(static_cast<unsigned char>(k[0]));
  else
    return false;
  return true;
}

void DrawPicture(ImDrawList* dl, ImVec2 p, int picture, bool enabled) {
  // Disabled pictures are drawn at 35% opacity; each is centred in its kToolSize cell, with
  // half-size s.
  const float a = enabled ? 1.0f : 0.35f;
  auto col = [a](int r, int g, int b) {
    return ImGui::GetColorU32(ImVec4(r / 255.f, g / 255.f, b / 255.f, a));
  };
  const ImVec2 c(p.x + kToolSize / 2, p.y + kToolSize / 2);
  const float s = 7;
  switch (picture) {
    case kRunPic:
      dl->AddTriangleFilled({c.x - s + 2, c.y - s}, {c.x - s + 2, c.y + s}, {c.x + s, c.y},
                            col(60, 200, 80));
      break;
    case kPausePic:
      dl->AddRectFilled({c.x - s + 1, c.y - s}, {c.x - 2, c.y + s}, col(230, 190, 60));
      dl->AddRectFilled({c.x + 2, c.y - s}, {c.x + s - 1, c.y + s}, col(230, 190, 60));
      break;
    case kStepPic:
      dl->AddRectFilled({c.x - s, c.y - s}, {c.x - s + 3, c.y + s}, col(80, 160, 230));
      dl->AddTriangleFilled({c.x - s + 5, c.y - s}, {c.x - s + 5, c.y + s}, {c.x + s, c.y},
                            col(80, 160, 230));
      break;
    case kRestartPic:
      dl->PathArcTo(c, s - 1, 0.9f, 5.9f, 16);
      dl->PathStroke(col(80, 200, 200), false, 2.5f);
      dl->AddTriangleFilled({c.x + s - 5, c.y - 6}, {c.x + s + 2, c.y - 6}, {c.x + s - 1, c.y + 1},
                            col(80, 200, 200));
      break;
    case kStopPic:
      dl->AddRectFilled({c.x - s + 1, c.y - s + 1}, {c.x + s - 1, c.y + s - 1}, col(220, 70, 60),
                        2);
      break;
    case kAddPic:
      dl->AddLine({c.x - s, c.y}, {c.x + s, c.y}, col(80, 220, 90), 3);
      dl->AddLine({c.x, c.y - s}, {c.x, c.y + s}, col(80, 220, 90), 3);
      break;
    case kChangePic:
      dl->AddLine({c.x - s + 1, c.y + s - 1}, {c.x + s - 2, c.y - s + 2}, col(230, 200, 90), 4);
      dl->AddTriangleFilled({c.x - s, c.y + s}, {c.x - s + 4, c.y + s - 1},
                            {c.x - s + 1, c.y + s - 4}, col(240, 240, 240));
      break;
    case kDeletePic:
      dl->AddLine({c.x - s + 1, c.y - s + 1}, {c.x + s - 1, c.y + s - 1}, col(230, 80, 70), 3);
      dl->AddLine({c.x - s + 1, c.y + s - 1}, {c.x + s - 1, c.y - s + 1}, col(230, 80, 70), 3);
      break;
    case kClearPic:
      for (int i = 0; i < 3; ++i)
        dl->AddLine({c.x - s, c.y - 5 + 5.f * i}, {c.x + s, c.y - 5 + 5.f * i}, col(200, 200, 210),
                    2);
      dl->AddLine({c.x + 1, c.y + 1}, {c.x + s, c.y + s}, col(230, 80, 70), 2);
      dl->AddLine({c.x + 1, c.y + s}, {c.x + s, c.y + 1}, col(230, 80, 70), 2);
      break;
    case kSavePic:
      dl->AddRectFilled({c.x - s, c.y - s}, {c.x + s, c.y + s}, col(70, 110, 200), 2);
      dl->AddRectFilled({c.x - s + 3, c.y - s}, {c.x + s - 3, c.y - 2}, col(230, 230, 230));
      dl->AddRectFilled({c.x - s + 3, c.y + 2}, {c.x + s - 3, c.y + s - 1}, col(40, 60, 120));
      break;
    case kPrintPic:
      dl->AddRectFilled({c.x - s + 3, c.y - s}, {c.x + s - 3, c.y - 1}, col(240, 240, 240));
      dl->AddRectFilled({c.x - s, c.y - 2}, {c.x + s, c.y + 4}, col(150, 150, 160), 2);
      dl->AddRectFilled({c.x - s + 3, c.y + 2}, {c.x + s - 3, c.y + s}, col(240, 240, 240));
      break;
  }
}

}  // namespace

struct CDebugView::Gui {
  CImGuiCanvas canvas;
  // The text box's edit buffer; Ask copies the initial text into it, cut to fit.
  std::array<char, 4096> text{};
  bool focus_text = false;
};

CDebugView::CDebugView(int width, int height)
    : width_(width), height_(height), gui_(std::make_unique<Gui>()) {}

CDebugView::~CDebugView() = default;

void CDebugView::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  gui_->canvas.Resize(width, height);
}

void CDebugView::Input(const InputMessage& m, int32_t x, int32_t y) {
  // An open file picker takes all input, so the debugger window neither sees nor answers keys in
  // the meantime.
  if (picker_) {
    picker_->Input(m, x, y);
    return;
  }
  gui_->canvas.Input(m, x, y);
  if (m.kind == InputKind::kKeyDown || m.kind == InputKind::kKeyUp) {
    const bool down = m.kind == InputKind::kKeyDown;
    // Ctrl and Alt (codes 17 and 18) are tracked from their own down and up messages, because
    // Shortcut compares the exact modifier state.
    if (m.code == 17) ctrl_ = down;
    if (m.code == 18) alt_ = down;
    if (down) Shortcut(m, nullptr);
  }
}

void CDebugView::Shortcut(const InputMessage& m, const CDebugViewData*) {
  // There are no shortcuts while a box is open. Matching uses last_commands_, the list from the
  // latest Render, and both modifiers must equal the held state, so "R" does not fire while Ctrl
  // is down. Every enabled match is queued.
  if (box_ != EDebugBox::kNone) return;
  for (size_t i = 0; i < last_commands_.size(); ++i) {
    int key = 0;
    bool ctrl = false, alt = false;
    if (!ParseShortcut(last_commands_[i].shortcut, key, ctrl, alt)) continue;
    if (key == m.code && ctrl == ctrl_ && alt == alt_ && last_commands_[i].enabled)
      commands_.push_back(static_cast<int>(i));
  }
}

std::vector<int> CDebugView::TakeCommands() {
  std::vector<int> c;
  // Swapping leaves the queue empty, so each index is delivered only once.
  c.swap(commands_);
  return c;
}

void CDebugView::Ask(EDebugBox kind, const std::string& caption, const std::string& prompt,
                     const std::string& initial) {
  box_ = kind;
  box_caption_ = caption;
  box_prompt_ = prompt;
  // Resetting these makes BoxFrame open the popup anew and discards any earlier result that was
  // never taken.
  box_opened_ = false;
  box_done_ = false;
  box_confirmed_ = false;
  box_answer_.clear();
  picker_.reset();
  if (kind == EDebugBox::kOpenFile || kind == EDebugBox::kSaveFile) {
    // For file boxes, the prompt serves as the picker's filter and the initial text as its file
    // name.
    picker_ = std::make_unique<CPicker>(
        kind == EDebugBox::kOpenFile ? PickerKind::kOpenFile : PickerKind::kSaveFile, caption,
        width_, height_);
    picker_->SetFilter(prompt);
    picker_->SetFileName(initial);
    return;
  }
  // snprintf cuts the converted text to fit the buffer and always terminates it.
  std::snprintf(gui_->text.data(), gui_->text.size(), "%s", Cp1252ToUtf8(initial).c_str());
  gui_->focus_text = true;
}

bool CDebugView::TakeBoxResult(bool& confirmed, std::string& answer) {
  // Returns true once per finished box; later calls return false until another box completes.
  if (!box_done_) return false;
  confirmed = box_confirmed_;
  answer = box_answer_;
  box_done_ = false;
  return true;
}

bool CDebugView::Render(const CDebugViewData& data, std::vector<uint32_t>& pixels) {
  // Copied for Shortcut, which runs between frames.
  last_commands_ = data.commands;
  if (picker_) {
    const bool drawn = picker_->Render(pixels);
    // A finished picker is settled here, not in BoxFrame, and that closes the box.
    if (picker_->done()) {
      box_confirmed_ = picker_->accepted();
      box_answer_ = picker_->path();
      box_done_ = true;
      box_ = EDebugBox::kNone;
      picker_.reset();
    }
    // While the picker has drawn, the debugger window is not drawn this frame.
    if (drawn) return true;
  }
  Gui& g = *gui_;
  // The canvas is set up on the first frame; if setup fails, Render returns false and draws
  // nothing.
  if (!g.canvas.Ready() && !g.canvas.Setup(width_, height_, true)) return false;
  g.canvas.NewFrame();
  Frame(data);
  g.canvas.Draw(pixels);
  return true;
}

void CDebugView::Frame(const CDebugViewData& data) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width_), static_cast<float>(height_)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  // The window fills the whole view; only the main mode has a menu bar.
  ImGui::Begin("##debug", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   (data.info ? 0 : ImGuiWindowFlags_MenuBar));
  if (data.info)
    InfoFrame(data);
  else
    MainFrame(data);
  // The box is drawn in both modes, on top of the rest.
  BoxFrame();
  ImGui::End();
  ImGui::PopStyleVar();
}

bool CDebugView::ToolButton(int command, const CDebugViewData& data, int picture) {
  // A negative command, as used in the info view, is always enabled.
  const bool enabled = command < 0 || data.commands[static_cast<size_t>(command)].enabled;
  // The picture number serves as the ID, so buttons with the same label stay distinct.
  ImGui::PushID(picture);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const bool pressed = ImGui::InvisibleButton("tool", ImVec2(kToolSize, kToolSize));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (enabled && ImGui::IsItemHovered())
    dl->AddRectFilled(
        p, {p.x + kToolSize, p.y + kToolSize},
        ImGui::GetColorU32(ImGui::IsItemActive() ? ImGuiCol_ButtonActive : ImGuiCol_ButtonHovered),
        3);
  DrawPicture(dl, p, picture, enabled);
  const char* hint = command >= 0          ? data.commands[static_cast<size_t>(command)].tool_hint
                     : picture == kSavePic ? "Save the information"
                                           : "Print the information";
  if (ImGui::IsItemHovered() && hint[0]) ImGui::SetTooltip("%s", hint);
  ImGui::PopID();
  ImGui::SameLine(0, 2);
  // Presses on a disabled button are ignored; SameLine keeps the next button on the same row, 2
  // pixels further on.
  return pressed && enabled;
}

void CDebugView::MainFrame(const CDebugViewData& data) {
  if (ImGui::BeginMenuBar()) {
    for (int menu = 0; menu < 3; ++menu) {
      if (!ImGui::BeginMenu(kMenus[menu])) continue;
      // Each command appears under the menu its menu field names, in list order; a click queues
      // its index.
      for (size_t i = 0; i < data.commands.size(); ++i) {
        const CDebugViewCommand& c = data.commands[i];
        if (c.menu != menu) continue;
        if (ImGui::MenuItem(Caption(c.caption).c_str(), c.shortcut, false, c.enabled))
          commands_.push_back(static_cast<int>(i));
        if (c.hint[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", c.hint);
      }
      ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
  }
  // The tool bar: the run commands, then the watch list's.
  for (int i = 0; i < 9; ++i) {
    // Commands 0 to 8 use the picture of the same number, so the first nine entries of the command
    // list must follow the EPicture order. A 10-pixel gap separates the first five buttons from
    // the rest.
    if (i == 5) {
      ImGui::SameLine(0, 10);
    }
    if (ToolButton(i, data, i)) commands_.push_back(i);
  }
  ImGui::NewLine();
  // Leaves kStatusHeight below the grid for the status bar.
  const float grid_height = ImGui::GetContentRegionAvail().y - kStatusHeight;
  if (ImGui::BeginTable("grid", 2,
                        ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                            ImGuiTableFlags_Resizable,
                        ImVec2(0, grid_height))) {
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Expression");
    ImGui::TableSetupColumn("Value");
    ImGui::TableHeadersRow();
    // Runs one row past data.rows: the empty last row can be selected too, which sets selected_ to
    // the row count.
    for (size_t r = 0; r <= data.rows.size(); ++r) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      ImGui::PushID(static_cast<int>(r));
      const bool bottom = r == data.rows.size();
      const std::string expression = bottom ? "" : Cp1252ToUtf8(data.rows[r].first);
      if (ImGui::Selectable(
              (expression + "##row").c_str(), data.selected == r,
              ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
        selected_ = r;
        commands_.push_back(-2);  // a new selection
        // A double-click also queues change_command, unless it is negative.
        if (ImGui::IsMouseDoubleClicked(0) && change_command >= 0)
          commands_.push_back(change_command);
      }
      ImGui::TableSetColumnIndex(1);
      if (!bottom) ImGui::TextUnformatted(Cp1252ToUtf8(data.rows[r].second).c_str());
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  // The status bar: frame rate, instance count, the instance under the mouse.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 p = ImGui::GetCursorScreenPos();
  p.y += 2;
  // Three boxes of 60, 60 and 200 pixels, each showing data.status[i].
  for (int i = 0; i < 3; ++i) {
    const float w = kStatusWidths[i];
    dl->AddRect(p, {p.x + w - 2, p.y + kStatusHeight - 4}, ImGui::GetColorU32(ImGuiCol_Border));
    dl->AddText({p.x + 4, p.y + 1}, ImGui::GetColorU32(ImGuiCol_Text),
                Cp1252ToUtf8(data.status[i]).c_str());
    p.x += w;
  }
}

void CDebugView::InfoFrame(const CDebugViewData& data) {
  // In the info view, 0 and 1 are queued for save and print; they are not indices into
  // data.commands.
  if (ToolButton(-1, data, kSavePic)) commands_.push_back(0);
  if (ToolButton(-1, data, kPrintPic)) commands_.push_back(1);
  ImGui::NewLine();
  ImGui::BeginChild("text", ImVec2(0, 0), true, ImGuiWindowFlags_AlwaysVerticalScrollbar);
  ImGuiIO& io = ImGui::GetIO();
  // The second loaded font is used when one exists.
  if (io.Fonts->Fonts.Size > 1) ImGui::PushFont(io.Fonts->Fonts[1]);
  std::string text = Cp1252ToUtf8(data.text);
  // Removing '\r' makes CR-LF text break only once per line.
  std::erase(text, '\r');
  ImGui::TextUnformatted(text.c_str());
  if (io.Fonts->Fonts.Size > 1) ImGui::PopFont();
  ImGui::EndChild();
}

void CDebugView::BoxFrame() {
  if (box_ == EDebugBox::kNone || picker_) return;
  // The part after "###" is the popup's ID, so the ID stays the same whatever the caption says.
  const std::string id = Cp1252ToUtf8(box_caption_) + "###box";
  // Opened once per Ask; box_opened_ keeps later frames from reopening it.
  if (!box_opened_) {
    ImGui::OpenPopup(id.c_str());
    box_opened_ = true;
  }
  ImGui::SetNextWindowPos(ImVec2(width_ / 2.0f, height_ / 2.0f), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove))
    return;
  ImGui::TextUnformatted(Cp1252ToUtf8(box_prompt_).c_str());
  bool ok = false, cancel = false;
  if (box_ == EDebugBox::kText) {
    // Focus goes to the field on the first frame only.
    if (gui_->focus_text) ImGui::SetKeyboardFocusHere();
    gui_->focus_text = false;
    ImGui::SetNextItemWidth(std::min(300.0f, width_ - 40.0f));
    if (ImGui::InputText("##text", gui_->text.data(), gui_->text.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll))
      ok = true;
  }
  const bool question = box_ == EDebugBox::kQuestion;
  if (ImGui::Button(question ? "Yes" : "OK", ImVec2(80, 0))) ok = true;
  // A message box has only OK; a question box shows Yes and No.
  if (box_ != EDebugBox::kMessage) {
    ImGui::SameLine();
    if (ImGui::Button(question ? "No" : "Cancel", ImVec2(80, 0))) cancel = true;
  }
  // Key 27 cancels every kind of box. Key 13 confirms every kind except the text box, where
  // InputText's enter flag confirms instead.
  if (ImGui::IsKeyPressed(27)) cancel = true;
  if (box_ != EDebugBox::kText && ImGui::IsKeyPressed(13)) ok = true;
  if (ok || cancel) {
    box_confirmed_ = ok;
    // Only the text box answers with text, converted back to CP-1252; other kinds answer with an
    // empty string.
    box_answer_ = box_ == EDebugBox::kText ? Utf8ToCp1252(gui_->text.data()) : "";
    box_done_ = true;
    box_ = EDebugBox::kNone;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace zorvex
