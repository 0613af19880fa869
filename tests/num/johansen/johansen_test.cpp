// The Johansen analysis against gretl's vecm (johansen_gretl.inp) and a
// numpy re-implementation of the formulas (johansen_numpy.py), on the Danish
// money-demand series LRM, LRY and IBO (quarterly, VAR order 2), and in
// other units on statsmodels' macro data set (johansen_units.inp).
#include "num/johansen/johansen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "num/johansen/tv_cointegration.h"
#include "tests/support/reference_series.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;
using test::RelAbs;

// (case, rank, quantity) -> matrix, from a file in the layout case,rank,what,i,j,value.
using Key = std::tuple<std::string, int, std::string>;
std::map<Key, Eigen::MatrixXd> ReadReference(const std::string& file) {
  std::map<Key, std::vector<std::tuple<int, int, double>>> cells;
  const auto lines = test::ReferenceCells("johansen", file);
  for (size_t l = 1; l < lines.size(); ++l) {
    const auto& c = lines[l];
    if (c.size() != 6) continue;
    cells[{c[0], std::stoi(c[1]), c[2]}].emplace_back(std::stoi(c[3]), std::stoi(c[4]),
                                                      test::ReferenceCellNumber(c[5]));
  }
  std::map<Key, Eigen::MatrixXd> out;
  for (const auto& [key, list] : cells) {
    int rows = 0, cols = 0;
    for (const auto& [i, j, v] : list) rows = std::max(rows, i + 1), cols = std::max(cols, j + 1);
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(rows, cols);
    for (const auto& [i, j, v] : list) m(i, j) = v;
    out[key] = m;
  }
  return out;
}

const std::map<Key, Eigen::MatrixXd>& Gretl() {
  static const auto ref = ReadReference("johansen_gretl.csv");
  return ref;
}
const std::map<Key, Eigen::MatrixXd>& Units() {
  static const auto ref = ReadReference("johansen_units.csv");
  return ref;
}
const std::map<Key, Eigen::MatrixXd>& Numpy() {
  static const auto ref = ReadReference("johansen_numpy.csv");
  return ref;
}
const Eigen::MatrixXd& At(const std::map<Key, Eigen::MatrixXd>& ref, const std::string& c, int r,
                          const std::string& what) {
  static const Eigen::MatrixXd empty;
  const auto it = ref.find({c, r, what});
  EXPECT_NE(it, ref.end()) << c << " " << r << " " << what;
  return it == ref.end() ? empty : it->second;
}

JohansenSpecification DanishSpec(const std::string& name) {
  JohansenSpecification spec;
  spec.series = test::DanishMoneySeries();
  spec.order = 2;
  spec.periodsPerYear = 4;
  spec.firstSeason = 1;
  static const std::map<std::string, JohansenDeterministics> cases = {
      {"uc", {false, false, false}}, {"rc", {true, false, false}}, {"rt", {true, true, false}},
      {"ut", {false, true, false}},  {"us", {false, false, true}}, {"rs", {true, false, true}}};
  spec.deterministics = cases.at(name);
  return spec;
}

void ExpectMatrixNear(const Eigen::MatrixXd& actual, const Eigen::MatrixXd& expected, test::Tolerance tol,
                      const std::string& label) {
  ASSERT_EQ(actual.rows(), expected.rows()) << label;
  ASSERT_EQ(actual.cols(), expected.cols()) << label;
  for (Eigen::Index i = 0; i < actual.rows(); ++i)
    for (Eigen::Index j = 0; j < actual.cols(); ++j)
      EXPECT_CLOSE(actual(i, j), expected(i, j), tol) << label << " (" << i << ", " << j << ")";
}

double LogOneMinusSum(const Eigen::MatrixXd& lambda, int from, int to) {
  double s = 0;
  for (int i = from; i < to; ++i) s += std::log(1 - lambda(i, 0));
  return s;
}

TEST(JohansenAgainstGretl, EigenvaluesAndRankStatisticsInEveryCase) {
  for (const std::string name : {"uc", "rc", "rt", "ut", "us"}) {
    SCOPED_TRACE(name);
    const JohansenSpecification spec = DanishSpec(name);
    const JohansenMoments moments = ComputeJohansenMoments(spec);
    ASSERT_EQ(moments.status, NumericStatus::Success);
    const int n = static_cast<int>(At(Gretl(), name, 0, "n")(0, 0));
    EXPECT_EQ(moments.n, n);
    const JohansenEigen eigen = SolveJohansenEigen(moments.skk, moments.skoSooSok);
    ASSERT_EQ(eigen.status, NumericStatus::Success);
    const Eigen::MatrixXd& lambda = At(Gretl(), name, 0, "lambda");
    ASSERT_EQ(eigen.lambda.size(), 3 + (spec.deterministics.restricted ? 1 : 0));
    for (int i = 0; i < 3; ++i) EXPECT_CLOSE(eigen.lambda(i), lambda(i, 0), Rel(1e-10)) << i;
    // The eigenvalue a restricted term adds is 0 by construction, and so it
    // is given (and printed), not its rounding.
    if (spec.deterministics.restricted) {
      EXPECT_EQ(eigen.lambda(3), 0.0);
    }

    const JohansenRankTests tests = ComputeJohansenRankTests(eigen.lambda, 3, n, spec.deterministics);
    ASSERT_EQ(tests.status, NumericStatus::Success);
    EXPECT_EQ(tests.table, spec.deterministics.trend ? 5 : spec.deterministics.restricted ? 3 : 1);
    for (int r = 0; r < 3; ++r) {
      EXPECT_CLOSE(*tests.lambdaMax[static_cast<size_t>(r)].statistic, -n * std::log(1 - lambda(r, 0)), Rel(1e-10));
      const JohansenTestRow& row = tests.trace[static_cast<size_t>(2 - r)];
      EXPECT_EQ(row.r, r);
      EXPECT_CLOSE(*row.statistic, -n * LogOneMinusSum(lambda, r, 3), Rel(1e-10));
    }
  }
}

TEST(JohansenAgainstGretl, OrderCriteriaOnEachOrdersOwnSample) {
  for (const auto& [name, seasonal] : {std::pair{"oc", false}, std::pair{"os", true}}) {
    JohansenSpecification spec = DanishSpec(seasonal ? "us" : "uc");
    // The criteria never take a trend or a restriction from the option.
    spec.deterministics.restricted = true;
    for (int q = 1; q <= 4; ++q) {
      const VarOrderCriteria c = JohansenOrderCriteria(spec, q);
      ASSERT_TRUE(c.computed()) << name << " " << q;
      EXPECT_EQ(c.n, 55 - q);
      EXPECT_CLOSE(c.hannanQuinn, At(Gretl(), name, q, "hq")(0, 0), Rel(1e-10)) << name << " " << q;
      EXPECT_CLOSE(c.schwarz, At(Gretl(), name, q, "schwarz")(0, 0), Rel(1e-10)) << name << " " << q;
    }
  }
}

// Vectors standardized on their largest element, loadings, Omega and the
// short-run matrix for r = 1 and 2; the free deterministic coefficients
// where they depend neither on the origin of the trend nor on the centring
// of the dummies.
void ExpectModelMatchesGretl(const VecmEstimate& model, const std::string& name, int r) {
  SCOPED_TRACE(name + " r = " + std::to_string(r));
  ASSERT_EQ(model.status, NumericStatus::Success);
  ExpectMatrixNear(model.beta, At(Gretl(), name, r, "beta"), Rel(1e-8), "beta");
  ExpectMatrixNear(model.alpha, At(Gretl(), name, r, "alpha"), Rel(1e-8), "alpha");
  ExpectMatrixNear(model.omega, At(Gretl(), name, r, "omega"), Rel(1e-9), "omega");
  ASSERT_EQ(model.shortRun.size(), 1U);
  ExpectMatrixNear(model.shortRun[0], At(Gretl(), name, r, "shortrun"), RelAbs(1e-8, 1e-10), "short run");
  if (name == "uc")
    ExpectMatrixNear(model.deterministic.col(0), At(Gretl(), name, r, "constant"), Rel(1e-8), "constant");
  if (name == "ut") ExpectMatrixNear(model.deterministic.col(1), At(Gretl(), name, r, "trend"), Rel(1e-8), "trend");
  if (name == "us")
    ExpectMatrixNear(model.deterministic.rightCols(3), At(Gretl(), name, r, "seasonal"), Rel(1e-8), "dummies");
}

TEST(JohansenAgainstGretl, EstimatesForAChosenRankAndTheTestOfTheRestrictedTerm) {
  const std::map<std::string, std::string> unrestrictedOf = {{"rc", "uc"}, {"rt", "ut"}};
  for (const std::string name : {"uc", "rc", "rt", "us"}) {
    for (int r = 1; r <= 2; ++r) {
      const VecmRankEstimation est = EstimateVecmForRank(DanishSpec(name), r);
      ASSERT_EQ(est.status, NumericStatus::Success) << name;
      ExpectModelMatchesGretl(est.model, name, r);
      const auto free = unrestrictedOf.find(name);
      const std::string freeName = free == unrestrictedOf.end() ? name : free->second;
      const Eigen::MatrixXd& freeLambda = At(Gretl(), freeName, 0, "lambda");
      const double n = est.model.n;
      EXPECT_CLOSE(est.logLikTerm, n / 2 * LogOneMinusSum(freeLambda, 0, r), Rel(1e-10));
      ASSERT_EQ(est.unrestrictedModel.has_value(), free != unrestrictedOf.end()) << name;
      if (!est.unrestrictedModel) continue;
      ExpectModelMatchesGretl(*est.unrestrictedModel, freeName, r);
      const double lr =
          std::abs(n * (LogOneMinusSum(freeLambda, r, 3) - LogOneMinusSum(At(Gretl(), name, 0, "lambda"), r, 3)));
      EXPECT_CLOSE(est.restrictionLR, lr, Rel(1e-9)) << name << " r = " << r;
      EXPECT_EQ(est.restrictionDf, 3 - r);
    }
  }
}

// The t-ratios of the loadings and the constant, read from theta and V in
// their order (per equation: short run, loadings, deterministic terms).
// gretl divides the residual sum of squares by n - h, the estimates here by
// n, so its ratios are smaller by sqrt((n - h) / n).
TEST(JohansenAgainstGretl, VarianceOfTheEstimatesGivenTheVectors) {
  const JohansenSpecification spec = DanishSpec("uc");
  const VecmRankEstimation est = EstimateVecmForRank(spec, 1);
  ASSERT_EQ(est.status, NumericStatus::Success);
  const VecmEstimate v = EstimateVecmGivenBeta(spec, est.model.beta, true);
  ASSERT_EQ(v.status, NumericStatus::Success);
  const int h = v.regressors;
  ASSERT_EQ(h, 5);
  ASSERT_EQ(v.variance.rows(), 3 * h);
  const double gap = std::sqrt(static_cast<double>(v.n) / (v.n - h));
  const auto t = [&v](int c) { return std::sqrt(v.n) * v.theta(c) / std::sqrt(v.variance(c, c)); };
  for (int i = 0; i < 3; ++i) {
    EXPECT_CLOSE(t(i * h + 3), At(Gretl(), "uc", 1, "t_alpha")(i, 0) * gap, Rel(1e-8)) << i;
    EXPECT_CLOSE(t(i * h + 4), At(Gretl(), "uc", 1, "t_constant")(i, 0) * gap, Rel(1e-8)) << i;
  }
}

TEST(JohansenAgainstNumpy, RestrictedConstantBesideCentredDummies) {
  const VecmRankEstimation est = EstimateVecmForRank(DanishSpec("rs"), 1);
  ASSERT_EQ(est.status, NumericStatus::Success);
  const Eigen::MatrixXd& lambda = At(Numpy(), "rs", 0, "lambda");
  for (int i = 0; i < 3; ++i) EXPECT_CLOSE(est.eigen.lambda(i), lambda(i, 0), Rel(1e-10)) << i;
  EXPECT_NEAR(est.eigen.lambda(3), 0, 1e-12);
  // The loadings and Omega are those of the model whose eigenproblem gave
  // b: the dummies are centred alike in both.
  ExpectMatrixNear(est.model.beta, At(Numpy(), "rs", 1, "beta"), Rel(1e-8), "beta");
  ExpectMatrixNear(est.model.alpha, At(Numpy(), "rs", 1, "alpha"), Rel(1e-8), "alpha");
  ExpectMatrixNear(est.model.omega, At(Numpy(), "rs", 1, "omega"), Rel(1e-9), "omega");
  EXPECT_CLOSE(est.restrictionLR, At(Numpy(), "rs", 1, "restrictionLR")(0, 0), Rel(1e-9));
}

TEST(JohansenRestrictions, OnTheCointegratingVectorsAgainstGretlAndNumpy) {
  const JohansenMoments m = ComputeJohansenMoments(DanishSpec("uc"));
  ASSERT_EQ(m.status, NumericStatus::Success);
  const JohansenEigen e = SolveJohansenEigen(m.skk, m.skoSooSok);
  Eigen::MatrixXd homogeneity(3, 2);  // b1 + b2 = 0
  homogeneity << 1, 0, -1, 0, 0, 1;
  struct Case {
    std::string what;
    int rank;
    Eigen::MatrixXd H;
    BetaRestrictionForm form;
    int df;
    double lr;
  };
  const Case cases[] = {
      {"s > r", 1, homogeneity, BetaRestrictionForm::AllVectors, 1, At(Gretl(), "hom", 1, "lr")(0, 0)},
      {"s = r", 2, homogeneity, BetaRestrictionForm::AllVectors, 2, At(Gretl(), "hom", 2, "lr")(0, 0)},
      {"s = r, numpy", 2, At(Numpy(), "hall", 2, "H"), BetaRestrictionForm::AllVectors, 2,
       At(Numpy(), "hall", 2, "lr")(0, 0)},
      {"s < r", 2, At(Numpy(), "hknown", 2, "H"), BetaRestrictionForm::KnownVectors, 1,
       At(Numpy(), "hknown", 2, "lr")(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BetaRestrictionTest t = TestBetaRestriction(m.skk, m.skoSooSok, e.lambda, m.n, c.rank, c.H);
    ASSERT_EQ(t.status, NumericStatus::Success);
    EXPECT_EQ(t.form, c.form);
    EXPECT_EQ(t.df, c.df);  // r (k - s) for b = H phi, s (k - r) for known vectors
    EXPECT_CLOSE(t.lr, c.lr, Rel(1e-8));
  }
  // H = b itself: the restriction holds exactly and costs nothing.
  const BetaRestrictionTest same = TestBetaRestriction(m.skk, m.skoSooSok, e.lambda, m.n, 2, e.vectors.leftCols(2));
  ASSERT_EQ(same.status, NumericStatus::Success);
  EXPECT_NEAR(same.lr, 0, 1e-9);

  struct Refusal {
    Eigen::MatrixXd H;
    BetaRestrictionRefusal why;
  };
  Eigen::MatrixXd dependent(3, 2);
  dependent << 1, 2, -1, -2, 0, 0;
  for (const Refusal& c : {Refusal{Eigen::MatrixXd::Ones(2, 1), BetaRestrictionRefusal::WrongRows},
                           Refusal{Eigen::MatrixXd::Identity(3, 3), BetaRestrictionRefusal::TooManyColumns},
                           Refusal{Eigen::MatrixXd(3, 0), BetaRestrictionRefusal::NoColumns},
                           Refusal{dependent, BetaRestrictionRefusal::NotFullRank}}) {
    const BetaRestrictionTest t = TestBetaRestriction(m.skk, m.skoSooSok, e.lambda, m.n, 2, c.H);
    EXPECT_EQ(t.refusal, c.why);
    EXPECT_NE(t.status, NumericStatus::Success);
  }
}

TEST(JohansenAgainstNumpy, TimeVaryingCointegrationTest) {
  // A restricted option counts as free here: the deterministic terms always are.
  for (const auto& [name, option] : {std::pair{"tv", "rc"}, std::pair{"tvt", "rt"}, std::pair{"tvs", "us"}}) {
    SCOPED_TRACE(name);
    const TvCointResult result = TestTimeVaryingCointegration({DanishSpec(option), 1, 3});
    ASSERT_EQ(result.status, NumericStatus::Success);
    ASSERT_EQ(result.orders.size(), 3U);
    for (int order = 1; order <= 3; ++order) {
      const TvCointOrder& row = result.orders[static_cast<size_t>(order - 1)];
      EXPECT_EQ(row.order, order);
      EXPECT_EQ(row.df, 3 * order);
      EXPECT_CLOSE(row.lr, At(Numpy(), name, order, "lr")(0, 0), Rel(1e-8)) << order;
    }
    EXPECT_EQ(result.vectors.rows(), 12);
    EXPECT_EQ(result.vectors.cols(), 12);
    // The plotted time paths of the vectors of the largest order, scaled to a
    // largest element of size 1.
    const TvCointResult two = TestTimeVaryingCointegration({DanishSpec(option), 2, 3});
    ASSERT_EQ(two.paths.size(), 2U);
    for (int j = 0; j < 2; ++j)
      ExpectMatrixNear(two.paths[static_cast<size_t>(j)],
                       At(Numpy(), std::string(name) + "path", 2, "path" + std::to_string(j)), RelAbs(1e-7, 1e-9),
                       "path");
  }
  // Order 0 is the Johansen problem with a free constant.
  TvCointSpecification spec{DanishSpec("uc"), 1, 1};
  EXPECT_CLOSE(TestTimeVaryingCointegration(spec).lambda0(0), At(Gretl(), "uc", 0, "lambda")(0, 0), Rel(1e-10));

  // (m + 1) k levels beside nX = 4 short-run terms fit 53 observations up
  // to m = 15: a larger m gives the orders that fit and names the first
  // that does not.
  for (const int m : {16, 33}) {
    spec.maxOrder = m;
    const TvCointResult tooMany = TestTimeVaryingCointegration(spec);
    EXPECT_EQ(tooMany.failure, JohansenFailure::TooFewObservations);
    EXPECT_EQ(tooMany.failedOrder, 16);
    ASSERT_EQ(tooMany.orders.size(), 15U);
    EXPECT_EQ(tooMany.orders.back().order, 15);
    EXPECT_CLOSE(tooMany.orders[2].lr, At(Numpy(), "tv", 3, "lr")(0, 0), Rel(1e-8));
    EXPECT_TRUE(tooMany.paths.empty());
  }
  spec.maxOrder = 1;
  spec.model.series.col(1).setConstant(2);
  const TvCointResult constant = TestTimeVaryingCointegration(spec);
  EXPECT_EQ(constant.status, NumericStatus::NumericalIssue);
  EXPECT_TRUE(constant.orders.empty());
}

// The t-ratios of every coefficient of the VECM for given vectors, in the
// order of theta.
Eigen::VectorXd TRatios(const JohansenSpecification& spec, const Eigen::MatrixXd& beta) {
  const VecmEstimate v = EstimateVecmGivenBeta(spec, beta, true);
  EXPECT_EQ(v.status, NumericStatus::Success);
  if (v.status != NumericStatus::Success) return {};
  return std::sqrt(v.n) * v.theta.cwiseQuotient(v.variance.diagonal().cwiseSqrt());
}

// Real GDP, M1 and the T-bill rate, VAR order 2, with a free and with a
// restricted constant: each series in turn measured in units 1e-6 to 1e6
// times its own gives the eigenvalues, the rank tests and the VECM of the
// series as given (gretl's in every unit), the restricted term's
// eigenvalue 0 in all of them. Series of such unlike scales are common: GDP
// in millions beside a rate as a share.
TEST(JohansenInOtherUnits, EveryNumberIsThatOfTheSeriesAsGiven) {
  for (const bool restricted : {false, true}) {
    const std::string name = restricted ? "macro_rc" : "macro_uc";
    SCOPED_TRACE(name);
    JohansenSpecification spec;
    spec.series = test::MacroSeries();
    spec.order = 2;
    spec.deterministics.restricted = restricted;
    const int g = restricted ? 1 : 0;
    const auto analyse = [](const JohansenSpecification& s) {
      const JohansenMoments m = ComputeJohansenMoments(s);
      EXPECT_EQ(m.status, NumericStatus::Success);
      return std::pair{m, SolveJohansenEigen(m.skk, m.skoSooSok)};
    };
    const auto [moments, eigen] = analyse(spec);
    ASSERT_EQ(eigen.status, NumericStatus::Success);
    EXPECT_EQ(moments.n, At(Units(), name, 0, "n")(0, 0));
    ExpectMatrixNear(eigen.lambda.head(3), At(Units(), name, 0, "lambda"), Rel(1e-9), "lambda");
    if (restricted) {
      EXPECT_EQ(eigen.lambda(3), 0.0);
    }
    const JohansenRankTests tests = ComputeJohansenRankTests(eigen.lambda, 3, moments.n, spec.deterministics);
    ASSERT_EQ(tests.status, NumericStatus::Success);
    for (int r = 0; r < 3; ++r)
      EXPECT_CLOSE(*tests.trace[static_cast<size_t>(2 - r)].statistic, At(Units(), name, 0, "trace")(r, 0), Rel(1e-9));
    const VecmRankEstimation est = EstimateVecmForRank(spec, 1);
    ASSERT_EQ(est.status, NumericStatus::Success);
    if (!restricted) {
      ExpectMatrixNear(est.model.beta, At(Units(), name, 1, "beta"), Rel(1e-8), "beta");
      ExpectMatrixNear(est.model.alpha, At(Units(), name, 1, "alpha"), Rel(1e-8), "alpha");
      ExpectMatrixNear(est.model.omega, At(Units(), name, 1, "omega"), Rel(1e-9), "omega");
    }
    const Eigen::MatrixXd pi = est.model.alpha * est.model.beta.transpose();
    const Eigen::VectorXd t = TRatios(spec, est.model.beta);

    for (int j = 0; j < 3; ++j) {
      for (const double c : {1e-6, 1e-3, 1e3, 1e6}) {
        SCOPED_TRACE("series " + std::to_string(j) + " times " + std::to_string(c));
        JohansenSpecification scaled = spec;
        scaled.series.col(j) *= c;
        const auto [sm, se] = analyse(scaled);
        ASSERT_EQ(se.status, NumericStatus::Success);
        ExpectMatrixNear(se.lambda, eigen.lambda, RelAbs(1e-12, 1e-15), "lambda");
        if (restricted) {
          EXPECT_EQ(se.lambda(3), 0.0);
        }
        const JohansenRankTests st = ComputeJohansenRankTests(se.lambda, 3, sm.n, scaled.deterministics);
        ASSERT_EQ(st.status, NumericStatus::Success);
        for (size_t r = 0; r < 3; ++r) {
          EXPECT_CLOSE(*st.trace[r].statistic, *tests.trace[r].statistic, Rel(1e-11));
          EXPECT_CLOSE(*st.lambdaMax[r].statistic, *tests.lambdaMax[r].statistic, Rel(1e-11));
        }
        EXPECT_EQ(st.suggestedRank, tests.suggestedRank);
        // Pi = a b' and Omega in the new units are C Pi C^-1 and C Omega C
        // (the restricted term's column keeps its unit).
        const VecmRankEstimation sest = EstimateVecmForRank(scaled, 1);
        ASSERT_EQ(sest.status, NumericStatus::Success);
        Eigen::VectorXd unit = Eigen::VectorXd::Ones(3 + g);
        unit(j) = c;
        const Eigen::MatrixXd back = unit.head(3).cwiseInverse().asDiagonal() *
                                     (sest.model.alpha * sest.model.beta.transpose()) * unit.asDiagonal();
        ExpectMatrixNear(back, pi, Rel(1e-9), "Pi");
        const Eigen::MatrixXd omega =
            unit.head(3).cwiseInverse().asDiagonal() * sest.model.omega * unit.head(3).cwiseInverse().asDiagonal();
        ExpectMatrixNear(omega, est.model.omega, Rel(1e-10), "Omega");
        EXPECT_CLOSE(sest.logLikTerm, est.logLikTerm, Rel(1e-11));
        EXPECT_CLOSE(sest.restrictionLR, est.restrictionLR, RelAbs(1e-9, 1e-12));
        // The same vector in the new units (its standardized form may rest
        // on another element, of the other sign) gives every t-ratio.
        ExpectMatrixNear(TRatios(scaled, unit.cwiseInverse().asDiagonal() * est.model.beta), t, RelAbs(1e-9, 1e-9),
                         "t-ratios");
      }
    }
  }
}

// Eigenvalues that give the wanted lambda-max statistics -n ln(1 - lambda).
Eigen::VectorXd LambdaFor(std::initializer_list<double> statistics, int n) {
  Eigen::VectorXd lambda(static_cast<Eigen::Index>(statistics.size()));
  Eigen::Index i = 0;
  for (const double s : statistics) lambda(i++) = 1 - std::exp(-s / n);
  return lambda;
}

TEST(JohansenRankTests, ConclusionsAndSuggestions) {
  const JohansenDeterministics free{};
  struct Case {
    std::string what;
    std::initializer_list<double> statistics;  // lambda-max for r = 0, 1, ...
    std::array<int, 2> lambdaMax, trace, topDown;
    std::optional<int> suggested;
  };
  const Case cases[] = {
      // Trace rows r = 2 reject (5 > 3.96), r = 1 accept (10 < 13.34), r = 0
      // reject: the sequential procedure stops at 1; the top-down rule says 3.
      {"rejections out of order", {25, 5, 5}, {1, 1}, {1, 1}, {3, 3}, 1},
      // At 10% lambda-max stops at 1 and the trace rejects every row.
      {"agree at 5% only", {30, 11, 3.0}, {1, 1}, {3, 1}, {3, 1}, 1},
      {"inconclusive", {30, 11.5, 3.9}, {1, 1}, {3, 2}, {3, 2}, std::nullopt},
      {"everything rejected", {40, 30, 20}, {3, 3}, {3, 3}, {3, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const JohansenRankTests t = ComputeJohansenRankTests(LambdaFor(c.statistics, 100), 3, 100, free);
    ASSERT_EQ(t.status, NumericStatus::Success);
    EXPECT_EQ(t.lambdaMaxSuggestion, c.lambdaMax);
    EXPECT_EQ(t.traceSuggestion, c.trace);
    EXPECT_EQ(t.traceTopDownSuggestion, c.topDown);
    EXPECT_EQ(t.suggestedRank, c.suggested);
  }

  // Conclusions compare whole tenths: 2.84 is 2.8 against 2.8 (accepted at
  // 10%), 2.86 is 2.9 (rejected).
  for (const auto& [statistic, reject] : {std::pair{2.84, false}, std::pair{2.86, true}}) {
    const JohansenRankTests t = ComputeJohansenRankTests(LambdaFor({30, statistic}, 100), 2, 100, free);
    EXPECT_EQ(t.lambdaMax[1].reject[1], reject) << statistic;
    EXPECT_EQ(t.trace[0].reject[1], reject) << statistic;
  }

  // An eigenvalue of 1 gives no statistic where it enters, and no suggestion.
  Eigen::VectorXd atOne(3);
  atOne << 1.0, 0.2, 0.1;
  const JohansenRankTests t = ComputeJohansenRankTests(atOne, 3, 100, free);
  EXPECT_EQ(t.failure, JohansenFailure::EigenvalueAtOne);
  EXPECT_FALSE(t.lambdaMax[0].statistic);
  EXPECT_TRUE(t.lambdaMax[1].statistic);
  EXPECT_FALSE(t.trace[2].statistic);  // r = 0
  EXPECT_TRUE(t.trace[0].statistic);   // r = 2
  EXPECT_FALSE(t.suggestedRank);
}

TEST(JohansenRefusals, SamplesAndMatricesThatAllowNoAnalysis) {
  JohansenSpecification spec = DanishSpec("uc");
  // 5 observations, p = 2: three used, against 3 short-run and 3 levels regressors.
  spec.series = spec.series.topRows(5).eval();
  EXPECT_EQ(ComputeJohansenMoments(spec).failure, JohansenFailure::TooFewObservations);
  EXPECT_EQ(EstimateVecmForRank(spec, 1).failure, JohansenFailure::TooFewObservations);
  EXPECT_EQ(JohansenOrderCriteria(spec, 2).status, NumericStatus::InvalidInput);
  spec.order = 6;  // no observation left at all
  EXPECT_EQ(ComputeJohansenMoments(spec).failure, JohansenFailure::TooFewObservations);
  EXPECT_EQ(EstimateVecmGivenBeta(spec, Eigen::MatrixXd::Ones(3, 1), true).failure,
            JohansenFailure::TooFewObservations);
  EXPECT_EQ(TestTimeVaryingCointegration({spec, 1, 1}).failure, JohansenFailure::TooFewObservations);
  EXPECT_EQ(JohansenOrderCriteria(spec, 6).status, NumericStatus::InvalidInput);

  spec = DanishSpec("uc");
  spec.order = 1;  // with lags the differences of a constant series would make the short-run block singular first
  spec.series.col(2).setConstant(0.1);
  EXPECT_EQ(ComputeJohansenMoments(spec).failure, JohansenFailure::SingularResidual);
  EXPECT_EQ(EstimateVecmForRank(DanishSpec("uc"), 3).status, NumericStatus::InvalidInput);

  const Eigen::MatrixXd skk = Eigen::MatrixXd::Identity(2, 2);
  const Eigen::MatrixXd tooLarge = Eigen::Vector2d(1.5, 0.2).asDiagonal();
  const JohansenEigen e = SolveJohansenEigen(skk, tooLarge);
  EXPECT_EQ(e.failure, JohansenFailure::EigenvalueAtOne);
  EXPECT_NE(e.status, NumericStatus::Success);
}

TEST(VecmLevelsForm, ReproducesTheResidualsAndStartsTheResponses) {
  for (const int p : {1, 3}) {
    SCOPED_TRACE(p);
    JohansenSpecification spec = DanishSpec("uc");
    spec.order = p;
    const VecmRankEstimation est = EstimateVecmForRank(spec, 1);
    ASSERT_EQ(est.status, NumericStatus::Success);
    const std::vector<Eigen::MatrixXd> f = VecmLevelsLags(est.model);
    ASSERT_EQ(f.size(), static_cast<size_t>(p));
    const Eigen::MatrixXd& y = spec.series;
    for (int i = 0; i < est.model.n; ++i) {
      Eigen::VectorXd u = y.row(p + i).transpose() - est.model.deterministic.col(0);
      for (int l = 1; l <= p; ++l) u -= f[static_cast<size_t>(l - 1)] * y.row(p + i - l).transpose();
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(u(j), est.model.residuals(i, j), 1e-12) << i;
    }
    const VecmResponses responses = VecmInnovationResponses(est.model, 4);
    ASSERT_EQ(responses.status, NumericStatus::Success);
    ExpectMatrixNear(responses.L * responses.L.transpose(), est.model.omega, Rel(1e-12), "L L'");
    EXPECT_EQ(responses.L(0, 1), 0);
    ExpectMatrixNear(responses.response[0], responses.L, Rel(1e-15), "R(0)");
    ExpectMatrixNear(responses.response[1], f[0] * responses.L, RelAbs(1e-12, 1e-18), "R(1)");
  }
}

}  // namespace
}  // namespace tav
