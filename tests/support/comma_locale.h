#pragma once
// The locales the tests run in. Every test and every session it starts runs
// in the locale it names, never in the one the caller's shell names: a point
// locale unless it asks for a decimal comma through the functions below,
// which alone ask the system which locales are installed (a source scan,
// tests/wording/check_test_locale.sh, keeps it so). The number routines must
// write and read "." whatever the program's locale says.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::test {

// Whether an environment variable names a locale: LANG, LANGUAGE and every
// LC_ variable (LC_ALL, LC_NUMERIC, LC_CTYPE, ...).
inline bool IsLocaleVariable(std::string_view name) {
  return name == "LANG" || name == "LANGUAGE" || name.substr(0, 3) == "LC_";
}

// Whether the C library has the locale installed and writes radix in it.
inline bool LocaleWrites(const char* name, const char* radix) {
  locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (l == static_cast<locale_t>(nullptr)) return false;
  const bool writes = std::strcmp(nl_langinfo_l(RADIXCHAR, l), radix) == 0;
  freelocale(l);
  return writes;
}

// The locale of a desktop with a decimal point, for whatever asks for no
// comma: C.UTF-8, or en_US.UTF-8 where that is missing; "C", which writes a
// point too, where neither is installed.
inline const std::string& PointLocale() {
  static const std::string name = [] {
    for (const char* candidate : {"C.UTF-8", "en_US.UTF-8"})
      if (LocaleWrites(candidate, ".")) return std::string(candidate);
    return std::string("C");
  }();
  return name;
}

// Puts this process, and every program it starts, in the point locale,
// whatever locale variables the caller's shell set (a German desktop's LANG,
// an LC_ALL or LC_NUMERIC over it): they go, and LANG names the point
// locale. Run by every test binary's main before anything reads them.
inline void PinPointLocale() {
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const std::string_view name = entry.substr(0, entry.find('='));
    if (IsLocaleVariable(name)) names.emplace_back(name);
  }
  for (const std::string& name : names) unsetenv(name.c_str());
  setenv("LANG", PointLocale().c_str(), 1);
  std::setlocale(LC_ALL, "");
}

// Locales of the C library that write a decimal comma, tried in turn; the
// test machine may have none of them installed.
inline std::optional<std::string> InstalledCommaLocale() {
  static constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",
                                                  "fr_FR.utf8",  "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8",
                                                  "ru_RU.UTF-8", "pt_BR.UTF-8"};
  for (const char* name : kCommaLocales)
    if (LocaleWrites(name, ",")) return std::string(name);
  return std::nullopt;
}

// Sets an environment variable for the life of the object, as a desktop
// session's environment names its locale.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Where no decimal-comma locale is installed, a test that asked for one
// still runs its checks, in a point locale, but ends as skipped and says so:
// a pass would claim what the run did not show. The skip is recorded from a
// lambda so that the test body goes on.
inline void NoteCommaLocaleMissing(const char* what) {
  [what] {
    GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh makes de_DE.UTF-8): " << what
                 << " ran in a point locale only";
  }();
}

// The name of an installed decimal-comma locale, for a test that puts it in
// place itself. Where none is installed the test is reported skipped, with
// the reason, and gets nothing: it leaves out what needs the comma.
inline std::optional<std::string> CommaLocaleOrSkip(const char* what) {
  auto name = InstalledCommaLocale();
  if (!name) NoteCommaLocaleMissing(what);
  return name;
}

// The environment of a desktop session in a decimal-comma locale, set as a
// desktop sets it: LANG alone, with no LC_ALL or LC_NUMERIC over it; or, by
// variable, as a shell sets LC_ALL or LC_NUMERIC over a point LANG. Empty
// where no such locale is installed: the run is then one in the point
// locale, and the test is reported skipped.
inline std::map<std::string, std::string> DesktopCommaEnvironment(const std::string& variable = "LANG") {
  const auto name = CommaLocaleOrSkip("the session");
  if (!name) return {};
  std::map<std::string, std::string> env = {{"LANG", PointLocale()}, {"LC_ALL", ""}, {"LC_NUMERIC", ""}};
  env[variable] = *name;
  return env;
}

// While it lives, the whole program is in a decimal-comma world: the C++
// global locale always (a facet needs no installed locale), the C library's
// locale when one is installed (the test is reported skipped where none is).
class CommaLocaleScope {
 public:
  CommaLocaleScope() {
    savedCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    savedC_ = std::setlocale(LC_ALL, nullptr);
    if (const auto name = CommaLocaleOrSkip("the C library's part of the test")) std::setlocale(LC_ALL, name->c_str());
  }
  ~CommaLocaleScope() {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  CommaLocaleScope(const CommaLocaleScope&) = delete;
  CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;

 private:
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  std::locale savedCpp_;
  std::string savedC_;
};

// A test fixture whose every test runs in the decimal-comma world.
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { comma_.emplace(); }
  void TearDown() override { comma_.reset(); }

 private:
  std::optional<CommaLocaleScope> comma_;
};

}  // namespace tav::test
