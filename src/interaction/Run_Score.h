// The high-score table: ten places of (name, score) kept in a per-user store in an encoded
// form under a key that carries the game's id, the insertion rule, the settings of the table's
// window and the window itself (shown as a modal overlay with the new name typed in place).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/Platform_Registry.h"

namespace zorvex {

class CGameCore;

// Where the table lives: named string values under a key path, per user. The game's runner
// wires its registry store here; tests put their own in.
class IScoreStore {
 public:
  virtual ~IScoreStore() = default;
  // False when the key or the value is missing (or is no text).
  virtual bool Read(const std::string& key, const std::string& name, std::string& value) = 0;
  // Creates the key when it is missing; false when nothing could be stored.
  virtual bool Write(const std::string& key, const std::string& name, const std::string& value) = 0;
};

// A store that keeps its values for the run only: the table until a lasting store is wired, and
// tests.
class CMemoryScoreStore final : public IScoreStore {
 public:
  bool Read(const std::string& key, const std::string& name, std::string& value) override {
    auto it = values_.find(key + '\n' + name);
    if (it == values_.end()) return false;
    value = it->second;
    return true;
  }
  bool Write(const std::string& key, const std::string& name, const std::string& value) override {
    values_[key + '\n' + name] = value;
    return true;
  }

 private:
  std::map<std::string, std::string> values_;
};

// The lasting store: string values in the per-user registry store, under the current user's root.
class CRegistryScoreStore final : public IScoreStore {
 public:
  explicit CRegistryScoreStore(CRegistryStore& store) : store_(store) {}
  bool Read(const std::string& key, const std::string& name, std::string& value) override {
    return store_.ReadString(RegistryRoot::kCurrentUser, key, name, value);
  }
  bool Write(const std::string& key, const std::string& name, const std::string& value) override {
    return store_.WriteString(RegistryRoot::kCurrentUser, key, name, value);
  }

 private:
  CRegistryStore& store_;
};

inline constexpr int32_t kScorePlaces = 10;
// Longer names are cut: a stored entry holds at most this many characters.
inline constexpr size_t kMaxScoreName = 240;

// The stored form of one entry, scrambled with the game's id.
std::string EncodeScore(const std::string& name, int32_t score, int32_t game_id);
void DecodeScore(const std::string& text, int32_t game_id, std::string& name, int32_t& score);
// "\Software\Zorvex\Scores\" + the decimal game id.
std::string ScoreKey(int32_t game_id);

struct CScoreEntry {
  std::string name;
  int32_t score = 0;
  bool operator==(const CScoreEntry&) const = default;
};

struct CScoreSettings {
  int32_t background = -1;
  bool border = true;
  int32_t back_color = 15793151;
  int32_t new_color = 255;
  int32_t other_color = 0;
  std::string font_name = "Times New Roman";
  int32_t font_size = 12;
  int32_t font_style = 0;
  std::string caption = "Top Ten Players";
  std::string nobody = "<nobody>";
  std::string escape = "press <Escape> to close";
};

// The table of one game in its store.
class CScoreTable {
 public:
  CScoreTable(IScoreStore* store, int32_t game_id, const std::string& nobody)
      : store_(store), game_id_(game_id), nobody_(nobody) {}
  // (nobody text, 0) for a place outside 1-10, a missing key or value.
  CScoreEntry Read(int32_t place) const;
  void Write(int32_t place, const std::string& name, int32_t score);
  // The first place whose score is below `score`, or 0 when there is none.
  int32_t PlaceFor(int32_t score) const;
  // Moves places i ... 9 down one and puts the entry at place i.
  void Insert(int32_t place, const std::string& name, int32_t score);
  // AddHighscore: the place it took, 0 when none.
  int32_t Add(const std::string& name, int32_t score);
  void Clear();

 private:
  IScoreStore* store_;
  int32_t game_id_;
  const std::string& nobody_;
};

// The high-score window's state between showings.
struct CScoreState {
  CScoreSettings settings;
  int32_t new_place = -1;
  std::string entered;
  // Typing in the window: Esc and Enter close; while naming a new entry, backspace removes the
  // last character and characters from 32 on are added. True when the window closes.
  bool Key(uint8_t c);
};

// The table of the running game in its store (none wired: nothing is kept).
CScoreTable GameScores(CGameCore& game);
class IModalOverlay;
// The high-score window as an overlay on the stored table (tests draw it themselves).
std::unique_ptr<IModalOverlay> MakeScoreOverlay(CGameCore& game, CScoreState& state);

// ShowHighscoreTable: the window, modal; the name entered for a new entry is stored.
void ShowHighscoreTable(CGameCore& game, int32_t score);
// draw_highscore into the current target.
void DrawHighscore(CGameCore& game, double x1, double y1, double x2, double y2);

}  // namespace zorvex
