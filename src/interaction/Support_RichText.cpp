/*
 * Parses rich text into paragraphs of runs, and falls back to plain text that is split at line
 * ends. The Parser walks the text once. "{" saves the group state and "}" restores it; control
 * words change that state or switch its destination. Char sends each character to the font table,
 * the colour table or the current paragraph, depending on the destination. Fonts and colours are
 * looked up as each character is added, so a run's look is fixed at that moment.
 */
#include "interaction/Support_RichText.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace zorvex {

namespace {

enum class Destination { kText, kFontTable, kColorTable, kSkip };

struct State {
  int32_t font = 0;
  int32_t half_points = 24;
  bool bold = false;
  bool italic = false;
  int32_t color = 0;  // index into the colour table; 0 the automatic colour
  int32_t skip_after_unicode = 1;
  Destination dest = Destination::kText;
};

class Parser {
 public:
  // Starting with one empty paragraph keeps paragraphs_.back() valid for Char.
  explicit Parser(const std::string& t) : t_(t) { paragraphs_.emplace_back(); }

  std::vector<CRichParagraph> Run() {
    State s;
    std::vector<State> stack;
    while (i_ < t_.size()) {
      const char c = t_[i_++];
      if (c == '{') {
        stack.push_back(s);
        // "{\*" opens a destination that is skipped. The "}" that restores the outer state ends
        // the skipping.
        if (t_.compare(i_, 2, "\\*") == 0) s.dest = Destination::kSkip;
      } else if (c == '}') {
        // A font entry that is missing its ";" is finished when its group closes.
        if (s.dest == Destination::kFontTable && pending_font_ >= 0) EndFont();
        if (stack.empty()) break;
        s = stack.back();
        stack.pop_back();
        // The "}" that empties the stack closes the document, and any text after it is ignored. An
        // unmatched "}" also stops parsing.
        if (stack.empty()) break;  // the end of the document
      } else if (c == '\\') {
        ControlWord(s);
      } else if (c == '\r' || c == '\n') {
        // Line breaks of the file mean nothing in rich text.
      } else {
        Char(s, c);
      }
    }
    // A final \par leaves an empty paragraph, which is dropped. At least one paragraph always
    // remains.
    if (paragraphs_.size() > 1 && paragraphs_.back().runs.empty()) paragraphs_.pop_back();
    return std::move(paragraphs_);
  }

 private:
  void ControlWord(State& s) {
    if (i_ >= t_.size()) return;
    const char c = t_[i_];
    // Control symbols: \'hh is one hex byte (nothing if fewer than two characters remain), \*
    // skips, \~ is a no-break space (0xA0), backslash before a line break starts a paragraph, and
    // escaped braces or backslashes are literal. Others are ignored.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i_;
      if (c == '\'') {
        if (i_ + 2 <= t_.size()) {
          const std::string hex = t_.substr(i_, 2);
          i_ += 2;
          Char(s, static_cast<char>(std::strtol(hex.c_str(), nullptr, 16)));
        }
      } else if (c == '*') {
        s.dest = Destination::kSkip;
      } else if (c == '~') {
        Char(s, '\xA0');
      } else if (c == '\r' || c == '\n') {
        Paragraph(s);
      } else if (c == '\\' || c == '{' || c == '}') {
        Char(s, c);
      }
      return;
    }
    std::string word;
    while (i_ < t_.size() && std::isalpha(static_cast<unsigned char>(t_[i_])))
      word.push_back(t_[i_++]);
    bool has_param = false;
    int32_t param = 0;
    const size_t num_start = i_;
    // The parameter is an optional "-" followed by digits. "\b-" reads as parameter 0.
    if (i_ < t_.size() && (t_[i_] == '-' || std::isdigit(static_cast<unsigned char>(t_[i_])))) {
      ++i_;
      while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_])))
        ++i_;
      param = static_cast<int32_t>(
          std::strtol(t_.substr(num_start, i_ - num_start).c_str(), nullptr, 10));
      has_param = true;
    }
    // One space after a control word is its delimiter and is consumed.
    if (i_ < t_.size() && t_[i_] == ' ') ++i_;
    // "\b" and "\b1" turn bold on; "\b0" turns it off.
    const bool on = !has_param || param != 0;
    if (word == "par" || word == "line") {
      Paragraph(s);
    } else if (word == "tab") {
      Char(s, '\t');
    } else if (word == "b") {
      s.bold = on;
    } else if (word == "i") {
      s.italic = on;
    } else if (word == "fs") {
      // The size is kept in half points: "\fs20" becomes 10 points in Char.
      if (has_param && param > 0) s.half_points = param;
    } else if (word == "f") {
      if (s.dest == Destination::kFontTable) {
        // Inside the font table, each \fN starts a new entry and finishes the previous one.
        if (pending_font_ >= 0) EndFont();
        pending_font_ = param;
        font_name_.clear();
      } else {
        s.font = param;
      }
    } else if (word == "cf") {
      s.color = param;
    } else if (word == "plain") {
      s.bold = s.italic = false;
      s.half_points = 24;
      s.font = 0;
      s.color = 0;
    } else if (word == "fonttbl") {
      s.dest = Destination::kFontTable;
    } else if (word == "colortbl") {
      s.dest = Destination::kColorTable;
      colors_.clear();
      red_ = green_ = blue_ = 0;
    } else if (word == "red") {
      red_ = param;
    } else if (word == "green") {
      green_ = param;
    } else if (word == "blue") {
      blue_ = param;
    } else if (word == "uc") {
      s.skip_after_unicode = param;
    } else if (word == "u") {
      const int32_t code = param < 0 ? param + 65536 : param;
      Char(s, code < 256 ? static_cast<char>(code) : '?');
      // The fallback characters that follow stand for the same character.
      for (int32_t k = 0; k < s.skip_after_unicode && i_ < t_.size(); ++k) {
        // A fallback \'hh counts as one character but spans 4 bytes. Braces are never consumed, so
        // skipping cannot leave the group.
        if (t_[i_] == '\\' && t_.compare(i_ + 1, 1, "'") == 0)
          i_ += 4;
        else if (t_[i_] != '{' && t_[i_] != '}')
          ++i_;
      }
    } else if (word == "pict" || word == "info" || word == "stylesheet" || word == "object" ||
               word == "header" || word == "footer" || word == "themedata" ||
               word == "colorschememapping" || word == "latentstyles" || word == "datastore" ||
               word == "listtable" || word == "listoverridetable" || word == "rsidtbl" ||
               word == "generator" || word == "xmlnstbl" || word == "mmathPr") {
      // These destinations are skipped for the rest of their group.
      s.dest = Destination::kSkip;
    }
  }

  void EndFont() {
    // Trailing spaces are trimmed here; leading ones are refused in Char. An empty name is not
    // stored.
    while (!font_name_.empty() && font_name_.back() == ' ')
      font_name_.pop_back();
    if (!font_name_.empty()) fonts_[pending_font_] = font_name_;
    pending_font_ = -1;
    font_name_.clear();
  }

  void Char(const State& s, char c) {
    if (s.dest == Destination::kSkip) return;
    if (s.dest == Destination::kFontTable) {
      if (c == ';') {
        if (pending_font_ >= 0) EndFont();
      } else if (pending_font_ >= 0 && !(font_name_.empty() && c == ' ')) {
        font_name_.push_back(c);
      }
      return;
    }
    if (s.dest == Destination::kColorTable) {
      if (c == ';') {
        // Packed as 0x00BBGGRR: \red255\green0\blue0; gives 0x0000FF. A bare ";" adds entry 0 as
        // 0.
        colors_.push_back(red_ | green_ << 8 | blue_ << 16);
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    CRichRun look;
    auto f = fonts_.find(s.font);
    if (f != fonts_.end()) look.font = f->second;
    // 24 half points give 12 points. 1 gives max(1, 0) = 1.
    look.size = std::max(1, s.half_points / 2);
    look.bold = s.bold;
    look.italic = s.italic;
    // Index 0, or an index past the table, gives the automatic colour 0.
    look.color = s.color > 0 && static_cast<size_t>(s.color) < colors_.size()
                     ? colors_[static_cast<size_t>(s.color)]
                     : 0;
    std::vector<CRichRun>& runs = paragraphs_.back().runs;
    // Consecutive characters with the same look share one run.
    if (runs.empty() || !runs.back().SameLook(look)) runs.push_back(look);
    runs.back().text.push_back(c);
  }

  void Paragraph(const State& s) {
    // \par inside a table or a skipped group starts no paragraph.
    if (s.dest != Destination::kText) return;
    paragraphs_.emplace_back();
  }

  const std::string& t_;
  size_t i_ = 0;
  std::vector<CRichParagraph> paragraphs_;
  std::map<int32_t, std::string> fonts_;
  int32_t pending_font_ = -1;
  std::string font_name_;
  std::vector<int32_t> colors_;
  int32_t red_ = 0, green_ = 0, blue_ = 0;
};

}  // namespace

std::vector<CRichParagraph> ParseRichText(const std::string& text) {
  // Anything not starting with "{\rtf" is plain text. CR LF, CR and LF each end a paragraph, and
  // runs keep the default look.
  if (text.compare(0, 5, "{\\rtf") == 0) return Parser(text).Run();
  std::vector<CRichParagraph> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end, not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.emplace_back();
      continue;
    }
    if (out.back().runs.empty()) out.back().runs.emplace_back();
    out.back().runs.back().text.push_back(c);
  }
  return out;
}

std::string RichTextPlain(const std::vector<CRichParagraph>& paragraphs) {
  std::string out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    // Paragraphs are joined by '\r', so three paragraphs give two separators.
    if (p > 0) out.push_back('\r');
    for (const CRichRun& r : paragraphs[p].runs)
      out += r.text;
  }
  return out;
}

}  // namespace zorvex
