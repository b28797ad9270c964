// What the pictures drawn with Dear ImGui share (the pickers, the debugger's windows): a context
// set up for our input and fonts, our input messages fed to it, and a frame drawn on the
// renderer's GL context into a framebuffer of its own and read back as pixels. Only platform
// code includes this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform_Input.h"

struct ImGuiContext;

namespace zorvex {

class CImGuiCanvas {
 public:
  CImGuiCanvas() = default;
  ~CImGuiCanvas();
  CImGuiCanvas(const CImGuiCanvas&) = delete;
  CImGuiCanvas& operator=(const CImGuiCanvas&) = delete;

  // Makes the context and its GL objects once (current afterwards); false when the GL context
  // cannot draw. `mono` adds the monospaced font as the second font.
  bool Setup(int width, int height, bool mono = false);
  bool Ready() const { return context_ != nullptr && fbo_ != 0; }
  // A new size for the frames to come.
  void Resize(int width, int height);
  // Makes the context current; false before Setup.
  bool Use() const;
  // Feeds our input message (picture coordinates) to the context; returns the held modifiers.
  void Input(const InputMessage& m, int32_t x, int32_t y);
  // Begins a frame (the context current).
  void NewFrame();
  // Ends the frame, draws it and reads it back (opaque, top row first); the GL state is as
  // it was.
  void Draw(std::vector<uint32_t>& pixels);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool MakeTarget();
  void FreeTarget();

  ImGuiContext* context_ = nullptr;
  bool backend_ = false;
  unsigned fbo_ = 0, texture_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace zorvex
