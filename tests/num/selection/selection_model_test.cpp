// Heckman's sample selection model against independent implementations on
// one simulated sample (tests/reference/censored/selection_*): the probit
// first step against statsmodels, the two-step estimates against a by-hand
// two-step in R, the full-information estimates found by the suite's
// simplex (the deterministic start simplex, a tight rule, restarts) against
// R's nlminb and optim on the same likelihood, and the outer-product
// variance against R's central-difference scores. Then the tails, where a
// naive Phi would give ln 0, and the empty samples.
#include "num/selection/selection_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "num/optim/nelder_mead.h"
#include "tests/num/selection/selection_reference.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using test::Abs;
using test::Rel;
using test::RelAbs;

std::map<std::string, double> ReadTable(const std::string& file) { return test::ReferenceValueTable("censored", file); }

SelectionData ReadSample() { return test::SelectionReferenceSample(); }

SelectionSimplexOutcome MaximizeFullInformation(const SelectionData& data, const Eigen::VectorXd& start,
                                                double sScale = 1.0) {
  Eigen::VectorXd x0 = start;
  x0(x0.size() - 1) *= sScale;
  const SelectionBounds bounds = SelectionStartBounds(x0, data.kx(), data.kz());
  SelectionSimplexInputs in;
  in.start.assign(x0.data(), x0.data() + x0.size());
  in.lower.assign(bounds.lower.data(), bounds.lower.data() + x0.size());
  in.upper.assign(bounds.upper.data(), bounds.upper.data() + x0.size());
  in.rules = {1e-15, 20000};
  in.maxRestarts = 200;
  return MaximizeSelectionBySimplex(data, in);
}

Eigen::VectorXd Solution(const SelectionSimplexOutcome& o) {
  return Eigen::Map<const Eigen::VectorXd>(o.x.data(), static_cast<Eigen::Index>(o.x.size()));
}

const char* kNames[] = {"b(1)", "b(2)", "c(1)", "c(2)", "c(3)", "r", "s"};

TEST(SelectionModel, ProbitTwoStepAndFullInformationMatchTheReferences) {
  const SelectionData data = ReadSample();
  const auto probitRef = ReadTable("selection_probit.csv");
  const auto ref = ReadTable("selection_heckman.csv");
  ASSERT_EQ(data.n(), static_cast<int>(ref.at("n")));
  EXPECT_EQ(data.selectedCount(), static_cast<int>(ref.at("n_s")));

  SelectionProbitInputs pin;
  pin.tolerance = 1e-10;
  pin.maxIterations = 100;
  const DiscreteEstimate probit = EstimateSelectionProbit(data, pin);
  ASSERT_EQ(probit.status, NumericStatus::Success);
  for (int j = 0; j < 3; ++j) {
    const std::string c = "c(" + std::to_string(j + 1) + ")";
    EXPECT_CLOSE(probit.b(j), probitRef.at(c), Rel(1e-8)) << c;
    for (int i = 0; i < 3; ++i) {
      const std::string v = "V(" + std::to_string(i + 1) + ";" + std::to_string(j + 1) + ")";
      EXPECT_CLOSE(probit.V(i, j), probitRef.at(v), Rel(1e-6)) << v;
    }
  }
  EXPECT_CLOSE(probit.logLikelihood, probitRef.at("loglik"), Rel(1e-12));

  // R's glm stops its probit a little short of statsmodels' Newton fit; the
  // two-step values depend on c smoothly, so they agree to about 1e-8.
  const TwoStepEstimate two = EstimateTwoStep(data, probit.b);
  ASSERT_EQ(two.status, NumericStatus::Success);
  EXPECT_EQ(two.selected, 173);
  EXPECT_CLOSE(two.b(0), ref.at("twostep_b(1)"), Rel(1e-7));
  EXPECT_CLOSE(two.b(1), ref.at("twostep_b(2)"), Rel(1e-7));
  EXPECT_CLOSE(two.lambdaCoef, ref.at("twostep_lambda"), Rel(1e-7));
  EXPECT_CLOSE(two.s, ref.at("twostep_s"), Rel(1e-7));
  EXPECT_EQ(two.r, 0.0);

  SelectionParameters start{two.b, probit.b, two.r, two.s};
  const SelectionSimplexOutcome fi = MaximizeFullInformation(data, PackSelectionParameters(start));
  EXPECT_TRUE(fi.run.converged());
  EXPECT_FALSE(fi.onBound());
  EXPECT_EQ(fi.widenings, 0);
  const Eigen::VectorXd theta = Solution(fi);
  for (int i = 0; i < 7; ++i) EXPECT_CLOSE(theta(i), ref.at(std::string("fiml_") + kNames[i]), Rel(1e-6)) << kNames[i];
  const SelectionParameters p = UnpackSelectionParameters(theta, 2, 3);
  EXPECT_CLOSE(SelectionLogLikelihood(data, p), ref.at("fiml_loglik"), Rel(1e-11));

  const SelectionInformation info = SelectionInformationInverse(data, p);
  ASSERT_EQ(info.status, NumericStatus::Success);
  for (int i = 0; i < 7; ++i)
    EXPECT_CLOSE(std::sqrt(info.V(i, i) / data.n()), ref.at(std::string("fiml_se_") + kNames[i]), Rel(1e-5))
        << kNames[i];
}

// Bounds made from a start value of s far too small stop the first
// sequence at the upper bound of s; the bound is widened and the maximum
// reached, not reported at the wall.
TEST(SelectionModel, ASolutionOnAStartValueBoundWidensItAndGoesOn) {
  const SelectionData data = ReadSample();
  const auto ref = ReadTable("selection_heckman.csv");
  SelectionProbitInputs pin;
  pin.tolerance = 1e-10;
  pin.maxIterations = 100;
  const DiscreteEstimate probit = EstimateSelectionProbit(data, pin);
  const TwoStepEstimate two = EstimateTwoStep(data, probit.b);
  const SelectionParameters start{two.b, probit.b, two.r, two.s};
  const SelectionSimplexOutcome fi = MaximizeFullInformation(data, PackSelectionParameters(start), 1.0 / 300);
  EXPECT_GE(fi.widenings, 1);
  EXPECT_FALSE(fi.onBound());
  EXPECT_TRUE(fi.run.converged());
  EXPECT_CLOSE(fi.x[6], ref.at("fiml_s"), Rel(1e-6));
  EXPECT_CLOSE(fi.x[5], ref.at("fiml_r"), Rel(1e-6));
  EXPECT_GT(fi.upper[6], 100 * two.s / 300);

  // No widening allowed: the solution stays at the wall and says so.
  SelectionSimplexInputs in;
  Eigen::VectorXd x0 = PackSelectionParameters(start);
  x0(6) /= 300;
  const SelectionBounds b = SelectionStartBounds(x0, 2, 3);
  in.start.assign(x0.data(), x0.data() + 7);
  in.lower.assign(b.lower.data(), b.lower.data() + 7);
  in.upper.assign(b.upper.data(), b.upper.data() + 7);
  in.rules = {1e-12, 20000};
  in.maxRestarts = 50;
  in.maxWidenings = 0;
  const SelectionSimplexOutcome wall = MaximizeSelectionBySimplex(data, in);
  EXPECT_TRUE(wall.onBound());
  EXPECT_EQ(wall.bounds[6], BoundSide::Upper);
}

// The Cancel of the simplex form: the flag, polled by the engine's loop,
// ends the run at once, and no widening or restart follows it.
TEST(SelectionModel, AnInterruptStopsTheMaximiser) {
  const SelectionData data = ReadSample();
  Eigen::VectorXd x0(7);
  x0 << 1.8, 1.2, 0.6, 1.0, 0.4, 0.0, 1.0 / 300;  // s far too small: a widening would follow
  const SelectionBounds b = SelectionStartBounds(x0, 2, 3);
  SelectionSimplexInputs in;
  in.start.assign(x0.data(), x0.data() + 7);
  in.lower.assign(b.lower.data(), b.lower.data() + 7);
  in.upper.assign(b.upper.data(), b.upper.data() + 7);
  in.rules = {1e-15, 20000};
  in.maxRestarts = 50;
  int polls = 0;
  SimplexSequenceCallbacks cb;
  cb.interrupted = [&] { return ++polls > 20; };
  const SelectionSimplexOutcome o = MaximizeSelectionBySimplex(data, in, cb);
  EXPECT_EQ(o.run.ending, IterationEnding::Interrupted);
  EXPECT_EQ(o.run.runs, 1);
  EXPECT_EQ(o.widenings, 0);
  EXPECT_LE(o.run.best.iterations, 22);
}

TEST(SelectionModel, ScoresAreTheDerivativesOfTheObservationTerms) {
  SelectionData data = ReadSample();
  const SelectionParameters p{Eigen::Vector2d(1.7, 1.1), Eigen::Vector3d(0.6, 1.0, 0.3), -0.4, 1.3};
  const Eigen::VectorXd theta = PackSelectionParameters(p);
  for (int t : {0, 1, 5, 17}) {  // selected and not
    SelectionData one;
    one.y = data.y.segment(t, 1);
    one.d = data.d.segment(t, 1);
    one.X = data.X.middleRows(t, 1);
    one.Z = data.Z.middleRows(t, 1);
    const Eigen::VectorXd g = SelectionScore(one, 0, p);
    for (int j = 0; j < 7; ++j) {
      const double h = 1e-6;
      Eigen::VectorXd up = theta, dn = theta;
      up(j) += h;
      dn(j) -= h;
      const double num = (SelectionLogLikelihood(one, UnpackSelectionParameters(up, 2, 3)) -
                          SelectionLogLikelihood(one, UnpackSelectionParameters(dn, 2, 3))) /
                         (2 * h);
      EXPECT_CLOSE(g(j), num, RelAbs(1e-6, 1e-8)) << "t " << t << " j " << j;
    }
  }
}

TEST(SelectionModel, FarTailsStayFiniteAndEmptySamplesAreRefused) {
  // One selected and one non-selected observation whose indices contradict
  // d by far more than 10: a Phi clipped to 0 or 1 would give ln 0 here.
  SelectionData data;
  data.y = Eigen::Vector2d(3.0, 0.0);
  data.d = Eigen::Vector2d(1.0, 0.0);
  data.X = Eigen::MatrixXd::Ones(2, 1);
  data.Z = Eigen::MatrixXd::Ones(2, 1);
  for (double c : {-40.0, 40.0, -12.0, 12.0}) {
    const SelectionParameters p{Eigen::VectorXd::Constant(1, 1.0), Eigen::VectorXd::Constant(1, c), 0.9, 0.5};
    const double ll = SelectionLogLikelihood(data, p);
    EXPECT_TRUE(std::isfinite(ll)) << c;
    EXPECT_LT(ll, -50.0) << c;  // the contradiction costs a large, finite amount
    for (int t = 0; t < 2; ++t) EXPECT_TRUE(SelectionScore(data, t, p).allFinite()) << c << " " << t;
  }
  // The Mills ratio in the two-step regression, far in the lower tail.
  const TwoStepEstimate far = EstimateTwoStep(data, Eigen::VectorXd::Constant(1, -40.0));
  EXPECT_TRUE(far.moments.allFinite());

  SelectionData empty;
  empty.y.resize(0);
  empty.d.resize(0);
  empty.X.resize(0, 1);
  empty.Z.resize(0, 1);
  const SelectionParameters p0{Eigen::VectorXd::Zero(1), Eigen::VectorXd::Zero(1), 0.0, 1.0};
  EXPECT_EQ(SelectionLogLikelihood(empty, p0), 0.0);
  EXPECT_EQ(EstimateTwoStep(empty, Eigen::VectorXd::Zero(1)).failure, SelectionFailure::EmptySample);
  EXPECT_NE(SelectionInformationInverse(empty, p0).status, NumericStatus::Success);
  SelectionData none = data;
  none.d.setZero();
  const TwoStepEstimate noSel = EstimateTwoStep(none, Eigen::VectorXd::Zero(1));
  EXPECT_EQ(noSel.failure, SelectionFailure::NoSelected);
  EXPECT_NE(noSel.status, NumericStatus::Success);
}

TEST(SelectionModel, StartBoundsAndTheirWidening) {
  Eigen::VectorXd start(4);
  start << 1.0, -2.0, 0.0, 2.0;  // b(1), c(1), r, s
  SelectionBounds b = SelectionStartBounds(start, 1, 1);
  EXPECT_EQ(b.lower(0), -999.0);
  EXPECT_EQ(b.upper(1), 998.0);
  EXPECT_EQ(b.lower(2), -0.999999);
  EXPECT_EQ(b.upper(2), 0.999999);
  EXPECT_CLOSE(b.lower(3), 0.002, Rel(1e-15));
  EXPECT_EQ(b.upper(3), 200.0);
  const std::vector<BoundSide> inside(4, BoundSide::Interior);
  EXPECT_FALSE(WidenSelectionBounds(b, inside, 1, 1));
  // b(1) up, r on its wall, s down
  const std::vector<BoundSide> walls = {BoundSide::Upper, BoundSide::Interior, BoundSide::Upper, BoundSide::Lower};
  EXPECT_TRUE(WidenSelectionBounds(b, walls, 1, 1));
  EXPECT_EQ(b.upper(0), 1001.0 + 20000.0);
  EXPECT_EQ(b.upper(2), 0.999999);  // the correlation's bounds belong to the model
  EXPECT_CLOSE(b.lower(3), 0.002 / 1000, Rel(1e-15));
}

}  // namespace
}  // namespace tav
