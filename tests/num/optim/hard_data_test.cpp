// The table of hard data: each estimation road run on its reference input
// with one value changed (an outlying regressor value, an outlying y, a
// crash day, one very long duration) or a regressor made constant or nearly
// collinear, as tests/reference/hard_data/hard_data.R changes it. A run may
// end without an estimate, which its program then names; what it may never
// do is call an estimate a success where the reference's lies elsewhere, or
// where none exists, and a run stopped at its iteration limit is no
// estimate either. The table is a product of every road and every
// pathology: docs/hard_data.md names, for each cell, the row or test that
// holds it or why it cannot occur; the roads' rows that need more than the
// numerics (the nonlinear roads' simplex runner) are in
// tests/regression/nonlinear/hard_data_nonlinear_test.cpp, and the rows of
// the discrete, censored, duration, GARCH and VAR-family roads beside those
// roads' own tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "num/core/not_a_number.h"
#include "num/duration/hazard_model.h"
#include "num/quantile/quantile_regression.h"
#include "num/regression/least_squares.h"
#include "num/regression/linear_gmm.h"
#include "num/regression/two_stage_least_squares.h"
#include "num/selection/selection_model.h"
#include "num/timeseries/arima_cls.h"
#include "num/var/var_estimation.h"
#include "tests/num/duration/hazard_reference.h"
#include "tests/num/optim/hard_data_reference.h"
#include "tests/num/regression/reference_models.h"
#include "tests/num/regression/reference_values.h"
#include "tests/num/selection/selection_reference.h"
#include "tests/num/timeseries/arima_reference.h"
#include "tests/support/reference_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

// What a road ended with: whether it calls its result an estimate, the
// estimates in the program's order, and the objective where the row has one.
struct HardRoadEnd {
  bool estimated = false;
  std::vector<double> b;
  std::optional<double> objective;
};

HardRoadEnd HardLinfit(const std::function<void(LeastSquaresSpecification&)>& change) {
  LeastSquaresSpecification s = test::LeastSquaresCrossSectionModel();
  change(s);
  const LeastSquaresResult e = EstimateLeastSquares(s);
  return {e.status == NumericStatus::Success, std::vector<double>(e.b.data(), e.b.data() + e.b.size()), {}};
}

// x3 = x2 + d (-1)^t, missing where x2 is.
void NearlyCollinearX3(LeastSquaresSpecification& s, double d) {
  for (Eigen::Index t = 0; t < s.X.rows(); ++t)
    s.X(t, 2) = s.X(t, 1) == s.missingCode ? s.missingCode : s.X(t, 1) + (t % 2 == 0 ? d : -d);
}

HardRoadEnd HardIvfit(const std::function<void(TwoStageLeastSquaresSpecification&)>& change) {
  TwoStageLeastSquaresSpecification s = test::TwoStageReferenceModel();
  change(s);
  const TwoStageLeastSquaresResult e = EstimateTwoStageLeastSquares(s);
  return {e.status == NumericStatus::Success, std::vector<double>(e.b.data(), e.b.data() + e.b.size()), {}};
}

// MOMFIT: linear GMM of y1 on x1, x2 and 1 with the instruments x1, z, w and
// 1, the first step and two weighted steps. The changes see the pooled
// regressors y1, x1, x2, z, w as columns 0 to 4.
HardRoadEnd HardMomfit(const std::function<void(Eigen::MatrixXd&)>& change) {
  auto c = test::ReadInputColumns("linear_gmm_input.csv", 0);
  const auto n = static_cast<Eigen::Index>(c["y1"].size());
  Eigen::MatrixXd d(n, 5);
  const char* names[] = {"y1", "x1", "x2", "z", "w"};
  for (int j = 0; j < 5; ++j) d.col(j) = Eigen::Map<Eigen::VectorXd>(c[names[j]].data(), n);
  change(d);
  LinearGmmSystem s;
  s.Y = d.col(0);
  s.X.resize(n, 5);
  s.X << d.rightCols(4), Eigen::VectorXd::Ones(n);
  Eigen::MatrixXi map = Eigen::MatrixXi::Zero(5, 3);
  map(0, 0) = map(1, 1) = map(4, 2) = 1;
  s.parameterMap = {map};
  s.instruments = {{1, 3, 4, 5}};
  const LinearGmmEstimate first = EstimateFirstStep(s);
  if (first.status != NumericStatus::Success) return {};
  const LinearGmmResult e = EstimateLinearGmm(s, first.b, PanelOption::Unrestricted);
  return {e.status == NumericStatus::Success, std::vector<double>(e.b.data(), e.b.data() + e.b.size()), {}};
}

HardRoadEnd HardQuantile(const std::function<void(QuantileRegressionSpecification&)>& change) {
  QuantileRegressionSpecification s = test::QuantileReferenceModel();
  change(s);
  const QuantileRegressionResult e = EstimateQuantileRegression(s);
  return {e.status == NumericStatus::Success, std::vector<double>(e.b.data(), e.b.data() + e.b.size()), {}};
}

// HAZFITA's two simplex stages with the program's defaults.
HardRoadEnd HardHazfita() {
  HazardEstimateInputs in;
  in.model.interval = false;
  in.model.rightData = test::HazardRightFixture();
  in.model.rightData.T(0) *= 1000;
  in.model.baseline = {HazardOption::Weibull, {}};
  in.model.alphaCount = 2;
  const HazardEstimate e = EstimateHazardModel(in);
  return {e.status == NumericStatus::Success && e.converged() && e.interior(),
          std::vector<double>(e.b.data(), e.b.data() + e.b.size()), e.logLikelihood};
}

// BOXFIT: ARMA(1,1) with an intercept by conditional least squares, with a
// crash day or at an iteration limit.
HardRoadEnd HardBoxfit(double crash = 20, double iterationLimit = 10000, bool autoRestart = true) {
  ArimaData data;
  const std::vector<double> y = test::ArimaReferenceColumns("arima_arma11_input.csv")[0];
  data.y = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<long>(y.size()));
  data.y(149) -= crash;
  data.x = Eigen::MatrixXd::Ones(data.y.size(), 1);
  data.sampleSize = 300;
  data.lags = {{1}, {}, {1}, {}};
  ArimaEstimationOptions options;
  options.rules.m = iterationLimit;
  options.autoRestart = autoRestart;
  const ArimaEstimate e = EstimateArimaCls(data, ArimaStartValues(data), options);
  return {e.status == NumericStatus::Success && e.ending == IterationEnding::Converged, e.theta, e.rss};
}

// SELFIT's full-information road with the program's defaults: the probit
// and two-step start, the bounds made from it, its restarts and widenings.
// An estimate is one that converged inside its bounds.
HardRoadEnd HardSelfit(const std::function<void(SelectionData&)>& change, double iterationLimit = 10000) {
  SelectionData d = test::SelectionReferenceSample();
  change(d);
  const DiscreteEstimate probit = EstimateSelectionProbit(d, {});
  const TwoStepEstimate two = EstimateTwoStep(d, probit.b);
  if (probit.status != NumericStatus::Success || two.status != NumericStatus::Success) return {};
  const Eigen::VectorXd start = PackSelectionParameters({two.b, probit.b, two.r, two.s});
  const SelectionBounds bounds = SelectionStartBounds(start, d.kx(), d.kz());
  SelectionSimplexInputs in;
  in.start.assign(start.data(), start.data() + start.size());
  in.lower.assign(bounds.lower.data(), bounds.lower.data() + start.size());
  in.upper.assign(bounds.upper.data(), bounds.upper.data() + start.size());
  in.rules.m = iterationLimit;
  in.maxRestarts = 500;
  const SelectionSimplexOutcome o = MaximizeSelectionBySimplex(d, in);
  return {o.run.converged() && !o.onBound(), o.x, -o.run.best.f};
}

// The first observation whose selection dummy is 1.
Eigen::Index FirstSelected(const SelectionData& d) {
  Eigen::Index t = 0;
  while (d.d(t) != 1.0) ++t;
  return t;
}

// All but the first k selected observations made unselected (their outcome 0).
void KeepSelected(SelectionData& d, int k) {
  int kept = 0;
  for (Eigen::Index t = 0; t < d.n(); ++t) {
    if (d.d(t) != 1.0) continue;
    if (kept < k) {
      ++kept;
      continue;
    }
    d.d(t) = 0.0;
    d.y(t) = 0.0;
  }
}

HardRoadEnd HardVar() {
  const auto rows = test::ReferenceNumberRows("var", "var_estimation_input.csv");
  VarSpecification spec;
  spec.series.resize(static_cast<Eigen::Index>(rows.size()), 3);
  for (size_t t = 0; t < rows.size(); ++t)
    for (int j = 0; j < 3; ++j) spec.series(static_cast<Eigen::Index>(t), j) = rows[t][static_cast<size_t>(j)];
  spec.series(99, 0) = -0.5;
  spec.order = 2;
  spec.deterministic = Eigen::MatrixXd::Ones(spec.series.rows() - 2, 1);
  const VarSystemResult built = BuildVarSystem(spec);
  if (built.status != NumericStatus::Success) return {};
  const VarEstimate e = EstimateVarOls(built.system);
  return {e.status == NumericStatus::Success, std::vector<double>(e.b.data(), e.b.data() + e.b.size()), {}};
}

TEST(HardData, EveryRoadReachesTheReferenceOrSaysItHasNoEstimate) {
  const auto x1At = [](double v) { return [v](LeastSquaresSpecification& s) { s.X(0, 0) = v; }; };
  const auto ivXAt = [](double v) { return [v](TwoStageLeastSquaresSpecification& s) { s.X(0, 0) = v; }; };
  // Tolerances are those of the printed digits (six significant), but for
  // the roads that stop on a simplex or keep their data in single
  // precision, whose own stopping noise is of about that size.
  struct Row {
    std::string road;
    std::string hardCase;
    std::function<HardRoadEnd()> run;
    double tolerance;
  };
  std::vector<Row> rows = {
      {"LINFIT", "x1[0]=1000", [&] { return HardLinfit(x1At(1e3)); }, 1e-6},
      {"LINFIT", "x1[0]=1e+06", [&] { return HardLinfit(x1At(1e6)); }, 1e-6},
      {"LINFIT", "x1[0]=1e+10", [&] { return HardLinfit(x1At(1e10)); }, 1e-6},
      {"LINFIT", "x1[0]=1e+14", [&] { return HardLinfit(x1At(1e14)); }, 1e-6},
      {"LINFIT", "y[0]=1e+12", [] { return HardLinfit([](LeastSquaresSpecification& s) { s.y(0) = 1e12; }); }, 1e-6},
      {"LINFIT", "x3 constant",
       [] { return HardLinfit([](LeastSquaresSpecification& s) { s.X.col(2).setConstant(7); }); }, 1e-6},
      {"LINFIT", "x3=x2+0.0001*(-1)^t",
       [] { return HardLinfit([](LeastSquaresSpecification& s) { NearlyCollinearX3(s, 1e-4); }); }, 1e-6},
      {"LINFIT", "x3=x2+3e-08*(-1)^t",
       [] { return HardLinfit([](LeastSquaresSpecification& s) { NearlyCollinearX3(s, 3e-8); }); }, 1e-6},
      {"IVFIT", "x[0]=1e+06", [&] { return HardIvfit(ivXAt(1e6)); }, 1e-6},
      {"IVFIT", "x[0]=1e+14", [&] { return HardIvfit(ivXAt(1e14)); }, 1e-6},
      {"IVFIT", "y[0]=1e+12", [] { return HardIvfit([](TwoStageLeastSquaresSpecification& s) { s.y(0) = 1e12; }); },
       1e-6},
      {"IVFIT", "w constant",
       [] {
         return HardIvfit([](TwoStageLeastSquaresSpecification& s) {
           s.X.col(1).setConstant(3);
           s.Z.col(0).setConstant(3);
         });
       },
       1e-6},
      {"QUANTILE", "x1[0]=1e+06",
       [] { return HardQuantile([](QuantileRegressionSpecification& s) { s.X(0, 0) = 1e6; }); }, 1e-5},
      {"QUANTILE", "y[0]=1e+12", [] { return HardQuantile([](QuantileRegressionSpecification& s) { s.y(0) = 1e12; }); },
       1e-5},
      {"QUANTILE", "x1[0]=1e+14",
       [] { return HardQuantile([](QuantileRegressionSpecification& s) { s.X(0, 0) = 1e14; }); }, 1e-5},
      {"QUANTILE", "x3 constant",
       [] { return HardQuantile([](QuantileRegressionSpecification& s) { s.X.col(2).setConstant(7); }); }, 1e-5},
      {"IVFIT", "z2=z1+0.0001*(-1)^t",
       [] {
         return HardIvfit([](TwoStageLeastSquaresSpecification& s) {
           for (Eigen::Index t = 0; t < s.Z.rows(); ++t) s.Z(t, 2) = s.Z(t, 1) + (t % 2 == 0 ? 1e-4 : -1e-4);
         });
       },
       1e-6},
      {"MOMFIT", "x1[0]=1e+06", [] { return HardMomfit([](Eigen::MatrixXd& d) { d(0, 1) = 1e6; }); }, 1e-6},
      {"MOMFIT", "y1[0]=1e+12", [] { return HardMomfit([](Eigen::MatrixXd& d) { d(0, 0) = 1e12; }); }, 1e-6},
      {"MOMFIT", "z constant", [] { return HardMomfit([](Eigen::MatrixXd& d) { d.col(3).setConstant(2); }); }, 1e-6},
      {"SELFIT", "y[first selected]=1000",
       [] { return HardSelfit([](SelectionData& d) { d.y(FirstSelected(d)) = 1000; }); }, 1e-6},
      {"SELFIT", "x1[first selected]=1000",
       [] {
         return HardSelfit([](SelectionData& d) {
           const Eigen::Index t = FirstSelected(d);
           d.X(t, 0) = d.Z(t, 0) = 1000;
         });
       },
       1e-6},
      {"SELFIT", "z1 constant", [] { return HardSelfit([](SelectionData& d) { d.Z.col(1).setConstant(2); }); }, 1e-6},
      {"HAZFITA", "T[0]*1000", HardHazfita, 1e-5},
      {"BOXFIT", "y[149]-20", [] { return HardBoxfit(); }, 1e-5},
      {"BOXFIT", "iteration limit 3", [] { return HardBoxfit(0, 3); }, 1e-5},
      {"BOXFIT", "one run", [] { return HardBoxfit(0, 10000, false); }, 1e-7},
      {"SELFIT", "0 selected", [] { return HardSelfit([](SelectionData& d) { KeepSelected(d, 0); }); }, 1e-6},
      {"SELFIT", "1 selected", [] { return HardSelfit([](SelectionData& d) { KeepSelected(d, 1); }); }, 1e-6},
      {"SELFIT", "2 selected", [] { return HardSelfit([](SelectionData& d) { KeepSelected(d, 2); }); }, 1e-6},
      {"SELFIT", "3 selected", [] { return HardSelfit([](SelectionData& d) { KeepSelected(d, 3); }); }, 1e-6},
      {"SELFIT", "4 selected", [] { return HardSelfit([](SelectionData& d) { KeepSelected(d, 4); }); }, 1e-6},
      {"SELFIT", "iteration limit 3", [] { return HardSelfit([](SelectionData&) {}, 3); }, 1e-6},
      {"VAR", "g[99]=-0.5", HardVar, 1e-9},
  };
  // Each variable in turn in units a million times smaller and larger (its
  // missing values, coded, left as they are).
  const auto scaled = [](Eigen::Ref<Eigen::VectorXd> v, double k, double missing) {
    for (double& x : v)
      if (x != missing) x *= k;
  };
  for (const double k : {1e-6, 1e6}) {
    std::ostringstream unit;
    unit << k;
    for (int j = 0; j < 4; ++j) {
      const std::string name = j == 0 ? "y" : "x" + std::to_string(j);
      rows.push_back({"LINFIT", name + "*" + unit.str(),
                      [=] {
                        return HardLinfit([&](LeastSquaresSpecification& s) {
                          if (j == 0)
                            scaled(s.y, k, s.missingCode);
                          else
                            scaled(s.X.col(j - 1), k, s.missingCode);
                        });
                      },
                      1e-6});
      rows.push_back({"QUANTILE", name + "*" + unit.str(),
                      [=] {
                        return HardQuantile([&](QuantileRegressionSpecification& s) {
                          if (j == 0)
                            scaled(s.y, k, kNaN);
                          else
                            scaled(s.X.col(j - 1), k, kNaN);
                        });
                      },
                      1e-5});
    }
    const char* ivNames[] = {"y", "x", "w", "z1", "z2"};
    for (int j = 0; j < 5; ++j)
      rows.push_back({"IVFIT", std::string(ivNames[j]) + "*" + unit.str(),
                      [=] {
                        return HardIvfit([&](TwoStageLeastSquaresSpecification& s) {
                          if (j == 0) scaled(s.y, k, kNaN);
                          if (j == 1 || j == 2) scaled(s.X.col(j - 1), k, kNaN);
                          if (j >= 2) scaled(s.Z.col(j - 2), k, kNaN);  // w is its own instrument
                        });
                      },
                      1e-6});
  }
  // The rows a road may refuse, saying why: at cond(X'X) 1.7e17 the
  // normal equations hold no digit of the estimates, and LINFIT calls the
  // regressors (near-)exactly collinear. Every other row is estimated.
  const std::set<std::string> mayRefuse = {"LINFIT x3=x2+3e-08*(-1)^t"};
  // The rows whose road must not call its point an estimate although the
  // maximum exists: the runs stopped at their iteration limit.
  const std::set<std::string> mustRefuse = {"BOXFIT iteration limit 3", "SELFIT iteration limit 3"};
  const std::map<std::string, test::HardReference> refs = test::HardDataReferenceTable();
  for (const auto& row : rows) {
    const std::string key = row.road + " " + row.hardCase;
    SCOPED_TRACE(key);
    ASSERT_EQ(refs.count(key), 1u);
    const test::HardReference& ref = refs.at(key);
    const HardRoadEnd end = row.run();
    if (!ref.exists) {
      EXPECT_FALSE(end.estimated) << "an estimate where none exists";
      continue;
    }
    if (mustRefuse.count(key)) {
      EXPECT_FALSE(end.estimated) << "a point the runs stopped at called an estimate";
      continue;
    }
    if (!end.estimated) {  // said so: the program names why
      EXPECT_TRUE(mayRefuse.count(key)) << "no estimate where the road has reached the reference";
      continue;
    }
    ASSERT_EQ(end.b.size(), ref.b.size());
    for (size_t i = 0; i < ref.b.size(); ++i)
      EXPECT_CLOSE(end.b[i], ref.b[i], test::Rel(row.tolerance)) << "estimate " << i;
    if (ref.objective && end.objective) {
      EXPECT_CLOSE(*end.objective, *ref.objective, test::Rel(row.tolerance * 1e-3)) << "objective";
    }
  }
}

}  // namespace
}  // namespace tav
