/*
 * Implements the three dialog services behind IDialogService. CSystemDialogService first tries its
 * own TMessageBox, run modally on the message loop. If that fails it uses SDL's message box, and
 * if that fails too it writes to standard error. Errors go to a TErrorForm that is made on the
 * first error and kept. CHeadlessDialogService prints each box and takes one queued answer line
 * per box through NextAnswer, reading it with ParseYesNo or ParseAbortIgnore. Both parsers first
 * reduce the line with Word. CScriptedDialogService appends each call to `shown` and pops its
 * answers from separate queues.
 */
#include "platform/Platform_Dialog.h"

#include <SDL.h>

#include <cctype>

#include "platform/Platform_ErrorForm.h"
#include "platform/Platform_Loop.h"
#include "platform/Platform_MessageBox.h"
#include "platform/Platform_Text.h"
#include "platform/Platform_Window.h"

namespace zorvex {

namespace {
// 1 OK / Yes, 0 No, -1 when the desktop could not show the box.
int ShowSdlBox(SDL_Window* parent, const std::string& caption, const std::string& text,
               bool question) {
  // Without video there is no desktop box, so -1 tells the caller to fall back to standard error.
  if (!PlatformHasVideo()) return -1;
  std::string c = Cp1252ToUtf8(caption), t = Cp1252ToUtf8(text);
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, question ? "Yes" : "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  // A message shows only the first button, so that button takes both Return and Escape; in a
  // question Escape picks No (id 0).
  if (!question) buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  SDL_MessageBoxData data{};
  data.flags = question ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_ERROR;
  data.window = parent;
  data.title = c.c_str();
  data.message = t.c_str();
  data.numbuttons = question ? 2 : 1;
  data.buttons = buttons;
  int pressed = -1;
  // Any button id other than 1, including none, counts as 0.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
  return pressed == 1 ? 1 : 0;
}
// The answer line in lower case without blanks.
std::string Word(const std::string& line) {
  // Drops every blank and lowers ASCII letters, so " Y es " becomes "yes".
  std::string w;
  for (char ch : line)
    if (!std::isspace(static_cast<unsigned char>(ch)))
      w.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return w;
}
}  // namespace

// "a\r\nb" becomes "a\nb", but a lone line feed is simply dropped, so "a\nb" becomes "ab".
std::string ErrorMessageLines(const std::string& message) {
  std::string out;
  out.reserve(message.size());
  for (char ch : message) {
    if (ch == '\n') continue;
    out.push_back(ch == '\r' ? '\n' : ch);
  }
  return out;
}

CSystemDialogService::CSystemDialogService(SDL_Window* parent, CMessageLoop* loop,
                                           std::function<void()> pump)
    : parent_(parent), loop_(loop), pump_(std::move(pump)) {}

CSystemDialogService::~CSystemDialogService() = default;

void CSystemDialogService::SetParent(SDL_Window* parent) {
  parent_ = parent;
  if (error_form_) error_form_->SetParent(parent);
}

bool CSystemDialogService::ShowErrorMessages(const std::string& message, bool ignore_allowed) {
  // Kept for the whole run, so the form's text box goes on collecting every message shown in it.
  if (!error_form_) {
    error_form_ = std::make_unique<TErrorForm>();
    error_form_->SetParent(parent_);
  }
  bool shown = false;
  bool abort = false;
  // Without a loop, `shown` stays false and the message goes to standard error below.
  if (loop_ != nullptr)
    abort = error_form_->ShowModal(message, ignore_allowed, *loop_, pump_, shown);
  if (shown) return abort;
  // Nobody can answer on standard error: the game goes on where it may.
  std::fprintf(stderr, "%s: %s\n", CErrorFormModel::kCaption,
               Cp1252ToUtf8(ErrorMessageLines(message)).c_str());
  // With no one to answer, the result is Abort only when Ignore is not offered.
  return !ignore_allowed;
}

// Our own box where there is a loop to keep going (the game's), the desktop's before.
int CSystemDialogService::ShowBox(const std::string& caption, const std::string& text,
                                  bool question) {
  if (loop_ != nullptr) {
    TMessageBox box;
    const int answer = box.ShowModal(caption, text, question, parent_, *loop_, pump_);
    // A negative answer means our box could not be shown, so the desktop's box is tried next.
    if (answer >= 0) return answer;
  }
  return ShowSdlBox(parent_, caption, text, question);
}

void CSystemDialogService::ShowMessage(const std::string& caption, const std::string& text) {
  // Prints only when neither box could be shown.
  if (ShowBox(caption, text, false) < 0)
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
}

bool CSystemDialogService::AskYesNo(const std::string& caption, const std::string& text) {
  int r = ShowBox(caption, text, true);
  if (r >= 0) return r == 1;
  // Nobody can answer on standard error; take the default and say so.
  std::fprintf(stderr, "%s: %s [Yes]\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
  // Yes is the default, the same answer a Return key gives.
  return true;
}

bool CSystemDialogService::Prompt(const std::string& caption, const std::string& text,
                                  std::string&) {
  std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(),
               Cp1252ToUtf8(ErrorMessageLines(text)).c_str());
  // `answer` is never written.
  return false;
}

bool ParseAbortIgnore(const std::string& line, bool& abort) {
  std::string w = Word(line);
  // The whole reduced line must match, so "aborting" is refused while " A " is accepted.
  if (w == "abort" || w == "a") {
    abort = true;
    return true;
  }
  if (w == "ignore" || w == "i") {
    abort = false;
    return true;
  }
  return false;
}

bool ParseYesNo(const std::string& line, bool& yes) {
  std::string w = Word(line);
  if (w == "yes" || w == "y") {
    yes = true;
    return true;
  }
  if (w == "no" || w == "n") {
    yes = false;
    return true;
  }
  return false;
}

void CHeadlessDialogService::SetAnswers(std::vector<std::string> answers) {
  // Replaces any answers still queued.
  answers_.assign(answers.begin(), answers.end());
}

bool CHeadlessDialogService::NextAnswer(std::string& answer) {
  if (answers_.empty()) return false;
  answer = answers_.front();
  answers_.pop_front();
  return true;
}

void CHeadlessDialogService::ShowMessage(const std::string& caption, const std::string& text) {
  std::fprintf(out_, "[dialog] %s: %s\n", Cp1252ToUtf8(caption).c_str(),
               Cp1252ToUtf8(text).c_str());
  std::fflush(out_);
  std::string ignored;
  // A message also uses up a line, which keeps the answer lines in step with the boxes.
  NextAnswer(ignored);
}

bool CHeadlessDialogService::AskYesNo(const std::string& caption, const std::string& text) {
  std::fprintf(out_, "[dialog] %s: %s\n", Cp1252ToUtf8(caption).c_str(),
               Cp1252ToUtf8(text).c_str());
  std::fflush(out_);
  std::string line;
  bool yes = true;
  // A line that is neither yes nor no is still used up, and the answer is Yes.
  if (NextAnswer(line) && ParseYesNo(line, yes)) return yes;
  return true;
}

bool CHeadlessDialogService::ShowErrorMessages(const std::string& message, bool ignore_allowed) {
  std::fprintf(out_, "[error] %s\n", Cp1252ToUtf8(ErrorMessageLines(message)).c_str());
  std::fflush(out_);
  std::string line;
  bool abort = false;
  // "ignore" while Ignore is not offered still returns true (abort); with no usable line, the same
  // rule as the system service applies.
  if (NextAnswer(line) && ParseAbortIgnore(line, abort)) return abort || !ignore_allowed;
  return !ignore_allowed;
}

bool CHeadlessDialogService::Prompt(const std::string& caption, const std::string& text,
                                    std::string& answer) {
  std::fprintf(out_, "[dialog] %s: %s\n", Cp1252ToUtf8(caption).c_str(),
               Cp1252ToUtf8(ErrorMessageLines(text)).c_str());
  std::fflush(out_);
  return NextAnswer(answer);
}

bool CScriptedDialogService::Prompt(const std::string& caption, const std::string& text,
                                    std::string& answer) {
  shown.push_back({Shown::kPrompt, caption, text});
  // The prompt is recorded even when no answer is left.
  if (prompt_answers.empty()) return false;
  answer = prompt_answers.front();
  prompt_answers.pop_front();
  return true;
}

bool CScriptedDialogService::ShowErrorMessages(const std::string& message, bool ignore_allowed) {
  shown.push_back({Shown::kError, CErrorFormModel::kCaption, message, ignore_allowed});
  bool abort = false;
  if (!error_aborts.empty()) {
    abort = error_aborts.front();
    error_aborts.pop_front();
  }
  // With an empty queue, abort stays false, so only a missing Ignore aborts.
  return abort || !ignore_allowed;
}

void CScriptedDialogService::ShowMessage(const std::string& caption, const std::string& text) {
  shown.push_back({Shown::kMessage, caption, text});
}

bool CScriptedDialogService::AskYesNo(const std::string& caption, const std::string& text) {
  shown.push_back({Shown::kQuestion, caption, text});
  // An empty queue answers Yes.
  if (answers.empty()) return true;
  bool a = answers.front();
  answers.pop_front();
  return a;
}

}  // namespace zorvex
