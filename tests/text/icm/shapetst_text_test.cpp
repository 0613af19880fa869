// The texts of the ICM test with chosen instruments: the description for
// both kinds of data within its width, the conclusion at the bounds, and the
// results block of both kinds of integrals.
#include "text/icm/shapetst_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace tav {
namespace {

// Compares the returned texts with literal strings, so wording, spacing and CR LF line ends are
// all pinned. The conclusion is tested first as a function of the ratio alone and then reappears
// in the last line of a results block, which also needs both integrals and an optional simulation
// count with its seed. Each test builds its own inputs, so their order does not matter.
TEST(ShapetstText, DescriptionDependsOnTheDataAndKeepsToItsWidth) {
  const std::string cross = ShapetstDescription(false, 70);
  const std::string series = ShapetstDescription(true, 70);
  EXPECT_NE(cross.find("K(c) = X [-c,c]"), std::string::npos);
  EXPECT_EQ(cross.find("(lagged)"), std::string::npos);
  EXPECT_EQ(cross.find("always an instrument!"), std::string::npos);
  EXPECT_NE(series.find("K(c) = X   {X [-c/j^2,c/j^2]}"), std::string::npos);
  EXPECT_NE(series.find("However, the lagged dependent variable is always an\r\ninstrument!"), std::string::npos);
  // getline removes the LF but leaves the CR, so the width of 70 is checked against size() - 1.
  // The emptiness check must stop the test, because back() on an empty string is undefined.
  for (const std::string* t : {&cross, &series}) {
    std::istringstream in(*t);
    for (std::string line; std::getline(in, line);) {
      ASSERT_FALSE(line.empty()) << "every line ends in CR LF";
      EXPECT_EQ(line.back(), '\r');
      EXPECT_LE(line.size() - 1, 70u) << line;
    }
  }
}

TEST(ShapetstText, ConclusionAtTheUpperBounds) {
  // The words stand for the 10% and then the 5% level. A statistic equal to its bound still
  // accepts: 4.26 gives "reject accept", and 4.27 is needed to reject at both.
  const std::pair<double, const char*> cases[] = {{4.27, "reject reject"},
                                                  {4.26, "reject accept"},
                                                  {3.24, "reject accept"},
                                                  {3.23, "accept accept"},
                                                  {0, "accept accept"}};
  for (const auto& [statistic, words] : cases) EXPECT_EQ(ShapetstConclusion(statistic), words) << statistic;
}

TEST(ShapetstText, ResultBlocksOfExactAndMonteCarloIntegrals) {
  // 9.5 / 2 = 4.75 lies above 4.26, hence two rejections. The nullopt count selects the form
  // without the Monte Carlo lines.
  EXPECT_EQ(ShapetstResultBlock({9.5, 2, std::nullopt, 0}),
            "T(1) = 9.5000000\r\nT(2) = 2.0000000\r\nICM test statistic = T(1)/T(2) = 4.75\r\n"
            "Critical values:       10%     5%\r\n                      3.23   4.26\r\n"
            "Conclusion:         reject reject\r\n");
  // With T(2) = 0 there is no ratio, so the critical values and the conclusion are left out too.
  EXPECT_EQ(ShapetstResultBlock({1, 0, 1100, 77}),
            "Results after 1100 Monte Carlo simulations:\r\nSeed of the Monte Carlo draws = 77\r\n"
            "T(1) = 1.0000000\r\nT(2) = 0.0000000\r\nICM test statistic = T(1)/T(2) cannot be computed.\r\n");
  // The two T lines take 18 characters each with CR LF, so 36 skips both.
  EXPECT_EQ(ShapetstResultBlock({1, 0, std::nullopt, 0}).substr(36),
            "ICM test statistic = T(1)/T(2) cannot be computed\r\n");
  EXPECT_EQ(ShapetstChoiceOfC(5), "Chosen value for c: c = 5");
  EXPECT_EQ(ShapetstInstrumentLine("X1", true, 2), "X1(t-j), j >= 2");
  EXPECT_EQ(ShapetstInstrumentLine("X1", false, 0), "X1");
}

}  // namespace
}  // namespace tav
