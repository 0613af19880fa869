// A program started on a decimal-comma desktop (LANG alone names the locale,
// as a desktop sets it) writes and reads its numbers with a point: the
// application object takes the desktop's locale into the C library, and the
// start puts the numbers back into "C". The child process of a death test
// starts as a program does, from a fresh process of its own.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "platform/app.h"
#include "tests/support/comma_locale.h"

namespace tav::test {
namespace {

using ::testing::ExitedWithCode;

// What a program's own C library and C++ streams make of 1.5 after the start.
// First the desktop's locale is taken as the application object takes it
// (from the environment): its comma must show there, or a point afterwards
// proves nothing.
[[noreturn]] void StartAsAProgramAndReport(const std::string& locale) {
  setenv("LANG", locale.c_str(), 1);
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  unsetenv("TAVOLIN_SCRIPT");
  std::setlocale(LC_ALL, "");
  const std::string desktopPoint = std::localeconv()->decimal_point;
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  ui::InitApp(argc, argv);
  const std::string point = std::localeconv()->decimal_point;
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  std::ostringstream streamed;
  streamed << 1.5;
  const double read = std::strtod("2.5", nullptr);
  std::fprintf(stderr, "desktop's decimal point %s, the program's %s, printf %s, stream %s, strtod %g\n",
               desktopPoint.c_str(), point.c_str(), printed, streamed.str().c_str(), read);
  const bool pointKept = point == "." && std::strcmp(printed, "1.5") == 0 && streamed.str() == "1.5" && read == 2.5;
  std::exit(desktopPoint == "," && pointKept ? 0 : 1);
}

TEST(ProcessLocale, AProgramOnACommaDesktopKeepsThePointInItsCLibraryAndStreams) {
  const auto comma = InstalledCommaLocale();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh makes de_DE.UTF-8)";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartAsAProgramAndReport(*comma), ExitedWithCode(0), "the program's \\.");
}

}  // namespace
}  // namespace tav::test
