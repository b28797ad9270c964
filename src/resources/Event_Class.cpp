/*
 * Reads and writes an event as a version number followed by its list of actions, adds code
 * actions, and links each action to a function id through a resolver passed by the caller.
 */
#include "resources/Event_Class.h"

#include "runner/Support_Read.h"

namespace zorvex {

namespace {
// The smallest stored action: its fixed fields with empty strings and no arguments.
constexpr size_t kMinActionBytes = 64;
}  // namespace

bool CEvent::ReadFrom(CStream& s) {
  // The event is cleared first, so a failed read leaves only the actions read before the failure.
  Clear();
  if (s.ReadInt() != kRecordVersion) return false;
  int32_t count;
  // ReadCount is given the smallest stored action size along with the count.
  if (!ReadCount(s, kMinActionBytes, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    CAction a;
    if (!a.ReadFrom(s)) return false;
    actions.push_back(std::move(a));
  }
  return true;
}

void CEvent::WriteTo(CStream& s) const {
  s.WriteInt(kRecordVersion);
  s.WriteInt(ActionCount());
  for (const CAction& a : actions)
    a.WriteTo(s);
}

CAction& CEvent::AddCodeAction(std::string text) {
  // The reference stays valid only until another action is added, which may move the vector.
  actions.push_back(CAction::FromCode(std::move(text)));
  return actions.back();
}

void CEvent::ResolveFunctions(const FunctionResolver& find, std::vector<std::string>& missing) {
  for (CAction& a : actions) {
    // Every action gets the id found for its name, but only function actions with no id are
    // reported as missing; the same name can be reported more than once.
    a.function_id = find(a.function_name);
    if (a.exe_type == CAction::kExeFunction && a.function_id < 0)
      missing.push_back(a.function_name);
  }
}

}  // namespace zorvex
