/*
 * Runs the single-threaded message loop. Each pass of ProcessMessages handles, in order, the SDL
 * events, then the posted messages, then the due timers. SDL events go to a window's own handler
 * when one is routed, become on_paint calls for expose and resize, and are otherwise translated
 * into input messages. Timers sit in a vector and are looked up by id; a running flag and a
 * cleared on_tick let a handler remove its own timer while it runs. Run waits between passes until
 * the next timer, at most 100 ms, and RunModalWindow reuses ProcessMessages until its window
 * closes.
 */
#include "platform/Platform_Loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Platform_Keyboard.h"

namespace zorvex {

CMessageLoop::TimerId CMessageLoop::AddTimer(int32_t interval_ms, std::function<void()> on_tick,
                                             bool enabled) {
  TimerId id = next_id_++;
  // Intervals below 1 ms become 1 ms and are stored in microseconds: 0 gives 1000 and 250 gives
  // 250000. The first tick is due one interval after adding, even for a timer added disabled.
  int64_t interval = std::max<int64_t>(interval_ms, 1) * 1000;
  timers_.push_back(
      {id, interval, clock_->NowMicros() + interval, enabled, false, std::move(on_tick)});
  return id;
}

CMessageLoop::Timer* CMessageLoop::Find(TimerId id) {
  for (Timer& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

const CMessageLoop::Timer* CMessageLoop::Find(TimerId id) const {
  for (const Timer& t : timers_)
    if (t.id == id) return &t;
  return nullptr;
}

void CMessageLoop::SetTimerEnabled(TimerId id, bool enabled) {
  Timer* t = Find(id);
  if (t == nullptr) return;
  // Re-enabling restarts the wait from now, so a timer disabled long ago does not fire at once.
  // Enabling a timer that is already enabled keeps its due time.
  if (enabled && !t->enabled) t->due_us = clock_->NowMicros() + t->interval_us;
  t->enabled = enabled;
}

bool CMessageLoop::TimerEnabled(TimerId id) const {
  const Timer* t = Find(id);
  return t != nullptr && t->enabled;
}

void CMessageLoop::SetTimerInterval(TimerId id, int32_t interval_ms) {
  Timer* t = Find(id);
  if (t == nullptr) return;
  t->interval_us = std::max<int64_t>(interval_ms, 1) * 1000;
  // A new interval always restarts the countdown from now, even for a disabled timer.
  t->due_us = clock_->NowMicros() + t->interval_us;
}

void CMessageLoop::RemoveTimer(TimerId id) {
  Timer* t = Find(id);
  if (t == nullptr) return;
  // A handler may remove its own timer; keep the entry until it returns.
  t->enabled = false;
  // A cleared on_tick marks the timer as removed, and ProcessMessages erases it once its handler
  // returns.
  t->on_tick = nullptr;
  if (!t->running)
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& x) { return x.id == id; }),
        timers_.end());
}

namespace {
// The window an event belongs to, or 0.
uint32_t EventWindowId(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_TEXTEDITING:
      return e.edit.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    default:
      return 0;
  }
}
}  // namespace

void CMessageLoop::RouteWindowEvents(uint32_t window_id, WindowHandler handler) {
  UnrouteWindowEvents(window_id);
  // Removing the old route first keeps at most one route per window id. Id 0 is never routed,
  // because events without a window report 0.
  if (window_id != 0) routes_.emplace_back(window_id, std::move(handler));
}

void CMessageLoop::UnrouteWindowEvents(uint32_t window_id) {
  std::erase_if(routes_, [window_id](const auto& r) { return r.first == window_id; });
}

bool CMessageLoop::RouteToWindow(const SDL_Event& e) {
  if (routes_.empty()) return false;
  const uint32_t id = EventWindowId(e);
  if (id == 0) return false;
  for (const auto& r : routes_) {
    if (r.first != id) continue;
    // The handler may erase or replace this route, which would destroy the stored function while
    // it runs; the copy keeps it alive.
    WindowHandler handler = r.second;  // the handler may change the routes
    handler(e);
    return true;
  }
  return false;
}

void CMessageLoop::DeliverInput(const InputMessage& m) {
  if (on_delivered) on_delivered(m);
  if (on_input) on_input(m);
}

void CMessageLoop::ProcessMessages() {
  if (sdl_events_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Routed events reach neither on_paint nor input translation.
      if (RouteToWindow(e)) continue;
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        if (on_paint) on_paint(e.window.windowID);
        continue;
      }
      scratch_.clear();
      // One SDL event may give zero, one or several input messages.
      TranslateSdlEvent(e, scratch_);
      // Handlers may pump again; work on a copy.
      std::vector<InputMessage> batch(scratch_);
      for (const InputMessage& m : batch)
        DeliverInput(m);
    }
  }
  while (!posted_.empty()) {
    InputMessage m = posted_.front();
    posted_.pop_front();
    if ((m.kind == InputKind::kKeyDown || m.kind == InputKind::kKeyUp) && m.code >= 0 &&
        m.code <= 255)
      posted_held_[static_cast<size_t>(m.code)] = m.kind == InputKind::kKeyDown;
    DeliverInput(m);
  }
  // Timers last, as the window system gives them the lowest priority. Ids rather than
  // references: a handler may add or remove timers.
  const int64_t now = clock_->NowMicros();
  std::vector<TimerId> due;
  for (const Timer& t : timers_)
    if (t.enabled && !t.running && t.due_us <= now) due.push_back(t.id);
  for (TimerId id : due) {
    Timer* t = Find(id);
    if (t == nullptr || !t->enabled || t->running) continue;
    // The next due time counts from when this tick starts, so missed ticks are not caught up: a 10
    // ms timer that is 35 ms late fires once.
    t->due_us = clock_->NowMicros() + t->interval_us;
    t->running = true;
    std::function<void()> tick = t->on_tick;
    if (tick) tick();
    // Looked up again, because the handler may have added timers and moved the vector, or removed
    // this one.
    t = Find(id);
    if (t == nullptr) continue;
    t->running = false;
    // A removal requested by the handler during its own tick is finished here, now that running is
    // false.
    if (!t->on_tick) RemoveTimer(id);
  }
}

int64_t CMessageLoop::MicrosToNextTimer() {
  int64_t best = 100000;  // look at the queue at least ten times a second
  int64_t now = clock_->NowMicros();
  for (const Timer& t : timers_)
    if (t.enabled && !t.running) best = std::min(best, std::max<int64_t>(t.due_us - now, 0));
  return best;
}

void CMessageLoop::Run() {
  while (!terminated_) {
    ProcessMessages();
    // Messages posted by handlers are processed before any wait.
    if (terminated_ || !posted_.empty()) continue;
    int64_t wait = MicrosToNextTimer();
    if (wait <= 0) continue;
    if (sdl_events_) {
      // Microseconds are rounded up to whole milliseconds, so 1500 us waits 2 ms and the wait
      // never ends before the timer is due.
      SDL_WaitEventTimeout(nullptr, static_cast<int>((wait + 999) / 1000));
    } else {
      clock_->SleepMicros(wait);
    }
  }
}

bool CMessageLoop::KeyDownNow(int32_t vk) const {
  if (vk < 0 || vk > 255) return false;
  if (PhysicalKeyDown(vk) || posted_held_[static_cast<size_t>(vk)]) return true;
  // The side-specific codes of Shift, Ctrl and Alt: 160-161, 162-163, 164-165.
  if (vk < 16 || vk > 18) return false;
  // For example, Ctrl (17) checks 162 and 163. Only posted messages are consulted for these
  // side-specific codes.
  const size_t left = 160 + 2 * static_cast<size_t>(vk - 16);
  return posted_held_[left] || posted_held_[left + 1];
}

void RunModalWindow(CMessageLoop& loop, SDL_Window* window, SDL_Window* parent,
                    CMessageLoop::WindowHandler handler, const std::function<bool()>& open,
                    const std::function<void()>& redraw, const std::function<void()>& pump) {
  const uint32_t id = SDL_GetWindowID(window);
  loop.RouteWindowEvents(id, std::move(handler));
  const bool sdl_events = loop.UsesSdlEvents();
  // SDL events are switched on while the modal window is open, and the previous setting is
  // restored afterwards.
  loop.UseSdlEvents(true);
  SDL_ShowWindow(window);
  if (parent != nullptr) SDL_SetWindowModalFor(window, parent);
  SDL_RaiseWindow(window);
  // Only the steps wait, as the caller is inside one.
  while (open()) {
    redraw();
    // Waits up to 10 ms without taking the event from the queue, leaving it for pump or
    // ProcessMessages.
    SDL_WaitEventTimeout(nullptr, 10);
    if (pump)
      pump();
    else
      loop.ProcessMessages();
  }
  loop.UseSdlEvents(sdl_events);
  loop.UnrouteWindowEvents(id);
}

}  // namespace zorvex
