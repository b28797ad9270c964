// The built-in variables of game code: the argument array, the fields of instances, and the
// game's state (room, score, input, event context, errors), each a getter and, when writable,
// a setter in the language's built-in variable table.
#pragma once

#include <cstdint>
#include <string>

namespace zorvex {

class CGameCore;

// Registers every built-in variable once (a second call adds nothing).
void RegisterBuiltinVariables(CGameCore& game);

// The messages of the setters.
inline constexpr const char* kUnexistingRoomMessage = "Unexisting room number: ";
inline constexpr const char* kRoomSpeedMessage = "Trying to set the room speed to a value <= 0.";

// The directory the game was started from, without a trailing separator: the game file's
// directory, or the runner's own when the game is inside the runner.
std::string ProgramDirectory(const CGameCore& game);

// Writing lives or health as the variables do: the no-more-lives (no-more-health) events run for
// every instance when the value falls from above 0 to 0 or below.
void ChangeLives(CGameCore& game, int32_t lives);
void ChangeHealth(CGameCore& game, double health);

}  // namespace zorvex
