// The rich-text subset of the game information, read into runs.
#include "interaction/Support_RichText.h"

#include <gtest/gtest.h>

namespace zorvex {
namespace {

// One expected run: the text and the style it was read with.
struct Run {
  std::string text, font;
  int32_t size;
  bool bold, italic;
  int32_t color;
};

void ExpectRuns(const CRichParagraph& p, const std::vector<Run>& want) {
  // The sizes are checked with ASSERT first, so the loop never indexes past the runs that were
  // read.
  ASSERT_EQ(p.runs.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].text);
    const CRichRun& r = p.runs[i];
    EXPECT_EQ(r.text, want[i].text);
    EXPECT_EQ(r.font, want[i].font);
    EXPECT_EQ(r.size, want[i].size);
    EXPECT_EQ(r.bold, want[i].bold);
    EXPECT_EQ(r.italic, want[i].italic);
    EXPECT_EQ(r.color, want[i].color);
  }
}

TEST(SupportRichText, FontsColoursStylesAndSkippedGroups) {
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
      "\\f0\\fs20 A\\b B\\b0\\par\r\n\\f1\\cf1\\i C\\'e9\\tab D{\\*\\generator x;}{\\pict 0123}"
      "\\u8364?E\\plain F\\line\\cf2 \\{\\}\\\\}trailing";
  const std::vector<CRichParagraph> p = ParseRichText(rtf);
  ASSERT_EQ(p.size(), 3u);
  ExpectRuns(p[0], {{"A", "Arial", 10, false, false, 0}, {"B", "Arial", 10, true, false, 0}});
  ExpectRuns(p[1], {{"C\xE9\tD?E", "Times New Roman", 10, false, true, 255},
                    {"F", "Arial", 12, false, false, 0}});
  ExpectRuns(p[2], {{"{}\\", "Arial", 12, false, false, 0x800000}});
  // RichTextPlain joins the paragraphs with '\r'.
  EXPECT_EQ(RichTextPlain(p), "AB\rC\xE9\tD?EF\r{}\\");
}

// Without an rtf header, each "\r\n", "\n" or "\r" ends a paragraph. A trailing '\r' therefore
// leaves an empty fourth paragraph, and empty input still gives one paragraph.
TEST(SupportRichText, PlainTextIsOneParagraphPerLine) {
  const std::vector<CRichParagraph> p = ParseRichText("ab\r\ncd\ne\r");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(RichTextPlain(p), "ab\rcd\re\r");
  EXPECT_EQ(ParseRichText("").size(), 1u);
  // Cut short: what was read stays.
  EXPECT_EQ(RichTextPlain(ParseRichText("{\\rtf1 abc\\b")), "abc");
}

}  // namespace
}  // namespace zorvex
