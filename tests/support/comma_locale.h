#pragma once
// A decimal-comma world for the tests of the number routines, which must
// write and read "." whatever the program's locale says.
#include <langinfo.h>
#include <locale.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>
#include <map>
#include <optional>
#include <string>

namespace tav::test {

// Locales of the C library that write a decimal comma, tried in turn; the
// test machine may have none of them installed.
inline std::optional<std::string> InstalledCommaLocale() {
  static constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",
                                                  "fr_FR.utf8",  "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8",
                                                  "ru_RU.UTF-8", "pt_BR.UTF-8"};
  for (const char* name : kCommaLocales) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) continue;
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") == 0;
    freelocale(l);
    if (comma) return std::string(name);
  }
  return std::nullopt;
}

// Where no decimal-comma locale is installed, a test that asked for one
// still runs its checks, in the "C" locale, but ends as skipped and says so:
// a pass would claim what the run did not show. The skip is recorded from a
// lambda so that the test body goes on.
inline void NoteCommaLocaleMissing(const char* what) {
  [what] {
    GTEST_SKIP() << "no locale with a decimal comma is installed (scripts/setup.sh makes de_DE.UTF-8): " << what
                 << " ran in the \"C\" locale only";
  }();
}

// The environment of a desktop session in a decimal-comma locale, set as a
// desktop sets it: LANG alone, with no LC_ALL or LC_NUMERIC over it. Empty
// where no such locale is installed: the run is then one in the "C" locale,
// and the test is reported skipped.
inline std::map<std::string, std::string> DesktopCommaEnvironment() {
  const auto name = InstalledCommaLocale();
  if (!name) {
    NoteCommaLocaleMissing("the session");
    return {};
  }
  return {{"LANG", *name}, {"LC_ALL", ""}, {"LC_NUMERIC", ""}};
}

// While it lives, the whole program is in a decimal-comma world: the C++
// global locale always (a facet needs no installed locale), the C library's
// locale when one is installed (the test is reported skipped where none is).
class CommaLocaleScope {
 public:
  CommaLocaleScope() {
    savedCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    savedC_ = std::setlocale(LC_ALL, nullptr);
    if (const auto name = InstalledCommaLocale())
      std::setlocale(LC_ALL, name->c_str());
    else
      NoteCommaLocaleMissing("the C library's part of the test");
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
