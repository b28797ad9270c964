// The run state of the scripting language, one per game: name tables, built-in variables,
// globals, constants, the recorded code error, the argument array and the links to the rest of
// the game (function table, error path, resources and scripts, the current room's instances).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "code/Code_Constant.h"
#include "code/Code_Main.h"
#include "code/Code_Variable.h"
#include "code/RValue.h"
#include "code/Variable_BuiltIn.h"
#include "code/Variable_Class.h"
#include "code/Variable_Main.h"

namespace zorvex {

class CCallHost;
class CFunctionTable;
class CErrorReporter;
class CInstanceWorld;
class CLanguageLookup;

constexpr int kArgumentCount = 16;

// Where the most recent id lookups found their instances in the active list.
struct CInstanceIdCache {
  int32_t newer = -1;
  int32_t older = -1;
};

// The argument array of one call, argument0 .. argument15, with its clean mark: every entry
// from `dirty` on holds real 0, so a call clears only the entries below it that its own
// arguments do not cover.
struct CArgumentFrame {
  RValue values[kArgumentCount];
  int dirty = 0;
};

// Scratch state of the interpreter: argument frames by call depth (reused, so calls do not
// allocate) and the nesting of executions.
//
// The rule of this state: no reference or pointer into a container that can grow lives across
// an evaluation. Evaluating an argument can make a call at a new depth, which grows `frames`;
// so every frame is a heap object of its own whose address never moves, and code keeps
// pointers to frames, never into the vector that owns them.
struct CExecState {
  std::vector<std::unique_ptr<CArgumentFrame>> frames;
  int frame_count = 0;  // frames.size(), kept for the push
  int arg_depth = 0;
  // Executions in progress: those begun by RunCode and script calls from code alike; none
  // may start at kMaxCallDepth.
  int depth = 0;
  // The lowest frame address an execution may have (the backstop): kMaxExecutionStack below
  // the frame of the outermost one, which sets it.
  uintptr_t stack_limit = 0;
  // Passed as the result slot where nobody will read it; assignments skip copying into it.
  RValue discard;

  // The argument frame for the call at the current depth; stays put until popped.
  CArgumentFrame& PushArguments() {
    if (arg_depth == frame_count) [[unlikely]]
      AddFrame();
    return *frames[static_cast<size_t>(arg_depth++)];
  }
  [[gnu::noinline]] void AddFrame() {
    frames.push_back(std::make_unique<CArgumentFrame>());
    frame_count = static_cast<int>(frames.size());
  }
  void PopArguments() { --arg_depth; }
};

class CLanguage {
 public:
  CLanguage();
  ~CLanguage();
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;

  // Links the host that runs the code: handlers and built-in variables receive it, calls go through
  // its function table and reported errors through its error path.
  void Attach(CCallHost* owner, CFunctionTable* function_table, CErrorReporter* reporter) {
    host = owner;
    functions = function_table;
    errors = reporter;
  }

  CCallHost* host = nullptr;
  CFunctionTable* functions = nullptr;
  CErrorReporter* errors = nullptr;
  // Wired by the game once its resources are read; null means no resources, scripts or
  // extension functions.
  CLanguageLookup* lookup = nullptr;
  // The current room's instance lists; null while there is no room.
  CInstanceWorld* world = nullptr;
  // Message boxes raised while loading (invalid constants, a full built-in variable table).
  std::function<void(const std::string& message)> show_message;

  // The game setting: reading a missing variable or element yields real 0.
  bool uninitialised_as_zero = false;

  CVariableNames names;
  CBuiltinVariableTable builtins;
  CGlobalVariables globals;
  CConstantTable constants;
  CCodeError error;
  // argument0 .. argument15: the arguments of the innermost script call in progress. A script
  // call points these at a frame of its own for its duration and back afterwards
  // (CArgumentsInUse), which is how the caller's values are kept.
  // Both point into outer_ until a call takes them over; set by the constructor, as outer_
  // is declared further down.
  RValue* arguments = nullptr;
  int* arguments_dirty = nullptr;  // the clean mark of that frame
  CInstanceIdCache id_cache;
  CExecState exec;

  // Writes argument i of the current call; every write of an argument variable goes here so
  // that the array's clean mark stays true.
  void WriteArgument(int i, const RValue& v) {
    arguments[i] = v;
    if (i >= *arguments_dirty) *arguments_dirty = i + 1;
  }

  // The code of script `index` as the lookup gives it; null when there is none. The answer is
  // remembered per lookup (a lookup keeps a script's code for as long as it lives), so a call
  // asks the lookup once.
  CCode* ScriptCode(int32_t index) {
    if (script_owner_ == lookup && static_cast<uint32_t>(index) < script_codes_.size())
      if (CCode* code = script_codes_[static_cast<uint32_t>(index)]) [[likely]]
        return code;
    return FindScriptCode(index);
  }

  void ShowMessage(const std::string& message) const {
    if (show_message) show_message(message);
  }

  // Local variable lists come and go with executions; emptied lists are kept for reuse so
  // that a script call does not allocate.
  CVariableList* AcquireLocals();
  void ReleaseLocals(CVariableList* list);
  // Blocks of local variable slots (CVariableContext::slots), reused the same way: a block
  // has at least `count` slots, none holding a variable; releasing one removes the variables
  // of its first `count` slots.
  std::vector<RVariable>* AcquireSlots(int32_t count);
  void ReleaseSlots(std::vector<RVariable>* block, int32_t count);

 private:
  CCode* FindScriptCode(int32_t index);

  const CLanguageLookup* script_owner_ = nullptr;  // the lookup that gave script_codes_
  std::vector<CCode*> script_codes_;               // by script index, null until first asked
  std::vector<std::unique_ptr<CVariableList>> free_locals_;
  std::vector<std::unique_ptr<std::vector<RVariable>>> free_slots_;
  CArgumentFrame outer_{{}, kArgumentCount};  // that of code not run by a script call
};

inline void ClearError(CLanguage& lang) {
  lang.error.recorded = false;
}

// Pushes an argument frame for one call and pops it on every way out of the scope.
class CArgumentScope {
 public:
  explicit CArgumentScope(CExecState& s) : s_(s), frame(s.PushArguments()) {}
  ~CArgumentScope() { s_.PopArguments(); }
  CArgumentScope(const CArgumentScope&) = delete;
  CArgumentScope& operator=(const CArgumentScope&) = delete;

 private:
  CExecState& s_;

 public:
  CArgumentFrame& frame;
};

// Makes a frame the argument array of the code about to run; the caller's array comes back
// when the scope ends, however it ends.
class CArgumentsInUse {
 public:
  CArgumentsInUse(CLanguage& lang, CArgumentFrame& frame)
      : lang_(lang), saved_(lang.arguments), saved_dirty_(lang.arguments_dirty) {
    lang.arguments = frame.values;
    lang.arguments_dirty = &frame.dirty;
  }
  ~CArgumentsInUse() {
    lang_.arguments = saved_;
    lang_.arguments_dirty = saved_dirty_;
  }
  CArgumentsInUse(const CArgumentsInUse&) = delete;
  CArgumentsInUse& operator=(const CArgumentsInUse&) = delete;

 private:
  CLanguage& lang_;
  RValue* saved_;
  int* saved_dirty_;
};

}  // namespace zorvex
