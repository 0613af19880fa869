#include "common/dates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "common/session.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(Dates, DateTextInEnglish) {
  const struct {
    int year, month, day;
    const char* text;
  } cases[] = {
      {2026, 12, 16, "Wednesday December 16, 2026"},
      {2026, 5, 6, "Wednesday May 6, 2026"},
      {2000, 2, 29, "Tuesday February 29, 2000"},
      {1900, 3, 1, "Thursday March 1, 1900"},
      {1970, 1, 1, "Thursday January 1, 1970"},
      {1600, 1, 1, "Saturday January 1, 1600"},
      {2026, 13, 6, "Wednesday 6, 2026"},      // no month name; the weekday of 6 January 2027
      {2026, 3, 0, "Saturday March 0, 2026"},  // the day before 1 March
  };
  for (const auto& c : cases) EXPECT_EQ(DateText(c.year, c.month, c.day), c.text);
}

TEST(Dates, ReleaseDatesFromMainFolder) {
  std::string pattern = (fs::path(::testing::TempDir()) / "tavolin_dates_XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  const std::string saved = S().MainFolder;
  S().MainFolder = folder.string() + "/";  // a trailing separator must not matter
  const struct {
    const char* content;
    const char* text;
    const char* tourListText;  // the guided tours' list keeps a date without a day or month name
  } cases[] = {
      {"2012,6,6\r\n", "June 6, 2012", "June 6, 2012"},
      {"2012\r\n6\r\n6\r\n", "June 6, 2012", "June 6, 2012"},
      {" 2019 , 12 , 31", "December 31, 2019", "December 31, 2019"},
      {"2012,13,6", "", " 6, 2012"},
      {"2012,6,0", "", "June 2012"},
      {"2012,6", "", ""},
      {"2012,June,6", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::ofstream(folder / "COMPDATE.TXT", std::ios::binary) << c.content;
    EXPECT_EQ(CompileDateText(), c.text) << '"' << c.content << '"';
    EXPECT_EQ(ReleaseDateText(), c.tourListText) << '"' << c.content << '"';
  }
  fs::remove(folder / "COMPDATE.TXT");
  EXPECT_EQ(CompileDateText(), "");
  EXPECT_EQ(ReleaseDateText(), "");
  S().MainFolder = saved;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav
