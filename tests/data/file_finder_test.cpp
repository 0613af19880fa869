// The finder's reading of a pattern text and its results.
#include "data/file_finder.h"

#include <gtest/gtest.h>

#include "data/folder_lists.h"

namespace tav {
namespace {

TEST(FileFinder, PatternTexts) {
  // Line breaks separate patterns as semi-colons do, empty patterns drop out, and a text with no
  // pattern left means all files.
  const std::pair<const char*, const char*> cases[] = {
      {"*.CSV;*.TXT", "*.CSV;*.TXT"},    {";*.CSV;", "*.CSV"}, {"  ", "*.*"}, {"", "*.*"},
      {"*.CSV\r\n*.TXT", "*.CSV;*.TXT"}, {";;", "*.*"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizePatternText(text), expected) << text;
  EXPECT_EQ(SplitPatterns("*.CSV; *.txt ;;"), (std::vector<std::string>{"*.CSV", "*.txt"}));
}

TEST(FileFinder, RepeatedNamesAndSystemTrees) {
  // The folder is left out of the comparison, the case of the name is not: x.csv and X.csv are two
  // names.
  EXPECT_EQ(FoundNamesRepeat({"/a/x.csv", "/b/x.csv"}), 1);
  EXPECT_EQ(FoundNamesRepeat({"/a/x.csv", "/a/X.csv"}), 0);
  EXPECT_EQ(FoundNamesRepeat({"/a/x.csv"}), 0);
  EXPECT_TRUE(IsSystemTree("/proc"));
  // A folder merely named proc below another is no system tree.
  EXPECT_FALSE(IsSystemTree("/home/proc"));
}

}  // namespace
}  // namespace tav
