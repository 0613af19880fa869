#include "common/numtext.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <locale>
#include <optional>

#include "common/dialogs.h"
#include "common/session.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// Locales of the C library that write a decimal comma, tried in turn; the
// test machine may have none of them installed.
constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8", "fr_FR.utf8",
                                         "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8", "pt_BR.UTF-8"};

std::optional<std::string> InstalledCommaLocale() {
  for (const char* name : kCommaLocales) {
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr)) continue;
    const bool comma = std::strcmp(nl_langinfo_l(RADIXCHAR, l), ",") == 0;
    freelocale(l);
    if (comma) return std::string(name);
  }
  return std::nullopt;
}

// Answers the message and input boxes from a script and keeps what they were
// shown. Running out of answers is a test failure; the boxes then answer Retry
// and an empty text, so that a stray dialogue cannot end the test program.
class ScriptedDialogs : public DialogProvider {
 public:
  struct Shown {
    std::string text, title;
    int style = -1;
    bool input = false;
  };
  ScriptedDialogs() { previous_ = SetDialogProvider(this); }
  ~ScriptedDialogs() override { SetDialogProvider(previous_); }

  ScriptedDialogs& Answer(int button) {
    buttons_.push_back(button);
    return *this;
  }
  ScriptedDialogs& Type(std::string text) {
    typed_.push_back(std::move(text));
    return *this;
  }

  int messageBox(const std::string& text, int style, const std::string& title) override {
    shown.push_back({text, title, style, false});
    // The tests whose program ends at the message look for it on stderr.
    if (echo) std::fprintf(stderr, "message: %s\n", text.c_str());
    if (buttons_.empty()) {
      ADD_FAILURE() << "unexpected message box: " << text;
      return kRetry;
    }
    const int b = buttons_.front();
    buttons_.pop_front();
    return b;
  }
  std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
    shown.push_back({prompt, title, -1, true});
    EXPECT_EQ(defaultText, "");
    if (typed_.empty()) {
      ADD_FAILURE() << "unexpected input box: " << prompt;
      return {};
    }
    std::string t = typed_.front();
    typed_.pop_front();
    return t;
  }

  std::vector<Shown> shown;
  bool echo = false;

 private:
  DialogProvider* previous_ = nullptr;
  std::deque<int> buttons_;
  std::deque<std::string> typed_;
};

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Puts the whole program into a decimal-comma world while a test runs: the
// C++ global locale always (a facet needs no installed locale), the C
// library's locale when one is installed. The number routines must keep "."
// in either.
class NumText : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    savedC_ = std::setlocale(LC_ALL, nullptr);
    if (const auto name = InstalledCommaLocale()) std::setlocale(LC_ALL, name->c_str());
    strayDialogs_.emplace();
  }
  void TearDown() override {
    strayDialogs_.reset();
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }

 private:
  std::locale savedCpp_;
  std::string savedC_;
  std::optional<ScriptedDialogs> strayDialogs_;  // catches a dialogue no test expects
};

// The program ended through EndModule and not by returning from the call.
constexpr int kReturned = 77;
bool EndedTheProgram(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != kReturned; }

// An EndModule run from a test must start nothing and touch no real folder.
void PrepareForEnd() {
  S().TestRun = 1;
  S().WorkFolder = ::testing::TempDir();
}

// ---------------------------------------------------------------------------

TEST_F(NumText, NumToTextWritesPointAndFifteenDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {3, " 3"},
      {1990, " 1990"},
      {-7, "-7"},
      {-2.5, "-2.5"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {1e-5, " .00001"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3, " .333333333333333"},
      {-2.0 / 3, "-.666666666666667"},
      {123456789.123456789, " 123456789.123457"},
      {99999999999999.95, " 100000000000000"},
      {1e20, " 100000000000000000000"},
      {-1234567890123456789.0, "-1234567890123460000"},
      // At most 28 decimal places: tiny values lose their last digits.
      {1e-28, " .0000000000000000000000000001"},
      {1.23456789012345e-20, " .0000000000000000000123456789"},
      {4e-29, " 0"},
      {-6e-29, "-.0000000000000000000000000001"},
      // Beyond what the plain form holds: exponent form.
      {0x1p96, " 7.92281625142643E+28"},
      {-1e30, "-1E+30"},
      {1.5e300, " 1.5E+300"},
      {-1.7976931348623157e308, "-1.79769313486231E+308"},  // cut, so that it reads back
      {std::nan(""), " NaN"},
      {inf, " Inf"},
      {-inf, "-Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToText(c.value), c.text) << c.text;
}

TEST_F(NumText, NumToTextReadsBack) {
  for (double v : {0.1, -0.5, 1.0 / 7, 6.02214076e23, -1.602176634e-19, 0x1p96, 1e-14, 1.7976931348623157e308}) {
    std::string text = NumToText(v);
    EXPECT_CLOSE(ParseNumber(text), v, test::Rel(1e-14)) << NumToText(v);
  }
}

TEST_F(NumText, ParseNumberReadsCommaOrPoint) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"    ", 0},
      {"1,5", 1.5},
      {"1.5", 1.5},
      {"-.5", -0.5},
      {"5.", 5},
      {",25", 0.25},
      {"1,5E2", 150},
      {"2e-3", 0.002},
      {"1.5E", 1.5},
      {"+3", 3},
      {"e2", 0},
      {"  12  ", 12},
      {"-", 0},
      {"1E2.5", 100},     // exponent rounded half to even
      {"1E3.5", 10000},   //
      {"1.2.3", 0.0123},  // only the first mark counts as one
      {"0.1", 0.1},       // correctly rounded, not 1 / 10 computed
      {"123456789012345678901234567890", 1.2345678901234568e29},
      {"1,7976931348623157E308", 1.7976931348623157e308},
      {"4.9406564584124654E-324", 4.9406564584124654e-324},
      {"1E-400", 0},  // too small to hold is zero, not an error
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ParseNumber(text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(text, c.text) << "a valid text stays as the caller gave it";
  }
}

TEST_F(NumText, ParseNumberOffersRetryForInvalidText) {
  // Texts that are no number, or whose value or exponent a number cannot
  // hold, all lead to the same dialogue.
  for (const char* bad : {"1.234,5", "12a", "1 000", "1\t2", "1E400", "1E2E3", "1E99999", "1E-40000", "-1E309"}) {
    ScriptedDialogs dialogs;
    dialogs.Answer(kRetry).Type("");
    std::string text = bad;
    EXPECT_EQ(ParseNumber(text), 0.0) << bad;  // an empty answer gives 0
    ASSERT_EQ(dialogs.shown.size(), 2u) << bad;
    EXPECT_EQ(dialogs.shown[0].text, "Text string\r\n" + std::string(bad) + "\r\nis not a valid number!");
    EXPECT_EQ(dialogs.shown[0].style, 5);
    EXPECT_EQ(dialogs.shown[0].title, "Error in reading text as number");
    EXPECT_EQ(dialogs.shown[1].text, "Text string\r\n" + std::string(bad) + "\r\nis not a valid number! Try again. ");
    EXPECT_EQ(dialogs.shown[1].title, "Error in reading text as number");
  }
}

TEST_F(NumText, ParseNumberTakesCorrectionIntoCallersText) {
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("abc").Answer(kRetry).Type("2,5");
  std::string text = " 2;5 ";
  EXPECT_EQ(TextToNum(text), 2.5);
  EXPECT_EQ(text, "2,5");
  ASSERT_EQ(dialogs.shown.size(), 4u);
  EXPECT_EQ(dialogs.shown[0].text, "Text string\r\n 2;5 \r\nis not a valid number!");
  EXPECT_EQ(dialogs.shown[2].text, "Text string\r\nabc\r\nis not a valid number!");
}

TEST_F(NumText, ParseNumberCancelEndsTheProgram) {
  for (int answer : {static_cast<int>(kCancel), static_cast<int>(kNoAnswer)}) {
    EXPECT_EXIT(
        {
          PrepareForEnd();
          ScriptedDialogs dialogs;
          dialogs.echo = true;
          dialogs.Answer(answer);
          std::string text = "12a";
          ParseNumber(text);
          std::_Exit(kReturned);
        },
        EndedTheProgram, "message: Text string");
  }
}

TEST_F(NumText, FormatNumFollowsPattern) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {5, "##0.##", "5."},
      {0.5, "0.00", "0.50"},
      {0.5, "#######.00", ".50"},
      {1234567.891, "#######.00", "1234567.89"},
      {123456789.5, "#######.00", "123456789.50"},  // integer digits beyond the places
      {1.5, "##############0", "2"},
      {2.5, "0", "3"},  // halves away from zero
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {2.675, "0.00", "2.67"},                                   // 2.67499999... in binary
      {-1e-12, "##########################0.##########", "0."},  // no sign on a zero result
      {1.0 / 3, "##########################0.##########", "0.3333333333"},
      {1e20, "##0.##", "100000000000000000000."},
      {0.1, "0.0000000000000000000000", "0.1000000000000000055511"},  // exact digits
      {123.456, "0.00000000E+00", "1.23456000E+02"},
      {-0.000123456789, "0.00000000E+00", "-1.23456789E-04"},
      {0, "0.00000000E+00", "0.00000000E+00"},
      {9.9999999999, "0.00000000E+00", "1.00000000E+01"},  // rounding carries into the exponent
      {1e300, "0.00000000E+00", "1.00000000E+300"},
      {12345, "0.00E-00", "1.23E04"},
      {0.03125, "0.00E-00", "3.13E-02"},
      {12345, "00.0E+0", "12.3E+3"},
      {0.5, "0.0 %", "0.5 %"},
      {std::nan(""), "0.00", "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNum(c.value, c.pattern), c.text) << c.pattern;
}

TEST_F(NumText, StripQuotes) {
  const struct {
    const char* text;
    int16_t flag;
    const char* result;
  } cases[] = {
      {"\"\"abc\"\"", 0, "abc"}, {"  \"abc", 0, "abc"}, {"\"\"\"\"", 0, ""},
      {"", 1, "\"\""},           {"abc", 1, "\"abc\""}, {"  \" a \"  ", 0, " a "},  // blanks inside the quotes stay
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    StripQuotes(text, c.flag);
    EXPECT_EQ(text, c.result) << c.text;
    EXPECT_EQ(StripQuotesCopy(c.text, c.flag), c.result) << c.text;
  }
}

TEST_F(NumText, ParseNumberListCountsBeyondMaximum) {
  const struct {
    const char* text;
    int16_t maximum;
    int16_t count;
    std::vector<double> stored;
  } cases[] = {
      {"1  2 3", 2, 3, {1, 2}}, {"", 2, 0, {}}, {"   ", 2, 0, {}}, {"  7  ", 3, 1, {7}}, {"1,5 -2e1", 3, 2, {1.5, -20}},
  };
  for (const auto& c : cases) {
    std::vector<double> values;
    int16_t count = -1;
    ParseNumberList(c.text, values, count, c.maximum);
    EXPECT_EQ(count, c.count) << c.text;
    ASSERT_EQ(values.size(), static_cast<size_t>(c.maximum));
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(values[i], c.stored[i]) << c.text;
  }
  // A tab separates nothing: "1\t2" is one item, and no number.
  ScriptedDialogs dialogs;
  dialogs.Answer(kRetry).Type("4");
  std::vector<double> values(1);
  int16_t count = 0;
  ParseNumberList("1\t2 3", values, count, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(values[0], 4);
}

TEST_F(NumText, MaxOfAndMinOfKeepOrderOnTies) {
  struct Tagged {
    int key;
    char tag;
    bool operator>(const Tagged& o) const { return key > o.key; }
  };
  EXPECT_EQ(MaxOf(Tagged{2, 'a'}, Tagged{2, 'b'}).tag, 'b');
  EXPECT_EQ(MinOf(Tagged{2, 'a'}, Tagged{2, 'b'}).tag, 'a');
  EXPECT_EQ(MaxOf(Tagged{3, 'a'}, Tagged{2, 'b'}).tag, 'a');
  EXPECT_EQ(MinOf(Tagged{3, 'a'}, Tagged{2, 'b'}).tag, 'b');
  EXPECT_EQ(MaxOf(std::string("b"), "a"), "b");
  int a = 1, b = 2;
  ExchangeValues(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

TEST_F(NumText, ObservationLabels) {
  const struct {
    int t, dataType, firstYear, firstPeriod, periodsPerYear;
    const char* label;
  } cases[] = {
      {1, 3, 1990, 11, 12, "1990.11"},
      {2, 3, 1990, 11, 12, "1990.12"},
      {3, 3, 1990, 11, 12, "1991.01"},
      {14, 3, 1990, 11, 12, "1991.12"},
      {15, 3, 1990, 11, 12, "1992.01"},
      {4, 2, 1990, 1, 4, "1990.4"},
      {5, 2, 1990, 1, 4, "1991.1"},
      {5, 4, 1990, 1, 52, "1990.05"},
      {53, 4, 1990, 1, 52, "1991.01"},
      {10, 1, 1950, 1, 1, "1959"},
      {5, 0, 1, 1, 1, "5"},
      {1, 5, 1990, 1, 12, ""},
      {1, -1, 1990, 1, 12, ""},
      {1, 1, 32767, 1, 1, "32767"},
      {2, 1, 32767, 1, 1, ""},  // beyond the 16-bit year
      {13, 3, 32767, 1, 12, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Observation(c.t, c.dataType, c.firstYear, c.firstPeriod, c.periodsPerYear), c.label)
        << c.t << " " << c.dataType << " " << c.firstYear << " " << c.firstPeriod << " " << c.periodsPerYear;
}

TEST_F(NumText, ObservationWithoutPeriodsPerYearEndsTheProgram) {
  EXPECT_EXIT(
      {
        PrepareForEnd();
        ScriptedDialogs dialogs;
        dialogs.echo = true;
        dialogs.Answer(kOK);
        Observation(1, 3, 1990, 1, 0);
        std::_Exit(kReturned);
      },
      EndedTheProgram, "message: Number of observations per year is zero");
}

TEST_F(NumText, NumberTextTests) {
  const struct {
    const char* text;
    int16_t integer, number, csv;
  } cases[] = {
      {"5", 1, 1, 1},    {" +12 ", 1, 1, 1},  {"-3.25", 0, 1, 1}, {",5", 0, 1, 1},    {"-.5", 0, 1, 1},
      {"1E-3", 0, 1, 1}, {"2,5e+2", 0, 1, 1}, {"5.", 0, 0, 1},    {"1,5.2", 0, 0, 0}, {"1E", 0, 0, 1},
      {"E5", 0, 0, 1},   {"1 E5", 0, 0, 0},   {"", 0, 0, -1},     {"   ", 0, 0, -1},  {"-", 0, 0, 1},
      {"+-5", 0, 0, 1},  {"5-", 0, 0, 1},  // the CSV test does not look at the order
      {"1E5E", 0, 0, 0}, {"--1-", 0, 0, 0},   {"12a", 0, 0, 0},   {"1.0", 0, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
    EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(IsCsvNumberText(c.text), c.csv) << '"' << c.text << '"';
  }
}

TEST_F(NumText, ToDecimalMarkChangesFirstOtherMark) {
  const struct {
    char mark;
    const char* text;
    const char* result;
  } cases[] = {
      {',', "2.5", "2,5"},         {',', ".5", ",5"},   {',', "2,5", "2,5"}, {',', " 5. ", "5,"},
      {',', "1.000.5", "1,000.5"}, {'.', "2,5", "2.5"}, {'.', "2.5", "2.5"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ToDecimalMark(text, c.mark);
    EXPECT_EQ(text, c.result) << c.mark << " " << c.text;
  }
  std::string tabs = "a\tb\t\tc";
  TabsToBlanks(tabs);
  EXPECT_EQ(tabs, "a b  c");
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(NumText, SystemDecimalMarkFollowsEnvironment) {
  const std::string programLocale = std::setlocale(LC_ALL, nullptr);
  {
    ScopedEnv env("LC_ALL", "C");
    EXPECT_EQ(DecimalCommaInUse(), 0);
    std::string text = "2,5";
    ToSystemDecimalMark(text);
    EXPECT_EQ(text, "2.5");
  }
  const auto comma = InstalledCommaLocale();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  {
    ScopedEnv env("LC_ALL", comma->c_str());
    EXPECT_EQ(DecimalCommaInUse(), 1);
    std::string text = " 2.5";
    ToSystemDecimalMark(text);
    EXPECT_EQ(text, "2,5");
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), programLocale) << "the program's own locale must not change";
}

}  // namespace
}  // namespace tav
