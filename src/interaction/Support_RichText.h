// The rich text the game information (and text splash screens) are stored in, read into
// paragraphs of runs with one font, size, style and colour each. What is understood: groups,
// \par and \line, \tab, \'hh, \b, \i, \ul (read, not drawn), \fs, \f with the font table, \cf
// with the colour table, \plain, \u with its fallback; pictures, objects, the information group,
// the style sheet and every "\*" destination are skipped. Text that does not start with
// "{\rtf" is plain text, one paragraph per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvex {

struct CRichRun {
  std::string text;  // Windows-1252; a tab stays '\t'
  std::string font = "Arial";
  int32_t size = 12;  // points
  bool bold = false;
  bool italic = false;
  int32_t color = 0;  // 0x00BBGGRR

  bool SameLook(const CRichRun& o) const {
    return font == o.font && size == o.size && bold == o.bold && italic == o.italic &&
           color == o.color;
  }
};

struct CRichParagraph {
  std::vector<CRichRun> runs;
};

std::vector<CRichParagraph> ParseRichText(const std::string& text);
// The text alone, paragraphs joined by carriage returns.
std::string RichTextPlain(const std::vector<CRichParagraph>& paragraphs);

}  // namespace zorvex
