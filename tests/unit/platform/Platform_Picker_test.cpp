// The file pickers' filter text and name patterns.
#include "platform/Platform_Picker.h"

#include <gtest/gtest.h>

namespace zorvex {
namespace {

TEST(PlatformPicker, FiltersAndPatterns) {
  // The trailing "Broken" has no pattern part and yields no entry, so only two pairs remain; the
  // patterns are split at ';' and their blanks are dropped.
  const auto f = ParseFileFilter("Text files|*.txt; *.log|All|*.*|Broken");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].first, "Text files");
  EXPECT_EQ(f[0].second, (std::vector<std::string>{"*.txt", "*.log"}));
  EXPECT_EQ(f[1].second, (std::vector<std::string>{"*.*"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // Matching ignores case and covers the whole name: "*.*" matches a name without any dot, and "*"
  // matches the empty name.
  const Case cases[] = {{"*.txt", "Notes.TXT", true},
                        {"*.txt", "notes.txt.bak", false},
                        {"*.*", "README", true},
                        {"a?c", "abc", true},
                        {"a?c", "ac", false},
                        {"*", "", true},
                        {"save*.sav", "save12.sav", true}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchFilePattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
}  // namespace zorvex
