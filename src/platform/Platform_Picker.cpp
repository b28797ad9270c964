#include "platform/Platform_Picker.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/Platform_Font.h"

namespace zorvex {

namespace {

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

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
  while (start <= filter.size() && !filter.empty()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::vector<std::string> patterns;
    size_t s = 0;
    const std::string& list = parts[i + 1];
    while (s <= list.size()) {
      size_t semi = list.find(';', s);
      if (semi == std::string::npos) semi = list.size();
      std::string p = list.substr(s, semi - s);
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
  if (p == "*.*") return true;
  return Match(p.c_str(), n.c_str());
}

struct CPicker::Gui {
  ImGuiContext* context = nullptr;
  bool backend = false;
  GLuint fbo = 0, texture = 0;
  char name[512] = {};
  char folder[1024] = {};
};

CPicker::CPicker(PickerKind kind, std::string caption, int width, int height)
    : kind_(kind),
      caption_(std::move(caption)),
      width_(width),
      height_(height),
      gui_(std::make_unique<Gui>()) {
  folder_ = std::filesystem::current_path().string();
}

CPicker::~CPicker() {
  if (!gui_->context) return;
  ImGui::SetCurrentContext(gui_->context);
  if (gui_->backend) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(gui_->context);
  if (gui_->fbo) glDeleteFramebuffers(1, &gui_->fbo);
  if (gui_->texture) glDeleteTextures(1, &gui_->texture);
}

void CPicker::SetColor(int32_t color) {
  rgb_[0] = static_cast<float>(color & 0xFF) / 255.0f;
  rgb_[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f;
  rgb_[2] = static_cast<float>((color >> 16) & 0xFF) / 255.0f;
}

int32_t CPicker::color() const {
  auto byte = [](float v) {
    return static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return byte(rgb_[0]) | byte(rgb_[1]) << 8 | byte(rgb_[2]) << 16;
}

void CPicker::SetFolder(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec))
    folder_ = std::filesystem::absolute(folder, ec).lexically_normal().string();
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
  if (file_name_[0] == '/') return file_name_;
  return (std::filesystem::path(folder_) / file_name_).lexically_normal().string();
}

void CPicker::Rescan() {
  entries_.clear();
  selected_ = -1;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    const bool dir = e.is_directory(ec);
    if (!dir) {
      if (kind_ == PickerKind::kFolder) continue;
      if (!filters_.empty()) {
        const auto& patterns = filters_[static_cast<size_t>(filter_)].second;
        if (!std::any_of(patterns.begin(), patterns.end(),
                         [&](const std::string& p) { return MatchFilePattern(p, name); }))
          continue;
      }
    }
    entries_.emplace_back(name, dir);
  }
  std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second;
    return Lower(a.first) < Lower(b.first);
  });
}

void CPicker::Input(const InputMessage& m, int32_t x, int32_t y) {
  if (!gui_->context) return;
  ImGui::SetCurrentContext(gui_->context);
  ImGuiIO& io = ImGui::GetIO();
  switch (m.kind) {
    case InputKind::kMouseMove:
      io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
      break;
    case InputKind::kMouseDown:
    case InputKind::kMouseUp:
      io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
      if (m.code >= 1 && m.code <= 3)
        io.MouseDown[m.code == 1 ? 0 : m.code == 2 ? 1 : 2] = m.kind == InputKind::kMouseDown;
      break;
    case InputKind::kWheelUp:
      io.MouseWheel += 1;
      break;
    case InputKind::kWheelDown:
      io.MouseWheel -= 1;
      break;
    case InputKind::kKeyDown:
    case InputKind::kKeyUp:
      if (m.code >= 0 && m.code < 256) io.KeysDown[m.code] = m.kind == InputKind::kKeyDown;
      if (m.code == 16) io.KeyShift = m.kind == InputKind::kKeyDown;
      if (m.code == 17) io.KeyCtrl = m.kind == InputKind::kKeyDown;
      if (m.code == 27 && m.kind == InputKind::kKeyDown) done_ = true;
      break;
    case InputKind::kChar:
      // Text arrives in Windows-1252; ImGui takes code points, which agree below 128 and in
      // the Latin-1 range.
      if (m.code >= 32 && m.code != 127) io.AddInputCharacter(static_cast<unsigned>(m.code));
      break;
    default:
      break;
  }
}

bool CPicker::Render(std::vector<uint32_t>& pixels) {
  Gui& g = *gui_;
  if (!g.context) {
    g.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(g.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // Our key codes are Windows virtual keys.
    const std::pair<int, int> keys[] = {
        {ImGuiKey_Tab, 9},          {ImGuiKey_LeftArrow, 37}, {ImGuiKey_RightArrow, 39},
        {ImGuiKey_UpArrow, 38},     {ImGuiKey_DownArrow, 40}, {ImGuiKey_PageUp, 33},
        {ImGuiKey_PageDown, 34},    {ImGuiKey_Home, 36},      {ImGuiKey_End, 35},
        {ImGuiKey_Insert, 45},      {ImGuiKey_Delete, 46},    {ImGuiKey_Backspace, 8},
        {ImGuiKey_Space, 32},       {ImGuiKey_Enter, 13},     {ImGuiKey_Escape, 27},
        {ImGuiKey_KeyPadEnter, 13}, {ImGuiKey_A, 'A'},        {ImGuiKey_C, 'C'},
        {ImGuiKey_V, 'V'},          {ImGuiKey_X, 'X'},        {ImGuiKey_Y, 'Y'},
        {ImGuiKey_Z, 'Z'}};
    for (auto [k, vk] : keys)
      io.KeyMap[k] = vk;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
    ImGui::GetStyle().FrameRounding = 3;
    CSystemFontRenderer face;
    if (face.SelectFont("Liberation Sans", 10, false, false) && !face.FontFile().empty())
      io.Fonts->AddFontFromFileTTF(face.FontFile().c_str(), 15.0f, nullptr,
                                   io.Fonts->GetGlyphRangesDefault());
    g.backend = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!g.backend) {
      done_ = true;
      return false;
    }
    glGenTextures(1, &g.texture);
    GLint old_texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_texture));
    GLint old_fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
    if (!complete) {
      done_ = true;
      return false;
    }
    std::snprintf(g.name, sizeof g.name, "%s", file_name_.c_str());
    Rescan();
  }
  ImGui::SetCurrentContext(g.context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  Frame();
  ImGui::Render();
  io.MouseWheel = 0;

  GLint old_fbo = 0, old_read = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &old_read);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  pixels.assign(static_cast<size_t>(width_) * height_, 0);
  std::vector<uint32_t> rows(pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // GL's rows run bottom up. The window covers the whole picture, so it is opaque (blending
  // left the alpha of smoothed edges below 1).
  for (int y = 0; y < height_; ++y) {
    const uint32_t* src = &rows[static_cast<size_t>(height_ - 1 - y) * width_];
    uint32_t* dst = &pixels[static_cast<size_t>(y) * width_];
    for (int x = 0; x < width_; ++x)
      dst[x] = src[x] | 0xFF000000u;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old_read));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  return true;
}

void CPicker::Frame() {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width_), static_cast<float>(height_)));
  ImGui::Begin(caption_.c_str(), nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  if (kind_ == PickerKind::kColor) {
    ImGui::ColorPicker3("##colour", rgb_,
                        ImGuiColorEditFlags_DisplayRGB | ImGuiColorEditFlags_InputRGB);
  } else {
    FileList();
  }
  ImGui::Separator();
  if (ImGui::Button("OK", ImVec2(90, 0)) ||
      (ImGui::IsKeyPressed(13) && !ImGui::IsAnyItemActive())) {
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
  const float footer = ImGui::GetFrameHeightWithSpacing() * (kind_ == PickerKind::kFolder ? 2 : 4);
  ImGui::BeginChild("files", ImVec2(0, -footer), true);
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
      if (!dir) std::snprintf(g.name, sizeof g.name, "%s", name.c_str());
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
