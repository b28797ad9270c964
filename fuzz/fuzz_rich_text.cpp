// Stored texts the dialogs read: the rich text of the game information and splash texts, and the
// encoded high-score entries. Any bytes must read without a crash or a hang, and an entry
// written back must read the same (its score when it is not negative).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "interaction/Run_Score.h"
#include "interaction/Support_RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zorvex;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<CRichParagraph> p = ParseRichText(text);
  RichTextPlain(p);
  ParseRichText("{\\rtf1 " + text + "}");
  std::string name;
  int32_t score = 0;
  const int32_t id = size >= 4 ? static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                      static_cast<uint32_t>(data[3]) << 24)
                               : 0;
  DecodeScore(text, id, name, score);
  std::string again;
  int32_t score_again = 0;
  DecodeScore(EncodeScore(name, score, id), id, again, score_again);
  // Negative scores do not come back: their digits read as bytes (-5 reads as 251).
  if (again != name.substr(0, kMaxScoreName) || (score >= 0 && score_again != score)) std::abort();
  return 0;
}
