// The random walks of the demonstrations against numpy: the regressions of
// one walk on another (lstsq with classical t-values), and a fixed path in
// its four Wiener forms (tests/reference/demos/make_references.py).
#include "num/demos/random_walks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tests/support/reference_tables.h"

namespace tav {
namespace {

using test::ReferenceNumberRows;

// Relative to the size of the value, with an absolute floor for values near 0.
void ExpectNear(double got, double want, double relative) {
  EXPECT_NEAR(got, want, relative * std::fmax(1.0, std::fabs(want)));
}

TEST(SpuriousRegression, MatchesLeastSquaresOnTheSameWalks) {
  std::map<int, std::vector<double>> y, x;
  for (const auto& row : ReferenceNumberRows("demos", "spurious_walks.csv")) {
    y[static_cast<int>(row[0])].push_back(row[2]);
    x[static_cast<int>(row[0])].push_back(row[3]);
  }
  const auto fits = ReferenceNumberRows("demos", "spurious_fits.csv");
  ASSERT_EQ(fits.size(), 2u);
  for (const auto& want : fits) {
    const int c = static_cast<int>(want[0]);
    SCOPED_TRACE(y[c].size());
    const SpuriousFit fit = FitSpuriousRegression(y[c], x[c]);
    ASSERT_TRUE(fit.ok);
    // The estimates and R-square are shown in single precision, and so is
    // the t-value of the regression without intercept.
    ExpectNear(fit.intercept, want[1], 1e-6);
    ExpectNear(fit.slope, want[2], 1e-6);
    ExpectNear(fit.interceptT, want[3], 1e-10);
    ExpectNear(fit.slopeT, want[4], 1e-10);
    ExpectNear(fit.rSquare, want[5], 1e-6);
    ExpectNear(fit.slopeAlone, want[6], 1e-6);
    ExpectNear(fit.slopeAloneT, want[7], 1e-6);
  }
}

TEST(SpuriousRegression, DrawsAllOfUBeforeVAndSumsTheWalks) {
  double next = 0;
  const GaussianWalks w = DrawGaussianWalks(3, [&next] { return next += 1; });
  EXPECT_EQ(w.u, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(w.v, (std::vector<double>{4, 5, 6}));
  EXPECT_EQ(w.y, (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(w.x, (std::vector<double>{4, 9, 15}));
  EXPECT_EQ(MaxAbsOfPair({-7, 2}, {3, 6.5}), 7.0);
  EXPECT_EQ(MaxAbsOfPair({1, 2}, {-3, 0}), 3.0);
}

TEST(SpuriousRegression, RefusesWalksItCannotFit) {
  EXPECT_FALSE(FitSpuriousRegression({1, 2}, {3, 4}).ok);
  // X constant: collinear with the intercept.
  EXPECT_FALSE(FitSpuriousRegression({1, 2, 4, 3}, {5, 5, 5, 5}).ok);
}

TEST(WienerPaths, MatchNumpyOnAFixedPath) {
  const auto rows = ReferenceNumberRows("demos", "wiener_paths.csv");
  ASSERT_EQ(rows.size(), 9u);
  std::vector<double> increments;
  for (size_t t = 1; t < rows.size(); ++t) increments.push_back(rows[t][1]);
  const struct {
    WienerPathKind kind;
    size_t column;
  } kinds[] = {{WienerPathKind::Standard, 2},
               {WienerPathKind::Bridge, 3},
               {WienerPathKind::Demeaned, 4},
               {WienerPathKind::Detrended, 5}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    const std::vector<double> w = WienerPath(k.kind, increments);
    ASSERT_EQ(w.size(), rows.size());
    for (size_t t = 0; t < w.size(); ++t) EXPECT_NEAR(w[t], rows[t][k.column], 1e-13) << t;
  }
  const std::vector<double> bridge = WienerPath(WienerPathKind::Bridge, increments);
  EXPECT_EQ(bridge.front(), 0.0);
  EXPECT_EQ(bridge.back(), 0.0);
  EXPECT_TRUE(WienerPath(WienerPathKind::Standard, {1.0}).empty());
}

}  // namespace
}  // namespace tav
