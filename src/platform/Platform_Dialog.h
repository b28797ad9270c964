// Every box that waits for the player goes through one dialog service. Before the game window
// has graphics, boxes are the desktop's (SDL's message box, or standard error when there is
// none); headless runs print them and take scripted answers; tests record them.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace zorvex {

class CMessageLoop;
class TErrorForm;

class IDialogService {
 public:
  virtual ~IDialogService() = default;
  // The simple message box with one OK button. Texts are Windows-1252.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The Yes/No question; true for Yes. Yes is the default answer.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // The error window: the message joins the text of every error shown in this run, and the
  // window waits for the player. True when the player asks to abort; Ignore is offered only
  // when `ignore_allowed`.
  virtual bool ShowErrorMessages(const std::string& message, bool ignore_allowed) = 0;
  // A dialog of the game (message, question, input, menu, picker, high scores) that nobody can
  // see: it is announced and answered by script where there is one. False when no answer line
  // is left, and the caller takes its default.
  virtual bool Prompt(const std::string& caption, const std::string& text, std::string& answer) = 0;
};

// The lines of an error message as the error window shows them: split at carriage returns,
// line feeds dropped, joined here by line feeds.
std::string ErrorMessageLines(const std::string& message);

// Messages and questions in our own box (TMessageBox), run modally on the message loop and
// turning `pump` while it waits, over the given window when there is one; without a loop the
// desktop's own box; standard error ("CAPTION: TEXT") when neither can be shown.
// The error window is a window of its own, run modally on the message loop, turning `pump` (the
// game's wait pump) while it waits; when it cannot be shown, the message goes to standard error
// ("Error Messages: TEXT") and is ignored if allowed.
class CSystemDialogService : public IDialogService {
 public:
  explicit CSystemDialogService(SDL_Window* parent = nullptr, CMessageLoop* loop = nullptr,
                                std::function<void()> pump = nullptr);
  ~CSystemDialogService() override;
  void SetParent(SDL_Window* parent);
  void ShowMessage(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  bool ShowErrorMessages(const std::string& message, bool ignore_allowed) override;
  // Standard error ("CAPTION: TEXT"); never an answer.
  bool Prompt(const std::string& caption, const std::string& text, std::string& answer) override;

 private:
  // 1 OK or Yes, 0 No, -1 when no box could be shown.
  int ShowBox(const std::string& caption, const std::string& text, bool question);

  SDL_Window* parent_;
  CMessageLoop* loop_;
  std::function<void()> pump_;
  std::unique_ptr<TErrorForm> error_form_;  // made on the first error, kept for the run
};

// Prints "[dialog] CAPTION: TEXT" for every box and takes the next scripted answer, or the
// default when there is none. Every box uses up one answer line; for a question, "yes"/"y" and
// "no"/"n" (any letter case) answer it and other lines give the default. The error window
// prints "[error] TEXT" (the message's lines joined by line feeds); "abort"/"a" and
// "ignore"/"i" answer it, and its default is Ignore where Ignore is offered.
class CHeadlessDialogService : public IDialogService {
 public:
  explicit CHeadlessDialogService(std::FILE* out = stderr) : out_(out) {}
  void SetAnswers(std::vector<std::string> answers);
  void ShowMessage(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  bool ShowErrorMessages(const std::string& message, bool ignore_allowed) override;
  // "[dialog] CAPTION: TEXT" (the text's lines joined by line feeds) and the next answer line.
  bool Prompt(const std::string& caption, const std::string& text, std::string& answer) override;

 private:
  bool NextAnswer(std::string& answer);
  std::FILE* out_;
  std::deque<std::string> answers_;
};

// For tests: records every box and answers questions from a queue (Yes when it is empty) and
// error windows from another (Ignore where offered when it is empty; true means Abort).
class CScriptedDialogService : public IDialogService {
 public:
  struct Shown {
    enum Kind { kMessage, kQuestion, kError, kPrompt } kind;
    std::string caption;  // for an error: "Error Messages"
    std::string text;
    bool ignore_allowed = false;
  };
  void ShowMessage(const std::string& caption, const std::string& text) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  bool ShowErrorMessages(const std::string& message, bool ignore_allowed) override;
  bool Prompt(const std::string& caption, const std::string& text, std::string& answer) override;

  std::vector<Shown> shown;
  std::deque<bool> answers;
  std::deque<bool> error_aborts;
  std::deque<std::string> prompt_answers;  // for Prompt; none left: no answer
};

// Reads an answer line of the error window; false when it says neither abort nor ignore.
bool ParseAbortIgnore(const std::string& line, bool& abort);

// Parses a yes/no answer line; false when it says neither.
bool ParseYesNo(const std::string& line, bool& yes);

}  // namespace zorvex
