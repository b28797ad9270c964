/*
 * Drives one Dear ImGui context on the current GL context. Setup makes the context, fonts, the
 * OpenGL3 backend and an offscreen RGBA texture with its framebuffer. Input writes input messages
 * into the context's IO. NewFrame and Draw bracket one frame: Draw renders into the framebuffer
 * and reads the pixels back top row first, relying on the context that NewFrame made current. The
 * GL bindings, viewport, clear colour and scissor test are saved and restored around drawing and
 * target creation.
 */
#include "platform/Platform_ImGui.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <utility>

#include "platform/Platform_Font.h"

namespace zorvex {

namespace {

// Asks the system font renderer for the family's file and loads it at `size` pixels. When no file
// is found, ImGui's built-in font is added instead, so either branch adds one font and the
// monospaced font stays second.
void AddSystemFont(const char* family, float size) {
  ImGuiIO& io = ImGui::GetIO();
  CSystemFontRenderer face;
  if (face.SelectFont(family, 10, false, false) && !face.FontFile().empty())
    io.Fonts->AddFontFromFileTTF(face.FontFile().c_str(), size, nullptr,
                                 io.Fonts->GetGlyphRangesDefault());
  else
    io.Fonts->AddFontDefault();
}

}  // namespace

CImGuiCanvas::~CImGuiCanvas() {
  if (!context_) return;
  // Makes its own context current for the backend shutdown, then restores the previous one, or
  // none when the previous one was the context just destroyed.
  ImGuiContext* before = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (backend_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  ImGui::SetCurrentContext(before == context_ ? nullptr : before);
  FreeTarget();
}

bool CImGuiCanvas::Setup(int width, int height, bool mono) {
  // A repeated Setup changes nothing, not even the size; it only reports readiness.
  if (context_) return Ready();
  width_ = width;
  height_ = height;
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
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
  // Input indexes io.KeysDown by our virtual-key codes, and this table tells ImGui which index
  // stands for which named key. Enter and keypad Enter share 13.
  for (auto [k, vk] : keys)
    io.KeyMap[k] = vk;
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;
  ImGui::GetStyle().FrameRounding = 3;
  AddSystemFont("Liberation Sans", 15.0f);
  // Courier New's stand-in for texts laid out in columns.
  if (mono) AddSystemFont("Liberation Mono", 14.0f);
  backend_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  // On failure the GL objects are freed but the ImGui context stays. Ready() then stays false, and
  // every later Setup returns false without retrying.
  if (!backend_ || !MakeTarget()) {
    FreeTarget();
    return false;
  }
  return true;
}

bool CImGuiCanvas::MakeTarget() {
  // Allocates width_ x height_ RGBA8 storage with no data and attaches it as colour 0 of a new
  // framebuffer. Both previous bindings are put back, so making the target leaves the caller's
  // bindings unchanged.
  glGenTextures(1, &texture_);
  GLint old_texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &old_texture);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(old_texture));
  GLint old_fbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
  return complete;
}

void CImGuiCanvas::FreeTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  // The names are zeroed so a repeated call deletes nothing.
  fbo_ = texture_ = 0;
}

void CImGuiCanvas::Resize(int width, int height) {
  // A new size rebuilds the target with fresh storage, dropping its old picture.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (!context_) return;
  FreeTarget();
  MakeTarget();
}

bool CImGuiCanvas::Use() const {
  if (!context_) return false;
  ImGui::SetCurrentContext(context_);
  return true;
}

void CImGuiCanvas::Input(const InputMessage& m, int32_t x, int32_t y) {
  if (!Use()) return;
  ImGuiIO& io = ImGui::GetIO();
  switch (m.kind) {
    case InputKind::kMouseMove:
      io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
      break;
    case InputKind::kMouseDown:
    case InputKind::kMouseUp:
      io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
      // Our buttons 1, 2 and 3 map to ImGui's 0, 1 and 2. Other codes only move the pointer.
      if (m.code >= 1 && m.code <= 3)
        io.MouseDown[m.code == 1 ? 0 : m.code == 2 ? 1 : 2] = m.kind == InputKind::kMouseDown;
      break;
    case InputKind::kWheelUp:
      // Wheel steps accumulate until Draw resets MouseWheel, so several wheel messages between
      // frames add up.
      io.MouseWheel += 1;
      break;
    case InputKind::kWheelDown:
      io.MouseWheel -= 1;
      break;
    case InputKind::kKeyDown:
    case InputKind::kKeyUp:
      if (m.code >= 0 && m.code < 256) io.KeysDown[m.code] = m.kind == InputKind::kKeyDown;
      // Codes 16, 17 and 18 also set ImGui's modifier flags, which it reads apart from KeysDown.
      if (m.code == 16) io.KeyShift = m.kind == InputKind::kKeyDown;
      if (m.code == 17) io.KeyCtrl = m.kind == InputKind::kKeyDown;
      if (m.code == 18) io.KeyAlt = m.kind == InputKind::kKeyDown;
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

void CImGuiCanvas::NewFrame() {
  Use();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
  // A fixed 60 Hz step is given, whatever the real time between frames.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
}

void CImGuiCanvas::Draw(std::vector<uint32_t>& pixels) {
  ImGui::Render();
  ImGui::GetIO().MouseWheel = 0;
  GLint old_fbo = 0, old_read = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old_fbo);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &old_read);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLfloat clear[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // `pixels` is resized to width_ x height_ and overwritten. The read goes into a separate buffer
  // because the rows must be flipped.
  pixels.assign(static_cast<size_t>(width_) * height_, 0);
  std::vector<uint32_t> rows(pixels.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // BGRA with 8_8_8_8_REV packs each pixel into a uint32_t as 0xAARRGGBB. Pack alignment 4 matches
  // 4-byte pixels, so the rows carry no padding.
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  // GL's rows run bottom up. The window covers the whole picture, so it is opaque (blending
  // left the alpha of smoothed edges below 1).
  for (int y = 0; y < height_; ++y) {
    // Output row y takes GL row height_-1-y. With a height of 600, for example, row 0 comes from
    // GL row 599.
    const uint32_t* src = &rows[static_cast<size_t>(height_ - 1 - y) * width_];
    uint32_t* dst = &pixels[static_cast<size_t>(y) * width_];
    for (int x = 0; x < width_; ++x)
      dst[x] = src[x] | 0xFF000000u;
  }
  // The draw and read bindings are restored separately, since binding fbo_ to GL_FRAMEBUFFER
  // replaced both.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(old_fbo));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(old_read));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace zorvex
