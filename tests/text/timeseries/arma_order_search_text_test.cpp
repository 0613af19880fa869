// The texts of the search over ARMA sub-models: the model text of given
// orders, the criteria file's records read back exactly, and the results
// with the preferred models (ties to the lower number, estimates that did
// not converge marked).
#include "text/timeseries/arma_order_search_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

TEST(ArmaOrderSearchText, ModelTexts) {
  struct Case {
    ArmaOrders orders;
    int season;
    bool longForm;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 0}, 12, false, "u(t) = e(t)"},
      {{0, 0, 0, 1}, 12, false, "u(t) = [1 - c(2,1)L^12]e(t)"},
      {{1, 0, 2, 0}, 1, false, "[1 - a(1,1)L]u(t) = [1 - a(2,1)L - a(2,2)L^2]e(t)"},
      // 47 characters up to and including "u(t) = ": the text breaks there.
      {{2, 1, 0, 0}, 4, false, "[1 - a(1,1)L - a(1,2)L^2][1 - c(1,1)L^4]u(t) = \r\ne(t)"},
      {{0, 0, 1, 0}, 4, true, "u(t) = [1 - a(2,1)L]e(t), \r\nwith e(t) white noise and L the lag operator."},
  };
  for (const Case& c : cases) EXPECT_EQ(ArmaOrderText(c.orders, c.season, c.longForm), c.text);
}

TEST(ArmaOrderSearchText, RecordsReadBackToTheSameDoubles) {
  SubModelRecord r;
  r.orders = {3, 1, 2, 0};
  r.criteria[0] = -0.049500533406638028;
  r.criteria[1] = 1.0 / 3.0;
  r.criteria[2] = 1e-300;
  const std::vector<std::string> lines = SubModelRecordLines(r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "3,1,2,0");
  const auto back = ParseSubModelRecords(lines);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].orders, r.orders);
  for (int c = 0; c < 3; ++c) EXPECT_EQ((*back)[0].criteria[c], r.criteria[c]);
  EXPECT_FALSE(ParseSubModelRecords({"1,0,0", "1", "2", "3"}));
  EXPECT_FALSE(ParseSubModelRecords({"1,0,0,0", "x", "2", "3"}));
  EXPECT_FALSE(ParseSubModelRecords({"1,0,0,0", "1", "2"}));
}

TEST(ArmaOrderSearchText, ResultsNameTheBestModels) {
  SubModelSearch s;
  s.records.resize(3);
  const double values[3][3] = {{1.5, 1.25, 0.5}, {1.0, 1.25, 0.25}, {1.25, 2.0, 0.25}};
  for (int m = 0; m < 3; ++m) {
    s.records[static_cast<size_t>(m)].orders = {m, 0, 0, 0};
    s.records[static_cast<size_t>(m)].ending = IterationEnding::Converged;
    for (int c = 0; c < 3; ++c) s.records[static_cast<size_t>(m)].criteria[c] = values[m][c];
  }
  s.records[1].ending = IterationEnding::IterationLimit;
  s.records[2].criteria[0] = -12345.678;
  ChooseBestSubModels(s);
  EXPECT_EQ(s.best[0], 2);
  EXPECT_EQ(s.best[1], 0);  // equal values keep the lower number
  EXPECT_EQ(s.best[2], 1);
  const std::string text = SubModelResultsText(s, 12);
  const std::string model2 =
      "\r\nModel 2:\r\n[1 - a(1,1)L - a(1,2)L^2]u(t) = e(t)\r\nInformation criteria:\r\n"
      "     Akaike:       -1.2345678E+004\r\n     Hannan-Quinn:  2.0000000E+000\r\n"
      "     Schwarz:       2.5000000E-001\r\n";
  EXPECT_NE(text.find(model2), std::string::npos) << text;
  EXPECT_NE(text.find("     Not converged: the simplex reached its iteration limit; the criteria are not optimal.\r\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.find("\r\n\r\nOptimal")),
            "\r\n\r\nOptimal model according to\r\nAkaike:       Model 2\r\nHannan-Quinn: Model 0\r\n"
            "Schwarz:      Model 1 (not converged)\r\n");
}

}  // namespace
}  // namespace tav
