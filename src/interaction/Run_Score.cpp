/*
 * Stores, ranks and shows a ten-place high-score table. EncodeScore and DecodeScore turn one entry
 * into a string of letters scrambled with the game id. CScoreTable reads and writes those strings,
 * one value per place under ScoreKey, through an IScoreStore, and PlaceFor with Insert keeps the
 * places in falling score order by shifting lower entries down. ShowHighscoreTable inserts a new
 * score with an empty name and lets the player type the name through CScoreState::Key, in a modal
 * overlay or, when no overlay can run, through a prompt. It then rewrites that place with the
 * typed name. DrawHighscore paints the stored table into a rectangle with the game's text
 * functions.
 */
#include "interaction/Run_Score.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "code/Code_Round.h"
#include "graphics/Graphics_Main.h"
#include "graphics/Graphics_Text.h"
#include "interaction/Run_Dialog.h"
#include "interaction/Run_Interaction.h"
#include "run/IO_Main.h"
#include "run/Run_Game.h"

namespace zorvex {

namespace {

// Game arithmetic on 32-bit integers wraps around.
int32_t Wrap(int64_t v) {
  // Going through uint32_t keeps the low 32 bits of v read as a signed value, so 2^31 comes back
  // as -2^31.
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

std::string EncodeScore(const std::string& name, int32_t score, int32_t game_id) {
  // Only the first kMaxScoreName characters are kept, and the result is 2 × (16 + length) letters
  // long.
  const size_t length = std::min(name.size(), kMaxScoreName);
  // Sixteen slots hold the score's base-256 digits, lowest first, followed by one slot per name
  // byte.
  std::vector<int32_t> e(16 + length);
  int32_t s = score;
  // Example: score 300 gives e[0] = 44 and e[1] = 1, with zeros after. Any 32-bit score is used up
  // after four divisions, so slots 4 to 15 end up 0.
  for (size_t k = 0; k < 16; ++k) {
    e[k] = s % 256;  // C++ division truncates: the remainder keeps the dividend's sign
    s /= 256;
  }
  for (size_t k = 0; k < length; ++k)
    e[16 + k] = static_cast<uint8_t>(name[k]);
  std::string text;
  text.reserve(e.size() * 2);
  for (size_t k = 0; k < e.size(); ++k) {
    // Each slot is shifted by its index plus one plus the game id, so the same byte encodes
    // differently per slot and per game. The value is written as two letters counted from 65, one
    // for its high 4 bits and one for its low 4 bits. With game id 0, e[0] = 44 gives v = 45,
    // written "CN".
    const int32_t v = Wrap(int64_t{e[k]} + static_cast<int64_t>(k) + 1 + game_id) % 256;
    text.push_back(static_cast<char>(v / 16 + 65));
    text.push_back(static_cast<char>(v % 16 + 65));
  }
  return text;
}

// Reverses EncodeScore only for the same game id, and an odd trailing character is ignored.
void DecodeScore(const std::string& text, int32_t game_id, std::string& name, int32_t& score) {
  const size_t n = text.size() / 2;
  uint32_t sum = 0;
  name.clear();
  for (size_t j = 0; j < n; ++j) {
    // 1105 is 65 × 16 + 65, the offset both letters carry. "CN" gives 67 × 16 + 78 − 1105 = 45.
    const int64_t raw = int64_t{static_cast<uint8_t>(text[2 * j])} * 16 +
                        static_cast<uint8_t>(text[2 * j + 1]) - 1105;
    // This undoes the per-slot shift: with game id 0 and j = 0, 45 becomes 44.
    int32_t d = Wrap(raw - static_cast<int64_t>(j) - 1 - game_id) % 256;
    // Folds a negative remainder back into 0 to 255.
    if (d < 0) d += 256;
    // Only the first four slots rebuild the score, lowest byte first: 44 + 1 × 256 = 300.
    if (j < 4) sum += static_cast<uint32_t>(d) << (8 * j);
    // Slots from 16 on rebuild the name, one character each.
    if (j >= 16) name.push_back(static_cast<char>(d));
  }
  score = static_cast<int32_t>(sum);
}

std::string ScoreKey(int32_t game_id) {
  return "\\Software\\Zorvex\\Scores\\" + std::to_string(game_id);
}

// Any failed read gives the nobody text with score 0, so an empty store reads as kScorePlaces rows
// of (nobody text, 0).
CScoreEntry CScoreTable::Read(int32_t place) const {
  std::string text;
  if (place < 1 || place > kScorePlaces || !store_ ||
      !store_->Read(ScoreKey(game_id_), "Rank" + std::to_string(place), text))
    return {nobody_, 0};
  CScoreEntry e;
  DecodeScore(text, game_id_, e.name, e.score);
  return e;
}

// Does nothing for a place out of range or when no store is wired, and the store's own result is
// dropped.
void CScoreTable::Write(int32_t place, const std::string& name, int32_t score) {
  if (place < 1 || place > kScorePlaces || !store_) return;
  store_->Write(ScoreKey(game_id_), "Rank" + std::to_string(place),
                EncodeScore(name, score, game_id_));
}

// The comparison is strict, so a score equal to a stored one ranks below it. On an empty table any
// score above 0 takes place 1, and a score of 0 or less takes no place.
int32_t CScoreTable::PlaceFor(int32_t score) const {
  for (int32_t i = 1; i <= kScorePlaces; ++i)
    if (Read(i).score < score) return i;
  return 0;
}

// Walks from the bottom up so each entry is copied before it is overwritten. For place 3, entry 9
// goes to 10, then 8 to 9, down to 3 to 4, and the old last entry is lost. For place 10 the loop
// does not run.
void CScoreTable::Insert(int32_t place, const std::string& name, int32_t score) {
  for (int32_t c = kScorePlaces - 1; c >= place; --c) {
    const CScoreEntry e = Read(c);
    Write(c + 1, e.name, e.score);
  }
  Write(place, name, score);
}

int32_t CScoreTable::Add(const std::string& name, int32_t score) {
  const int32_t place = PlaceFor(score);
  if (place > 0) Insert(place, name, score);
  return place;
}

// Resets every place to the same (nobody text, 0) that an empty store reads as.
void CScoreTable::Clear() {
  for (int32_t i = 1; i <= kScorePlaces; ++i)
    Write(i, nobody_, 0);
}

// With no new entry (new_place of -1 or 0), only the closing codes matter. Codes below 32 other
// than backspace are never added to the name.
bool CScoreState::Key(uint8_t c) {
  if (c == 27 || c == 13) return true;
  if (new_place > 0) {
    if (c == 8) {
      if (!entered.empty()) entered.pop_back();
    } else if (c >= 32) {
      entered.push_back(static_cast<char>(c));
    }
  }
  return false;
}

// The table holds the nobody text by reference into the interaction's score settings, so it must
// not outlive that state. A null score_store gives a table that reads every place as nobody and
// writes nothing.
CScoreTable GameScores(CGameCore& game) {
  CInteraction& in = game.Get<CInteraction>();
  return CScoreTable(in.score_store, game.game_id, in.scores.settings.nobody);
}

namespace {

// The client area of the score window, before the frame and caption bar are added around it.
constexpr int32_t kWindowWidth = 360;
constexpr int32_t kWindowHeight = 400;

class CScoreOverlay final : public IModalOverlay {
 public:
  // The places are read once here, so the window shows the table as it stood when it opened. The
  // window is centred in the game's region, and cx_, cy_ mark the client area inside the frame and
  // caption bar.
  CScoreOverlay(CGameCore& game, CScoreState& state) : s_(state), painter_(game) {
    const CScoreTable table = GameScores(game);
    for (int32_t n = 1; n <= kScorePlaces; ++n)
      rows_[static_cast<size_t>(n - 1)] = table.Read(n);
    // The background is used only when it exists and has an image; otherwise only the fill colour
    // shows.
    if (const CBackground* b = game.resources.backgrounds.Get(s_.settings.background))
      if (b->image.exists()) background_ = &b->image;
    const int32_t frame = s_.settings.border ? CMessageDialog::kFrame : 0;
    const int32_t bar = s_.settings.border ? CMessageDialog::kCaptionBar : 0;
    window_w_ = kWindowWidth + 2 * frame;
    window_h_ = kWindowHeight + 2 * frame + bar;
    wx_ = (game.graphics.window.region_width - window_w_) / 2;
    wy_ = (game.graphics.window.region_height - window_h_) / 2;
    cx_ = wx_ + frame;
    cy_ = wy_ + frame + bar;
  }

  void Input(const InputMessage& m, int32_t, int32_t) override {
    // Only character messages go into the name. When Key reports a closing code, Done turns true
    // and the modal loop ends.
    if (m.kind == InputKind::kChar && s_.Key(static_cast<uint8_t>(m.code))) done_ = true;
  }

  void Draw(CGraphics&) override {
    const CScoreSettings& st = s_.settings;
    if (st.border) {
      painter_.Fill(wx_, wy_, window_w_, window_h_, 0x504030, 1);
      painter_.Frame(wx_, wy_, window_w_, window_h_, 0xB4A08C, 1);
      painter_.Fill(wx_ + CMessageDialog::kFrame, wy_ + CMessageDialog::kFrame, kWindowWidth,
                    CMessageDialog::kCaptionBar, 0x8E5A2F, 1);
      const CFont& cf = painter_.Font("MS Sans Serif", 8, 1);
      painter_.Text(
          cf, wx_ + CMessageDialog::kFrame + 6,
          wy_ + CMessageDialog::kFrame + (CMessageDialog::kCaptionBar - cf.LineHeight()) / 2,
          st.caption, -1, 0xFFFFFF, 1);
    }
    painter_.Fill(cx_, cy_, kWindowWidth, kWindowHeight, st.back_color, 1);
    if (background_) painter_.Stretch(*background_, cx_, cy_, kWindowWidth, kWindowHeight, 1);
    const CFont& f = painter_.Font(st.font_name, st.font_size, st.font_style);
    for (int32_t n = 1; n <= kScorePlaces; ++n) {
      const CScoreEntry& e = rows_[static_cast<size_t>(n - 1)];
      const int32_t colour = n == s_.new_place ? st.new_color : st.other_color;
      // Rows start 48 pixels below the client top, 32 apart, with the text centred in a 25-pixel
      // band. With a line height of 15, place 1 sits at cy_ + 53.
      const int32_t y = cy_ + 16 + 32 * n + (25 - f.LineHeight()) / 2;
      const std::string rank = std::to_string(n) + ".";
      // The rank is right-aligned at cx_ + 42 and the score at cx_ + 338; the name starts at cx_ +
      // 48 and is cut to 210 pixels.
      painter_.Text(f, cx_ + 42 - painter_.TextWidth(f, rank), y, rank, -1, colour, 1);
      // The new place shows the text typed so far with '|' as a caret. Its score comes from the
      // snapshot, which already holds the inserted score.
      const std::string name = n == s_.new_place ? s_.entered + "|" : e.name;
      DrawClipped(f, cx_ + 48, y, name, 210, colour);
      const std::string score = std::to_string(e.score);
      painter_.Text(f, cx_ + 338 - painter_.TextWidth(f, score), y, score, -1, colour, 1);
    }
    const CFont& small = painter_.Font("MS Sans Serif", 8, 0);
    painter_.Text(small, cx_ + 112, cy_ + 376, st.escape, -1, st.other_color, 1);
  }

  bool Done() const override { return done_; }
  void Cancel() override { done_ = true; }

 private:
  // A name too wide for its label shows its beginning only.
  void DrawClipped(const CFont& f, int32_t x, int32_t y, std::string text, int32_t w,
                   int32_t colour) {
    // Drops one character at a time until the text fits, so nothing is drawn when even the first
    // character is too wide.
    while (!text.empty() && painter_.TextWidth(f, text) > w)
      text.pop_back();
    painter_.Text(f, x, y, text, -1, colour, 1);
  }

  CScoreState& s_;
  CDialogPainter painter_;
  std::array<CScoreEntry, kScorePlaces> rows_;
  const CBitmap32* background_ = nullptr;
  int32_t window_w_ = 0, window_h_ = 0, wx_ = 0, wy_ = 0, cx_ = 0, cy_ = 0;
  bool done_ = false;
};

// The table as a headless run prints it: one line per place.
std::string TableText(const CScoreTable& table, const CScoreState& s) {
  std::string text;
  for (int32_t n = 1; n <= kScorePlaces; ++n) {
    const CScoreEntry e = table.Read(n);
    // Places are separated by carriage returns, with none before the first.
    if (n > 1) text += '\r';
    // The new place shows only the caret, because nothing has been typed when the prompt text is
    // built.
    text += std::to_string(n) + ". " + (n == s.new_place ? std::string("|") : e.name) + " " +
            std::to_string(e.score);
  }
  return text;
}

}  // namespace

std::unique_ptr<IModalOverlay> MakeScoreOverlay(CGameCore& game, CScoreState& state) {
  return std::make_unique<CScoreOverlay>(game, state);
}

void ShowHighscoreTable(CGameCore& game, int32_t score) {
  CScoreState& s = game.Get<CInteraction>().scores;
  CScoreTable table = GameScores(game);
  // Reset before ranking, so a place from an earlier showing is never reused; -1 means no new
  // entry.
  s.new_place = -1;
  const int32_t place = table.PlaceFor(score);
  if (place > 0) {
    s.new_place = place;
    // The score goes in at once with an empty name, so the window or prompt already shows its row.
    // The name is filled in after the player closes.
    table.Insert(place, "", score);
  }
  s.entered.clear();
  if (OverlayAvailable(game)) {
    CScoreOverlay overlay(game, s);
    // Blocks until the overlay is done; the overlay edits s through the reference it holds.
    RunModalOverlay(game, overlay);
  } else {
    // Without a player the answer line is the name typed in place.
    std::string answer;
    if (PromptAnswer(game, "High Scores", TableText(table, s), answer) && s.new_place > 0) {
      // Each character passes through Key, so backspace edits the answer and characters below 32
      // are dropped.
      for (char c : answer)
        s.Key(static_cast<uint8_t>(c));
    }
  }
  // The score is read back from the store, so the row keeps exactly what Insert put there, now
  // with the typed name.
  if (s.new_place > 0) table.Write(s.new_place, s.entered, table.Read(s.new_place).score);
}

void DrawHighscore(CGameCore& game, double x1, double y1, double x2, double y2) {
  CGraphics& g = game.graphics;
  // Each place gets a tenth of the box height, rounded. A box from y1 = 0 to y2 = 200 puts place 3
  // at y = 40.
  const int64_t row = RoundToInt64((y2 - y1) / 10);
  const int64_t width = RoundToInt64(x2 - x1);
  const int64_t left = RoundToInt64(x1);
  const int64_t top = RoundToInt64(y1);
  const CScoreTable table = GameScores(game);
  for (int32_t n = 1; n <= kScorePlaces; ++n) {
    const CScoreEntry e = table.Read(n);
    const double y = static_cast<double>(top + (n - 1) * row);
    DrawText(g, game.resources.fonts, game.resources.sprites, static_cast<double>(left), y, e.name,
             -1, -1, CTextStyle{});
    const std::string s = std::to_string(e.score);
    // Measured with the same font arguments as the drawing, so the score ends at left + width.
    const int32_t sw = StringWidth(g, game.resources.fonts, s, -1, -1);
    DrawText(g, game.resources.fonts, game.resources.sprites,
             static_cast<double>(left + width - sw), y, s, -1, -1, CTextStyle{});
  }
}

}  // namespace zorvex
