#include "run/Run_Game.h"

#include "platform/Platform_Path.h"

namespace zorvex {

CGameCore::CGameCore() : dialogs(std::make_unique<CHeadlessDialogService>()) {
  language.Attach(this, &functions, &errors);
  // The error window belongs to whichever dialog service the run uses (headless, desktop or a
  // test's); each call asks the current one.
  errors.show_window = [this](const std::string& message, bool ignore_allowed) {
    return dialogs->ShowErrorMessages(message, ignore_allowed);
  };
  // Shuffles draw from the game's one random sequence.
  data_structures.random.context = &random;
  data_structures.random.draw = [](void* rng, uint32_t n) {
    return static_cast<CRandom*>(rng)->NextBelow(n);
  };
}

std::optional<WriteTarget> CGameCore::FileToWrite(std::string_view name) const {
  if (!SecureMode()) return WriteTarget{TranslatePath(name), WriteScope::kAnywhere};
  if (NameHasFolder(name)) return std::nullopt;
  return WriteTarget{TranslatePath(name), WriteScope::kWorkingFolder};
}

std::optional<WriteTarget> CGameCore::FileToWriteOrReport(std::string_view name) {
  std::optional<WriteTarget> target = FileToWrite(name);
  if (!target) errors.ReportInContext(std::string(kSecureWriteMessage) + std::string(name), false);
  return target;
}

CGameCore::~CGameCore() {
  // The device draws into the game window: it goes first, while the window still exists. The
  // resources free their textures afterwards into an empty table, which does nothing.
  graphics.GraphicsStop();
  graphics.window.form = nullptr;
  // The states go before the window system: side windows leave the message loop as they close.
  states.Clear();
}

}  // namespace zorvex
