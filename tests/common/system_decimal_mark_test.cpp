#include "common/system_decimal_mark.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/comma_locale.h"

namespace tav {
namespace {

// The program itself runs in a decimal-comma world, which the question to
// the environment must leave as it is.
class SystemDecimalMark : public ::testing::Test {
 private:
  test::CommaLocaleScope comma_;
};

TEST_F(SystemDecimalMark, FollowsEnvironment) {
  const std::string programLocale = std::setlocale(LC_ALL, nullptr);
  {
    test::ScopedEnvironment env("LC_ALL", "C");
    EXPECT_EQ(DecimalCommaInUse(), 0);
    std::string text = "2,5";
    ToSystemDecimalMark(text);
    EXPECT_EQ(text, "2.5");
  }
  const auto comma = test::CommaLocaleOrSkip("the environment's decimal comma");
  if (!comma) return;
  {
    test::ScopedEnvironment env("LC_ALL", comma->c_str());
    EXPECT_EQ(DecimalCommaInUse(), 1);
    std::string text = " 2.5";
    ToSystemDecimalMark(text);
    EXPECT_EQ(text, "2,5");
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), programLocale) << "the program's own locale must not change";
}

}  // namespace
}  // namespace tav
