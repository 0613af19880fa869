// The result text of the spurious-regression demonstration: its fields of
// 13 and 8 characters, with no digit in front of the mark between -1 and 1.
#include "text/demos/spurious_text.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"

namespace tav {
namespace {

// Rows pin two roundings: -0.004 rounds to zero and appears as .00 without a sign, and a text
// longer than its field loses characters on the left. At width 8, -123456.70 becomes 23456.70, so
// both the sign and the leading digit are gone.
TEST(SpuriousText, FieldsAreRightAlignedAndCutFromTheLeft) {
  const struct {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {0.4567, 13, "          .46"}, {-0.05, 8, "    -.05"},     {-0.004, 8, "     .00"},
      {12.345, 8, "   12.35"},       {-123456.7, 8, "23456.70"}, {1234567890123.0, 13, "4567890123.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpuriousField(c.value, c.width), c.text) << c.value;
}

TEST(SpuriousText, ListsBothRegressionsWithPointsInEveryLocale) {
  // Declared as a named object so that it lasts until the end of the test; an unnamed temporary
  // would be destroyed before the text is built.
  const test::CommaLocaleScope comma;
  SpuriousFit fit;
  fit.intercept = -1.9;
  fit.slope = 0.0902;
  fit.interceptT = -6.7;
  fit.slopeT = 0.709;
  fit.rSquare = 0.0592;
  fit.slopeAlone = -0.419;
  fit.slopeAloneT = -1.69;
  // Each number starts after an 11-character label: a field of 13, a space, a field of 8 and a
  // closing space.
  EXPECT_EQ(SpuriousResultText(fit),
            "Regression of Y(t) on X(t) with intercept:\r\n"
            "Regressors OLS estimates t-values\r\n"
            "1                  -1.90    -6.70 \r\n"
            "X(t)                 .09      .71 \r\n"
            "R-square             .06 \r\n"
            "\r\n"
            "Regression of Y(t) on X(t) without intercept:\r\n"
            "Regressor   OLS estimate  t-value\r\n"
            "X(t)                -.42    -1.69 \r\n");
}

}  // namespace
}  // namespace tav
