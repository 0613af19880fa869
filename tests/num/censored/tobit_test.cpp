// The Tobit likelihood, its derivatives and the Newton estimate: against
// AER::tobit on the two reference samples and survreg on the hard cases,
// the analytic derivatives against differences of the likelihood, the
// stopping rule over every parameter, the iteration limit and the runs that
// cannot estimate.
#include "num/censored/tobit.h"
#include "num/discrete/discrete_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"
#include "tests/support/tobit_references.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Rel;

TobitData Data(const std::string& input) {
  const test::TobitSampleData s = test::TobitSample(input);
  return {s.y, s.X};
}

TEST(Tobit, EstimatesAgreeWithTheReference) {
  const auto ref = test::TobitReferenceValues();
  for (const auto& [input, prefix] : {std::pair<std::string, std::string>{"tobit_input.csv", "main"},
                                      std::pair<std::string, std::string>{"tobit_heavy_input.csv", "heavy"}}) {
    SCOPED_TRACE(prefix);
    TobitInputs in;
    in.data = Data(input);
    in.tolerance = 1e-12;
    const TobitEstimate e = EstimateTobit(in);
    ASSERT_EQ(e.failure, TobitFailure::None);
    ASSERT_TRUE(e.converged);
    EXPECT_EQ(e.status, NumericStatus::Success);
    const int k = static_cast<int>(in.data.X.cols());
    int censored = 0;
    for (Eigen::Index i = 0; i < in.data.y.size(); ++i) censored += in.data.y(i) <= 0;
    EXPECT_EQ(censored, static_cast<int>(ref.at(prefix + "_censored")));
    for (int j = 0; j < k; ++j) {
      const std::string i = std::to_string(j + 1);
      EXPECT_CLOSE(e.b(j), ref.at(prefix + "_b" + i), Rel(1e-10));
      EXPECT_CLOSE(std::sqrt(e.V(j, j) / e.n), ref.at(prefix + "_se" + i), Rel(1e-10));
    }
    EXPECT_CLOSE(e.s, ref.at(prefix + "_s"), Rel(1e-10));
    EXPECT_CLOSE(std::sqrt(e.V(k, k) / e.n), ref.at(prefix + "_se_s"), Rel(1e-10));
    EXPECT_CLOSE(e.logLikelihood, ref.at(prefix + "_loglik"), Rel(1e-12));
    // The suite's default rule already gives the reference's leading digits.
    in.tolerance = 1e-4;
    const TobitEstimate coarse = EstimateTobit(in);
    ASSERT_TRUE(coarse.converged);
    for (int j = 0; j < k; ++j) EXPECT_CLOSE(coarse.b(j), e.b(j), Rel(1e-7));
  }
}

// x1 of one censored observation far from the rest: the start (least
// squares on the uncensored rows) puts that row's latent value thousands of
// standard deviations out, where its term alone is of the order -1e11, and
// a full Newton step from there overshoots. The run still ends at
// survreg's maximum.
TEST(Tobit, AnOutlyingRegressorValueStillReachesTheMaximum) {
  const auto ref = test::ReferenceValueTable("censored", "tobit_outlying_regressor.csv");
  TobitData d = Data("tobit_outlying_regressor_input.csv");
  const int k = static_cast<int>(d.X.cols());
  for (int power = 3; power <= 6; ++power) {
    const std::string key = "tobit_1e" + std::to_string(power);
    SCOPED_TRACE(key);
    d.X(0, 1) = std::pow(10.0, power);
    TobitInputs in;
    in.data = d;
    in.maxIterations = 30;
    // The run starts where the outlying row does not dominate: not at the
    // least-squares start of the uncensored rows, whose log-likelihood
    // there is about -1e5 at 1e3 and -1e11 at 1e6.
    double first = 0;
    in.progress = [&first](const NewtonProgress& p) {
      if (p.iteration == 0) first = p.value;
    };
    for (const double tolerance : {1e-4, 1e-12}) {
      in.tolerance = tolerance;
      const TobitEstimate e = EstimateTobit(in);
      ASSERT_EQ(e.failure, TobitFailure::None);
      ASSERT_TRUE(e.converged) << e.iterations << " " << e.logLikelihood;
      EXPECT_CLOSE(e.logLikelihood, ref.at(key + "_loglik"), test::Abs(tolerance));
      // The default rule leaves the estimates within a hundredth of a
      // standard error; the tight one shows the method's own accuracy.
      const double rel = tolerance > 1e-6 ? 1e-3 : 1e-8;
      for (int j = 0; j < k; ++j) {
        const std::string i = std::to_string(j + 1);
        EXPECT_CLOSE(e.b(j), ref.at(key + "_b" + i), test::Abs(rel * ref.at(key + "_se" + i))) << i;
        EXPECT_CLOSE(std::sqrt(e.V(j, j) / e.n), ref.at(key + "_se" + i), Rel(rel)) << i;
      }
      EXPECT_CLOSE(e.s, ref.at(key + "_s"), test::Abs(rel * ref.at(key + "_se_s")));
      EXPECT_GT(first, -1000);
      EXPECT_CLOSE(std::sqrt(e.V(k, k) / e.n), ref.at(key + "_se_s"), Rel(rel));
    }
  }
}

TEST(Tobit, DerivativesAgreeWithDifferencesOfTheLikelihood) {
  TobitData d = Data("tobit_heavy_input.csv");
  // A censored row far in the tail, where 1 - Phi underflows in plain form.
  d.y(0) = 0;
  d.X.row(0) << 1, 9, 12, 1, 6;
  const Eigen::Index K = d.X.cols() + 1;
  Eigen::VectorXd theta(K);
  theta << -1.1, 0.8, 0.4, -1.0, 0.3, 1.3;
  const NewtonDerivatives at = TobitDerivatives(d, theta);
  ASSERT_EQ(at.status, NumericStatus::Success);
  const double n = static_cast<double>(d.y.size());
  for (Eigen::Index j = 0; j < K; ++j) {
    const double step = 1e-5;
    Eigen::VectorXd up = theta, down = theta;
    up(j) += step;
    down(j) -= step;
    const double g = (TobitLogLikelihood(d, up).value - TobitLogLikelihood(d, down).value) / (2 * step) / n;
    EXPECT_CLOSE(at.g(j), g, test::RelAbs(1e-6, 1e-8)) << j;
    const Eigen::VectorXd column = (TobitDerivatives(d, up).g - TobitDerivatives(d, down).g) / (2 * step);
    for (Eigen::Index i = 0; i < K; ++i) EXPECT_CLOSE(at.H(i, j), column(i), test::RelAbs(1e-6, 1e-8)) << i << "," << j;
  }
  EXPECT_TRUE(std::isfinite(TobitLogLikelihood(d, theta).value));
}

TEST(Tobit, StoppingRuleWatchesTheScaleParameterToo) {
  // The change reported after a step is the largest over every element of
  // theta, h included: the path is the same for every limit, so two runs
  // one step apart give the step. Regressors ten times as large make the
  // steps of d = b/s small beside those of h.
  TobitInputs in;
  in.data = Data("tobit_input.csv");
  in.data.X *= 10;
  in.tolerance = 1e-300;
  bool hLeadsSomewhere = false;
  Eigen::VectorXd previous = TobitStartValues(in.data).theta;
  for (int limit = 1; limit <= 4; ++limit) {
    in.maxIterations = limit;
    const TobitEstimate e = EstimateTobit(in);
    ASSERT_EQ(e.failure, TobitFailure::None);
    EXPECT_FALSE(e.converged);
    const Eigen::VectorXd step = (e.theta - previous).cwiseAbs();
    EXPECT_EQ(e.change, step.maxCoeff()) << limit;
    Eigen::Index largest = 0;
    step.maxCoeff(&largest);
    hLeadsSomewhere = hLeadsSomewhere || largest == step.size() - 1;
    previous = e.theta;
  }
  EXPECT_TRUE(hLeadsSomewhere) << "the sample should have a step led by h";
}

TEST(Tobit, IterationLimitIsNoConvergence) {
  TobitInputs in;
  in.data = Data("tobit_input.csv");
  in.maxIterations = 2;
  in.tolerance = 1e-12;
  const TobitEstimate e = EstimateTobit(in);
  EXPECT_EQ(e.failure, TobitFailure::None);
  EXPECT_EQ(e.status, NumericStatus::NoConvergence);
  EXPECT_FALSE(e.converged);
  EXPECT_EQ(e.iterations, 2);
  EXPECT_EQ(e.b.size(), 3);
  EXPECT_GT(e.s, 0);
}

TEST(Tobit, RunsThatCannotEstimate) {
  const TobitData good = Data("tobit_input.csv");
  TobitData collinear = good;
  collinear.X.col(2) = 2 * collinear.X.col(1);
  TobitData allCensored = good;
  allCensored.y.setZero();
  struct Case {
    const char* what;
    TobitData data;
    TobitFailure failure;
  } cases[] = {
      {"n = 0", {Eigen::VectorXd(0), Eigen::MatrixXd(0, 3)}, TobitFailure::NoObservations},
      {"collinear", collinear, TobitFailure::SingularStart},
      {"no uncensored row", allCensored, TobitFailure::TooFewUncensored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TobitInputs in;
    in.data = c.data;
    const TobitEstimate e = EstimateTobit(in);
    EXPECT_EQ(e.failure, c.failure);
    EXPECT_NE(e.status, NumericStatus::Success);
    EXPECT_FALSE(e.converged);
  }
  // A cancel asked for by the progress report ends the run between steps.
  TobitInputs in;
  in.data = good;
  int reports = 0;
  in.progress = [&reports](const NewtonProgress&) { ++reports; };
  in.cancelled = [&reports] { return reports >= 2; };
  const TobitEstimate e = EstimateTobit(in);
  EXPECT_EQ(e.failure, TobitFailure::Cancelled);
  EXPECT_EQ(e.iterations, 1);
}

// The positive y exactly on a plane leave the least-squares start without
// a scale; the censored rows above that plane bound the likelihood, and
// the run from the start without slopes reaches its maximum.
TEST(Tobit, UncensoredRowsOnAPlaneStillHaveTheirMaximum) {
  TobitInputs in;
  in.data = Data("tobit_input.csv");
  for (Eigen::Index i = 0; i < in.data.y.size(); ++i)
    if (in.data.y(i) > 0) in.data.y(i) = 1 + 0.5 * in.data.X(i, 1);
  ASSERT_EQ(TobitStartValues(in.data).failure, TobitStart::Failure::ZeroScale);
  in.tolerance = 1e-10;
  const TobitEstimate e = EstimateTobit(in);
  ASSERT_EQ(e.failure, TobitFailure::None);
  EXPECT_TRUE(e.converged);
  const NewtonDerivatives at = TobitDerivatives(in.data, e.theta);
  // The score, in standard errors of the estimates, is zero to rounding.
  EXPECT_LT(std::abs(at.g.dot(-at.H.inverse() * at.g)) * e.n, 1e-16);
}

// The hard cases of tobit_hard.R, each against survreg's maximum or with
// the failure that says why none exists, with the program's own stopping
// rule and iteration limit (ten iterations a regressor) and with a tight
// rule. The cells of the table of hard data that a Tobit sample cannot
// have: separation by the outcome (y is continuous where uncensored: the
// perfectly predicted censored rows below are its form), an empty
// category, equal durations, a crash day or a growing variance.
TEST(Tobit, HardDataReachTheReferenceOrSayNoMaximumExists) {
  struct Reference {
    bool exists = true;
    std::vector<double> b;
    double s = 0, logLikelihood = 0;
  };
  std::map<std::string, Reference> refs;
  const auto cells = test::ReferenceCells("censored", "tobit_hard.csv");
  for (size_t i = 1; i < cells.size(); ++i) {
    const std::vector<std::string>& c = cells[i];
    Reference& r = refs[c.at(0)];
    if (c.at(1) == "none")
      r.exists = false;
    else if (c.at(1) == "s")
      r.s = test::ReferenceCellNumber(c.at(2));
    else if (c.at(1) == "loglik")
      r.logLikelihood = test::ReferenceCellNumber(c.at(2));
    else if (c.at(1).starts_with("se"))
      continue;
    else
      r.b.push_back(test::ReferenceCellNumber(c.at(2)));
  }
  // Where one row alone determines a coefficient survreg's rule stops
  // short of its digits; the maximum there is the 50-digit one of
  // tobit_outlying_mp.py.
  const auto exact = test::ReferenceCells("censored", "tobit_outlying_mp.csv");
  for (const std::string key : {"x1[0]=1e10", "x1[0]=1e14"}) {
    Reference& r = refs.at(key);
    r.b.clear();
    for (size_t i = 1; i < exact.size(); ++i) {
      const std::vector<std::string>& c = exact[i];
      if (c.at(0) != key) continue;
      const double v = test::ReferenceCellNumber(c.at(2));
      if (c.at(1) == "s")
        r.s = v;
      else if (c.at(1) == "loglik")
        r.logLikelihood = v;
      else
        r.b.push_back(v);
    }
  }
  const TobitData base = Data("tobit_input.csv");
  const Eigen::Index n = base.y.size();
  const auto keepLargest = [&base, n](int k) {
    TobitData d = base;
    std::vector<Eigen::Index> order(static_cast<size_t>(n));
    for (Eigen::Index i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&base](Eigen::Index a, Eigen::Index b) { return base.y(a) > base.y(b); });
    for (size_t i = static_cast<size_t>(k); i < order.size(); ++i) d.y(order[i]) = 0;
    return d;
  };
  const auto changed = [&base](const std::function<void(TobitData&)>& change) {
    TobitData d = base;
    change(d);
    return d;
  };
  const auto scaled = [&changed](Eigen::Index column, double factor) {
    return changed([column, factor](TobitData& d) {
      if (column < 0)
        d.y *= factor;
      else
        d.X.col(column) *= factor;
    });
  };
  struct Case {
    std::string name;
    TobitData data;
    // Where no maximum exists, the failure that says why. One row above
    // all the censored ones in x1 is both: fitted exactly by a line in x1
    // that leaves them below 0, and cut off from them by x1 alone; either
    // failure names it.
    TobitFailure failure = TobitFailure::None;
    TobitFailure orFailure = TobitFailure::None;
  };
  std::vector<Case> cases = {
      {"uncensored=0", keepLargest(0), TobitFailure::TooFewUncensored},
      {"uncensored=1", keepLargest(1)},
      {"uncensored=2", keepLargest(2)},
      {"uncensored=3", keepLargest(3)},
      {"uncensored=4", keepLargest(4)},
      {"uncensored=1 at the largest x1", changed([](TobitData& d) {
         Eigen::Index top = 0;
         d.X.col(1).maxCoeff(&top);
         d.y.setZero();
         d.y(top) = 2;
       }),
       TobitFailure::TooFewUncensored, TobitFailure::CensoredSeparated},
      {"x1[0]=1e10", changed([](TobitData& d) { d.X(0, 1) = 1e10; })},
      {"x1[0]=1e14", changed([](TobitData& d) { d.X(0, 1) = 1e14; })},
      {"y[1]=1e6", changed([](TobitData& d) { d.y(1) = 1e6; })},
      {"x2 constant", changed([](TobitData& d) { d.X.col(2).setConstant(3); }), TobitFailure::SingularStart},
      {"x2=x1+1e-4*(-1)^t", changed([](TobitData& d) {
         for (Eigen::Index i = 0; i < d.X.rows(); ++i) d.X(i, 2) = d.X(i, 1) + (i % 2 == 0 ? -1e-4 : 1e-4);
       })},
      {"D censored only", changed([](TobitData& d) {
         d.X.conservativeResize(Eigen::NoChange, d.X.cols() + 1);
         d.X.col(d.X.cols() - 1).setZero();
         for (Eigen::Index i = 0, marked = 0; i < d.y.size() && marked < 10; ++i)
           if (d.y(i) <= 0) d.X(i, d.X.cols() - 1) = 1, ++marked;
       }),
       TobitFailure::CensoredSeparated},
      {"y*1e-6", scaled(-1, 1e-6)},
      {"y*1e6", scaled(-1, 1e6)},
      {"x1*1e-6", scaled(1, 1e-6)},
      {"x1*1e6", scaled(1, 1e6)},
      {"x2*1e-6", scaled(2, 1e-6)},
      {"x2*1e6", scaled(2, 1e6)},
  };
  EXPECT_EQ(cases.size(), refs.size()) << "a case of the script without its row here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(refs.count(c.name), 1u);
    const Reference& ref = refs.at(c.name);
    ASSERT_EQ(ref.exists, c.failure == TobitFailure::None);
    const int k = static_cast<int>(c.data.X.cols());
    for (const double tolerance : {1e-4, 1e-8}) {
      TobitInputs in;
      in.data = c.data;
      in.tolerance = tolerance;
      in.maxIterations = tolerance > 1e-6 ? 10 * k : 100;
      const TobitEstimate e = EstimateTobit(in);
      if (!ref.exists) {
        if (e.failure != c.orFailure) {
          EXPECT_EQ(e.failure, c.failure);
        }
        EXPECT_FALSE(e.converged);
        continue;
      }
      ASSERT_EQ(e.failure, TobitFailure::None);
      ASSERT_TRUE(e.converged) << e.iterations;
      // The printed six significant digits with the program's rule; the
      // method's own accuracy with the tight one (the tightest that the
      // rounding of the near-collinear case's score lets a rule meet).
      const double rel = tolerance > 1e-6 ? 5e-7 : 1e-8;
      for (int j = 0; j < k; ++j) EXPECT_CLOSE(e.b(j), ref.b[static_cast<size_t>(j)], Rel(rel)) << j;
      EXPECT_CLOSE(e.s, ref.s, Rel(rel));
      EXPECT_CLOSE(e.logLikelihood, ref.logLikelihood, test::RelAbs(rel * 1e-2, 1e-9));
    }
  }
  // The iteration limit: the last point, called unfinished.
  TobitInputs in;
  in.data = keepLargest(2);
  in.maxIterations = 3;
  const TobitEstimate e = EstimateTobit(in);
  EXPECT_EQ(e.failure, TobitFailure::None);
  EXPECT_EQ(e.status, NumericStatus::NoConvergence);
  EXPECT_FALSE(e.converged);
}

// A censored row's score and curvature factors come from the upper Mills
// ratio; beyond z = 37, where the tail underflows, from its asymptotic
// series. That branch against the continued fraction in 60 digits of
// mills_ratio.py, within rounding and the series' first left-out term:
// 10395 / z^12 of the ratio and 135135 / z^12 of the excess (6e-16 and
// 8e-15 at z = 40).
TEST(Tobit, MillsRatioFarInTheTail) {
  const auto cells = test::ReferenceCells("censored", "mills_ratio.csv");
  ASSERT_EQ(cells.size(), 4u);
  for (size_t i = 1; i < cells.size(); ++i) {
    const double z = test::ReferenceCellNumber(cells[i].at(0));
    SCOPED_TRACE(z);
    const MillsRatioTerms m = UpperMillsRatio(z, LogNormalCdf(-z));
    const double left = 1 / std::pow(z, 12);
    EXPECT_CLOSE(m.ratio, test::ReferenceCellNumber(cells[i].at(1)), Rel(2e-15 + 10395 * left));
    EXPECT_CLOSE(m.excess, test::ReferenceCellNumber(cells[i].at(2)), Rel(2e-15 + 135135 * left));
  }
}

TEST(Tobit, ExpectedResponse) {
  // E(y|x) = xb Phi(xb/s) + s phi(xb/s): s phi(0) at 0, xb far above 0, 0 far below.
  EXPECT_CLOSE(TobitExpectedResponse(0, 2), 2 / std::sqrt(2 * 3.14159265358979323846), Rel(1e-15));
  EXPECT_CLOSE(TobitExpectedResponse(50, 1), 50, Rel(1e-15));
  EXPECT_EQ(TobitExpectedResponse(-50, 1), 0);
}

}  // namespace
}  // namespace tav
