// Events and actions written as text: the event keys of objects ("step_end",
// "collision:obj_wall", "keyboard:vk_left") and the action lists of events and time line
// moments (code, a code file, action objects by library and id, or a list of these).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "resources/Event_Class.h"
#include "zorvex-build/Builder_Json.h"

namespace zorvex {

struct CProject;

// Where the actions of an event come from: the JSON file (for messages and code files).
struct CActionSource {
  CProject& project;
  std::filesystem::path base;  // folder that code file names are relative to
  std::string base_display;    // that folder as messages show it ("objects")
  std::string file;            // the JSON file as messages show it
};

// Turns an event key into its type and number; false with the reason.
bool ParseEventKey(const CProject& project, const std::string& key, int32_t& type, int32_t& number,
                   std::string& why);

// Reads the actions of one event (or moment) into `event`; `field` is the value's place in the
// file ("events.step") for messages.
bool ReadEventActions(const CActionSource& source, const Json& value, const std::string& field,
                      CEvent& event, std::string& error);

// The key ParseEventKey reads back as this event ("keyboard:vk_left", "mouse:left_press",
// "collision:" + other_object); empty when there is none (a collision without a name, a draw
// event of another number, ...).
std::string EventKeyText(int32_t type, int32_t number, const std::string& other_object);

// Notes what the runner compiles of an action, as it will compile it, for the compile check:
// the code of a code or variable action (under `code_field`, or `args_field` for a variable),
// the function's name (`function_field`) and the arguments that are expressions
// (`args_field` + "[i]").
void NoteActionCode(const CActionSource& source, const CAction& a,
                    const std::string& function_field, const std::string& args_field,
                    const std::string& code_field, const std::string& code_file);

// An applies-to target: "self" (-1), "other" (-2) or an object's name; false with the reason.
bool ParseAppliesTo(const CProject& project, const Json& target, int32_t& out, std::string& why);

// A key code by name ("vk_left", "A", "7", "37").
bool ParseKeyName(const std::string& name, int32_t& code);

}  // namespace zorvex
