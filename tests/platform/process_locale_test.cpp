// A program started on a decimal-comma desktop (LANG alone names the locale,
// as a desktop sets it) writes and reads its numbers with a point: the
// application object takes the desktop's locale into the C library, and the
// start puts the numbers back into "C". The child process of a death test
// starts as a program does, from a fresh process of its own.
#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "platform/app.h"
#include "tests/support/comma_locale.h"
#include "tests/support/run_program.h"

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
  const auto comma = CommaLocaleOrSkip("the program's start");
  if (!comma) return;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartAsAProgramAndReport(*comma), ExitedWithCode(0), "the program's \\.");
}

// The tests run in a point locale whatever the caller's shell names: every
// test binary's main puts the shell's locale aside (tests/support/
// test_main.cpp) before the C library or the toolkit reads it, and a program
// a test starts runs in the point locale unless its test asks for a comma.
TEST(TestLocale, EveryTestRunsInAPointLocale) {
  // What a program started from here, or the toolkit, takes from the environment.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "");
  const std::string fromEnvironment = std::localeconv()->decimal_point;
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(fromEnvironment, ".");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
  EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral("."));
}

// Started from a shell that names a decimal comma each way a desktop or a
// user sets it, a test binary still runs its tests in a point locale.
TEST(TestLocale, ATestBinaryStartedFromADecimalCommaShellRunsInAPointLocale) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* variable : {"LANG", "LC_ALL", "LC_NUMERIC"}) {
    SCOPED_TRACE(variable);
    const auto shell = DesktopCommaEnvironment(variable);
    if (shell.empty()) return;
    const ProgramRun run = RunProgram(self, {"--gtest_filter=TestLocale.EveryTestRunsInAPointLocale"}, shell);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test."), std::string::npos) << run.out;
  }
}

// A program a test starts from a decimal-comma shell runs in a point locale,
// unless the test asks for the comma.
TEST(TestLocale, AProgramRunsInTheLocaleItsTestNamesNotTheCallers) {
  const auto comma = DesktopCommaEnvironment("LC_ALL");
  if (comma.empty()) return;
  // The caller's shell, for the while: LC_ALL and LANGUAGE over the point LANG.
  const std::optional<std::string> savedLcAll =
      std::getenv("LC_ALL") ? std::optional<std::string>(std::getenv("LC_ALL")) : std::nullopt;
  setenv("LC_ALL", comma.at("LC_ALL").c_str(), 1);
  setenv("LANGUAGE", "de", 1);
  const ProgramRun asksNone = RunProgram("/usr/bin/locale", {"-k", "decimal_point"}, {});
  const ProgramRun asksComma = RunProgram("/usr/bin/locale", {"-k", "decimal_point"}, DesktopCommaEnvironment());
  const ProgramRun environment = RunProgram("/usr/bin/env", {}, {});
  if (savedLcAll)
    setenv("LC_ALL", savedLcAll->c_str(), 1);
  else
    unsetenv("LC_ALL");
  unsetenv("LANGUAGE");
  EXPECT_EQ(asksNone.out, "decimal_point=\".\"\n") << asksNone.err;
  EXPECT_EQ(asksComma.out, "decimal_point=\",\"\n") << asksComma.err;
  EXPECT_EQ(environment.out.find("LC_ALL="), std::string::npos) << environment.out;
  EXPECT_EQ(environment.out.find("LANGUAGE="), std::string::npos) << environment.out;
}

}  // namespace
}  // namespace tav::test
