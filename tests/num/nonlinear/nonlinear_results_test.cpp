// The numbers of the nonlinear results at given estimates, against values R
// computed for the same models and data (tests/reference/nonlinear/): the
// outer-product variance of a probit likelihood, the standard and White's
// variance matrices of an exponential regression, and the two stages of a
// GMM estimation with its J statistic. Then the rules the references do not
// reach: invalid observations, the estimation sample, singular matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "num/distributions/distributions.h"
#include "num/nonlinear/gmm_moments.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "tests/num/nonlinear/nonlinear_reference.h"
#include "tests/support/model_steps.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {

using Steps = std::vector<ModelStepSource>;

using test::S;

using test::PreparedWithoutTreatment;

// The model data: column 0 Y, then the initial variables.
Eigen::MatrixXd ModelData(const Eigen::VectorXd& y, const Eigen::MatrixXd& x) {
  Eigen::MatrixXd d(x.rows(), x.cols() + 1);
  d << y, x;
  return d;
}

std::vector<ObservationFlag> AllIn(Eigen::Index n) {
  return std::vector<ObservationFlag>(static_cast<size_t>(n), {1, 1, 1});
}

// The estimation's inputs for a model, its data and a solution, no bounds.
NonlinearEstimateInputs Inputs(const ModelProgram& program, ObjectiveMode mode, const Eigen::MatrixXd& data,
                               const Eigen::VectorXd& y, const Eigen::MatrixXd& x, std::vector<double> b,
                               double objective) {
  NonlinearEstimateInputs in;
  in.model.program = program;
  in.model.data = data;
  in.model.mode = mode;
  in.y = y;
  in.x = x;
  in.flags = AllIn(x.rows());
  in.b = std::move(b);
  in.objective = objective;
  return in;
}

TEST(LikelihoodResults, ProbitOuterProductVarianceAgreesWithR) {
  // X(1) = y, X(2) = x, X(3) = 1; p = Probit(b1 x + b2); ln f = y ln p + (1 - y) ln(1 - p).
  const ModelProgram program =
      PreparedWithoutTreatment({S({2, 3}, "Linear combination"), S({4}, "Probit: c.d.f. of N(0,1)"), S({5}, "LOG(z)"),
                                S({5}, "Negative: -z"), S({7, 3}, "Add up"), S({8}, "LOG(z)"), S({1, 6}, "Multiply"),
                                S({3, 1}, "Subtract"), S({11, 9}, "Multiply"), S({10, 12}, "Add up"), S({13}, "Model")},
                               3);
  const Eigen::MatrixXd in = test::ReferenceColumns("probit_model_input.csv");
  const Eigen::Index n = in.rows();
  Eigen::MatrixXd x(n, 3);
  x << in.col(0), in.col(1), Eigen::VectorXd::Ones(n);
  const Eigen::MatrixXd data = ModelData(Eigen::VectorXd::Zero(n), x);
  auto r = test::ReferenceValues("ml_probit_results.csv");
  const std::vector<double> b = {r["b1"], r["b2"]};

  ModelWorkspace ws(program);
  const ModelValueResult ll = EvaluateObjective(program, data, b, ObjectiveKind::SumOfValues, {}, ws);
  EXPECT_CLOSE(ll.value, r["loglik"], test::Rel(1e-10));  // probabilities are kept within 1e-10 of 0 and 1

  const DerivativeSeries d = ModelValueDerivatives(program, data, x, AllIn(n), b, 0, {}, ws);
  ASSERT_EQ(d.status, NumericStatus::Success);
  // At the maximum the scores average to zero (to the accuracy of the differences).
  EXPECT_LT(d.values.colwise().mean().cwiseAbs().maxCoeff(), 1e-7);
  const Eigen::MatrixXd M = AverageOuterProduct(d.values, AllIn(n));
  const double mExpected[2][2] = {{r["M11"], r["M12"]}, {r["M12"], r["M22"]}};
  const double vExpected[2][2] = {{r["V11"], r["V12"]}, {r["V12"], r["V22"]}};
  const OuterProductInverse V = InvertOuterProduct(M);
  ASSERT_EQ(V.failure, VarianceFailure::None);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_CLOSE(M(i, j), mExpected[i][j], test::Rel(1e-7));
      EXPECT_CLOSE(V.inverse(i, j), vExpected[i][j], test::Rel(1e-7));
    }
  // The estimation as a whole gives the same numbers.
  const NonlinearEstimate e = EstimateNonlinearInference(
      Inputs(program, ObjectiveMode::NegativeLogLikelihood, data, Eigen::VectorXd::Zero(n), x, b, -ll.value));
  ASSERT_EQ(e.status, NumericStatus::Success);
  EXPECT_EQ(e.n, n);
  EXPECT_EQ(e.criterion, ll.value);
  EXPECT_TRUE(e.derivativesMade);
  const ParameterInference p = e.inference();
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) EXPECT_CLOSE(e.V(i, j), vExpected[i][j], test::Rel(1e-7));
    ASSERT_TRUE(p.hasTValue(i));
    EXPECT_CLOSE(p.tValue(i), r[i == 0 ? "t1" : "t2"], test::Rel(1e-7));
    EXPECT_TRUE(test::NearLog10(p.pValue(i), r[i == 0 ? "p1" : "p2"], 6));
  }
  const InformationCriteria ic = LikelihoodInformationCriteria(ll.value, static_cast<double>(n), 2);
  EXPECT_CLOSE(ic.akaike, r["akaike"], test::Rel(1e-12));
  EXPECT_CLOSE(ic.hannanQuinn, r["hannan_quinn"], test::Rel(1e-12));
  EXPECT_CLOSE(ic.schwarz, r["schwarz"], test::Rel(1e-12));
}

// y = b2 exp(b1 x): X(1) = x.
ModelProgram ExponentialProgram() {
  return PreparedWithoutTreatment(
      {S({1}, "Linear combination"), S({2}, "EXP(z)"), S({3}, "Linear combination"), S({4}, "Model")}, 1);
}

TEST(LeastSquaresResults, ExponentialVarianceMatricesAgreeWithR) {
  const ModelProgram program = ExponentialProgram();
  const Eigen::MatrixXd in = test::ReferenceColumns("nlls_exponential_input.csv");
  const Eigen::Index n = in.rows();
  const Eigen::VectorXd y = in.col(0);
  const Eigen::MatrixXd x = in.col(1);
  const Eigen::MatrixXd data = ModelData(y, x);
  auto r = test::ReferenceValues("nlls_exponential.csv");
  const std::vector<double> b = {r["b1"], r["b2"]};
  const auto flags = AllIn(n);

  const SampleSumOfSquares tss = TotalSumOfSquares(y, flags);
  EXPECT_EQ(tss.n, n);
  EXPECT_CLOSE(tss.tss, r["tss"], test::Rel(1e-12));
  ModelWorkspace ws(program);
  const ResponseAndResidual fit = NonlinearResponse(program, data, x, y, flags, b, 0, {}, ws);
  ASSERT_EQ(fit.status, NumericStatus::Success);
  EXPECT_CLOSE(fit.rss, r["rss"], test::Rel(1e-12));
  EXPECT_LT((fit.response + fit.residual - y).cwiseAbs().maxCoeff(), 1e-12);

  const DerivativeSeries d = ModelValueDerivatives(program, data, x, flags, b, 0, {}, ws);
  ASSERT_EQ(d.status, NumericStatus::Success);
  const Eigen::MatrixXd A = AverageOuterProduct(d.values, flags);
  const Eigen::MatrixXd B = AverageScaledOuterProduct(d.values, fit.residual, flags);
  const OuterProductInverse Ai = InvertOuterProduct(A);
  ASSERT_EQ(Ai.failure, VarianceFailure::None);
  const LeastSquaresVariances v = NonlinearLeastSquaresVariances(Ai.inverse, B, fit.rss, static_cast<double>(n), 2);
  EXPECT_CLOSE(v.s2, r["s2"], test::Rel(1e-12));
  const char* names[2][2] = {{"11", "12"}, {"12", "22"}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      const std::string ij = names[i][j];
      EXPECT_CLOSE(A(i, j), r["A" + ij], test::Rel(1e-7)) << ij;
      EXPECT_CLOSE(B(i, j), r["B" + ij], test::Rel(1e-7)) << ij;
      EXPECT_CLOSE(v.V(i, j), r["V" + ij], test::Rel(1e-7)) << ij;
      EXPECT_CLOSE(v.H(i, j), r["H" + ij], test::Rel(1e-7)) << ij;
    }
  // The estimation as a whole gives the same numbers.
  const NonlinearEstimate e =
      EstimateNonlinearInference(Inputs(program, ObjectiveMode::SumOfSquares, data, y, x, b, fit.rss));
  ASSERT_EQ(e.status, NumericStatus::Success);
  EXPECT_EQ(e.n, n);
  EXPECT_EQ(e.criterion, fit.rss);
  EXPECT_EQ(e.tss, tss.tss);
  EXPECT_EQ(e.s2, v.s2);
  EXPECT_TRUE(e.responseMade && e.derivativesMade);
  const ParameterInference standard = e.inference(), robust = e.robust();
  for (int i = 0; i < 2; ++i) {
    const std::string s = std::to_string(i + 1);
    for (int j = 0; j < 2; ++j) {
      EXPECT_CLOSE(e.V(i, j), r["V" + std::string(names[i][j])], test::Rel(1e-7));
      EXPECT_CLOSE(e.H(i, j), r["H" + std::string(names[i][j])], test::Rel(1e-7));
    }
    EXPECT_CLOSE(standard.tValue(i), r["t" + s], test::Rel(1e-7));
    EXPECT_CLOSE(robust.tValue(i), r["th" + s], test::Rel(1e-7));
    EXPECT_TRUE(test::NearLog10(robust.pValue(i), r["ph" + s], 6));
  }
}

// u = y - exp(b x) with the instruments 1 and z: X(1) = y, X(2) = x, X(3) = 1, X(4) = z.
ModelProgram MomentProgram() {
  return PreparedWithoutTreatment(
      {S({2}, "Linear combination"), S({5}, "EXP(z)"), S({1, 6}, "Subtract"), S({7, 3, 4}, "Model")}, 4);
}

TEST(GmmResults, TwoStagesAndTheJStatisticAgreeWithR) {
  const ModelProgram program = MomentProgram();
  ASSERT_EQ(program.momentCount, 2);
  const Eigen::MatrixXd in = test::ReferenceColumns("gmm_two_stage_input.csv");
  const Eigen::Index n = in.rows();
  Eigen::MatrixXd x(n, 4);
  x << in.col(0), in.col(1), Eigen::VectorXd::Ones(n), in.col(2);
  const Eigen::MatrixXd data = ModelData(in.col(0), x);
  auto r = test::ReferenceValues("gmm_two_stage.csv");
  ModelWorkspace ws(program);

  // First stage: W = I (empty), then W = A(b1)^-1.
  const std::vector<double> b1 = {r["b1"]};
  const MomentVectorResult g1 = AverageMomentVector(program, data, b1, {}, ws);
  ASSERT_EQ(g1.status, NumericStatus::Success);
  EXPECT_CLOSE(MomentObjective(g1.gbar, {}), r["q1"], test::Rel(1e-10));
  const WeightMatrixResult w = SecondStageWeightMatrix(program, data, b1, {}, ws);
  ASSERT_FALSE(w.singular);
  const Eigen::Matrix2d aExpected{{r["A11"], r["A12"]}, {r["A12"], r["A22"]}};
  const Eigen::Matrix2d wExpected{{r["W11"], r["W12"]}, {r["W12"], r["W22"]}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_CLOSE(w.A(i, j), aExpected(i, j), test::Rel(1e-12));
      EXPECT_CLOSE(w.W(i, j), wExpected(i, j), test::Rel(1e-10));
    }

  // Second stage at b2 with that W.
  const std::vector<double> b2 = {r["b2"]};
  const MomentVectorResult g2 = AverageMomentVector(program, data, b2, {}, ws);
  const double q2 = MomentObjective(g2.gbar, w.W);
  EXPECT_CLOSE(q2, r["q2"], test::Rel(1e-9));
  const GmmVarianceResult v = GmmVarianceMatrix(program, data, b2, w.W, {}, ws);
  ASSERT_FALSE(v.evaluationFailed);
  ASSERT_FALSE(v.singular);
  EXPECT_CLOSE(v.D(0, 0), r["D1"], test::Rel(1e-7));
  EXPECT_CLOSE(v.D(1, 0), r["D2"], test::Rel(1e-7));
  EXPECT_CLOSE(v.V(0, 0), r["V"], test::Rel(1e-7));
  // The estimation as a whole: the first stage makes W, the second V and t.
  NonlinearEstimateInputs stage = Inputs(program, ObjectiveMode::Moments, data, in.col(0), x, b1, r["q1"]);
  stage.gmmRound = 1;
  const NonlinearEstimate first = EstimateNonlinearInference(stage);
  ASSERT_EQ(first.status, NumericStatus::Success);
  ASSERT_TRUE(first.firstGmmStage);
  EXPECT_LT((first.weight - w.W).cwiseAbs().maxCoeff(), 1e-12 * w.W.cwiseAbs().maxCoeff());
  stage.gmmRound = 2;
  stage.model.weight = first.weight;
  stage.b = b2;
  stage.objective = q2;
  const NonlinearEstimate second = EstimateNonlinearInference(stage);
  ASSERT_EQ(second.status, NumericStatus::Success);
  EXPECT_EQ(second.moments, 2);
  EXPECT_EQ(second.criterion, q2);
  EXPECT_CLOSE(second.V(0, 0), r["V"], test::Rel(1e-7));
  EXPECT_CLOSE(second.inference().tValue(0), r["t"], test::Rel(1e-7));
  EXPECT_TRUE(second.momentSeriesMade);
  const OveridentificationTest j = OveridentifyingRestrictionsTest(static_cast<double>(n), q2, 2, 1);
  EXPECT_EQ(j.df, 1);
  EXPECT_CLOSE(j.j, r["J"], test::Rel(1e-9));
  EXPECT_CLOSE(ChiSquareUpperP(j.j, j.df), r["pJ"], test::Rel(1e-6));
}

TEST(NonlinearResults, InvalidObservationsAndTheEstimationSample) {
  // y = b2 exp(b1 x) on four observations: the second has no valid X, the
  // third no valid Y, the fourth lies outside the estimation sample.
  const ModelProgram program = ExponentialProgram();
  Eigen::MatrixXd x(4, 1);
  x << 0.5, -9, 1.0, 2.0;
  Eigen::VectorXd y(4);
  y << 2.0, 3.0, -9, 9.0;
  const std::vector<ObservationFlag> flags = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  Eigen::MatrixXd sample(1, 2);
  sample << 2.0, 0.5;
  const std::vector<double> b = {0.8, 1.5};
  ModelWorkspace ws(program);
  const DerivativeSeries d = ModelValueDerivatives(program, sample, x, flags, b, -9, {}, ws);
  ASSERT_EQ(d.status, NumericStatus::Success);
  EXPECT_EQ(d.values(1, 0), -9);
  EXPECT_EQ(d.values(1, 1), -9);
  for (const int t : {0, 2, 3}) {
    const double e = std::exp(0.8 * x(t, 0));
    EXPECT_CLOSE(d.values(t, 0), 1.5 * x(t, 0) * e, test::Rel(1e-7));
    // Linear in b2: the difference quotient is exact up to rounding.
    EXPECT_CLOSE(d.values(t, 1), e, test::Rel(1e-10));
  }
  const ResponseAndResidual fit = NonlinearResponse(program, sample, x, y, flags, b, -9, {}, ws);
  ASSERT_EQ(fit.status, NumericStatus::Success);
  EXPECT_EQ(fit.response(1), -9);
  EXPECT_CLOSE(fit.response(2), 1.5 * std::exp(0.8), test::Rel(1e-15));
  EXPECT_EQ(fit.residual(2), -9);
  EXPECT_CLOSE(fit.residual(3), 9.0 - 1.5 * std::exp(1.6), test::Rel(1e-15));
  const double u0 = 2.0 - 1.5 * std::exp(0.4);
  EXPECT_CLOSE(fit.rss, u0 * u0, test::Rel(1e-15));
  // Only the first observation is in the sample.
  const Eigen::MatrixXd M = AverageOuterProduct(d.values, flags);
  EXPECT_CLOSE(M(0, 1), d.values(0, 0) * d.values(0, 1), test::Rel(1e-15));
  const Eigen::MatrixXd B = AverageScaledOuterProduct(d.values, fit.residual, flags);
  EXPECT_CLOSE(B(1, 1), u0 * u0 * d.values(0, 1) * d.values(0, 1), test::Rel(1e-15));
  // An empty sample leaves the averages zero.
  const std::vector<ObservationFlag> none(4, ObservationFlag{1, 1, 0});
  EXPECT_TRUE(AverageOuterProduct(d.values, none).isZero());
  EXPECT_EQ(TotalSumOfSquares(y, none).n, 0);
  EXPECT_EQ(TotalSumOfSquares(y, none).tss, 0);
}

TEST(NonlinearResults, AFailingEvaluationNamesItsObservation) {
  // LOG(b1 x) fails where x is negative: the third observation.
  const ModelProgram program =
      PreparedWithoutTreatment({S({1}, "Linear combination"), S({2}, "LOG(z)"), S({3}, "Model")}, 1);
  Eigen::MatrixXd x(3, 1);
  x << 1, 2, -1;
  const Eigen::MatrixXd sample = ModelData(Eigen::VectorXd::Zero(2), x.topRows(2));
  ModelWorkspace ws(program);
  const std::vector<double> b = {1};
  const DerivativeSeries d = ModelValueDerivatives(program, sample, x, AllIn(3), b, 0, {}, ws);
  EXPECT_NE(d.status, NumericStatus::Success);
  EXPECT_EQ(d.observation, 3);
  const ResponseAndResidual fit =
      NonlinearResponse(program, sample, x, Eigen::VectorXd::Zero(3), AllIn(3), b, 0, {}, ws);
  EXPECT_NE(fit.status, NumericStatus::Success);
  EXPECT_EQ(fit.observation, 3);
}

TEST(NonlinearResults, TValuesAndTheInverseOfTheOuterProduct) {
  struct TCase {
    double n, b, v;
    double t;
    bool has;
  };
  for (const TCase& c : std::vector<TCase>{{100, 0.5, 4, 2.5, true},
                                           {100, 0.5, 0, 0, false},
                                           {100, 0.5, -1, 0, false},
                                           {100, 0.5, std::nan(""), 0, false}}) {
    const ParameterInference p{Eigen::VectorXd::Constant(1, c.b), Eigen::MatrixXd::Constant(1, 1, c.v), c.n};
    EXPECT_EQ(p.hasTValue(0), c.has) << c.v;
    EXPECT_EQ(p.tValue(0), c.t) << c.v;
  }
  // A parameter that does not enter the model: a zero row and column.
  Eigen::Matrix3d zero{{2, 0, 1}, {0, 0, 0}, {1, 0, 3}};
  const OuterProductInverse s = InvertOuterProduct(zero);
  EXPECT_EQ(s.failure, VarianceFailure::Singular);
  // An indefinite matrix: both diagonal entries of its inverse are negative;
  // the last one is reported.
  Eigen::Matrix2d indefinite{{1, 2}, {2, 1}};
  const OuterProductInverse p = InvertOuterProduct(indefinite);
  EXPECT_EQ(p.failure, VarianceFailure::NonPositiveDiagonal);
  EXPECT_EQ(p.position, 2);
}

TEST(GmmResults, MomentSeriesOverEveryObservationWithValidX) {
  // Two restrictions with 1 and 2 instruments: R = 2, m = 3 columns after them.
  const ModelProgram program = PreparedWithoutTreatment(
      {S({1, 2}, "Subtract"), S({4, 3}, "Model"), S({4, 2, 3}, "Model")}, 3);  // X(4) = X(1) - X(2)
  ASSERT_EQ(program.recordCount, 2);
  ASSERT_EQ(program.momentCount, 3);
  Eigen::MatrixXd x(3, 3);
  x << 5, 2, 1,  //
      0, 0, 0,   //
      7, 1, 2;
  const std::vector<ObservationFlag> flags = {{1, 1, 1}, {0, 0, 0}, {1, 1, 0}};
  ModelWorkspace ws(program);
  const Eigen::MatrixXd sample = ModelData(Eigen::VectorXd::Zero(1), x.topRows(1));
  const MomentSeriesResult s = MomentSeries(program, sample, x, flags, {}, -99999.99, {}, ws);
  ASSERT_EQ(s.status, NumericStatus::Success);
  ASSERT_EQ(s.values.cols(), 5);
  EXPECT_EQ(s.values.row(0), (Eigen::RowVectorXd(5) << 3, 3, 3, 6, 3).finished());
  EXPECT_TRUE((s.values.row(1).array() == -99999.99).all());
  EXPECT_EQ(s.values.row(2), (Eigen::RowVectorXd(5) << 6, 6, 12, 6, 12).finished());
  // The outer product is not centred: one observation, A = g g'.
  const MomentOuterProductResult a = MomentOuterProduct(program, sample, {}, {}, ws);
  EXPECT_EQ(a.A(0, 2), 9);
  EXPECT_EQ(a.A(1, 1), 36);
  // With one observation A has rank 1: no second-stage weight matrix.
  const WeightMatrixResult w = SecondStageWeightMatrix(program, sample, {}, {}, ws);
  EXPECT_TRUE(w.singular);
  EXPECT_EQ(w.W.size(), 0);
}

// How the sequence ended and where the estimates lie: only a converged
// sequence is converged, and an estimate in the outer thousandth of its
// bound interval lies on that bound.
TEST(NonlinearResults, EndingsAndBounds) {
  struct EndingCase {
    IterationEnding stop;
    bool converged;
    IterationEnding ending;
  };
  for (const EndingCase& c : std::vector<EndingCase>{
           {IterationEnding::Converged, true, IterationEnding::Converged},
           {IterationEnding::IterationLimit, false, IterationEnding::IterationLimit},
           {IterationEnding::Interrupted, false, IterationEnding::Interrupted},
           {IterationEnding::Flat, false, IterationEnding::Flat},
           {IterationEnding::EvaluationFailed, false, IterationEnding::EvaluationFailed},
           {IterationEnding::Converged, false, IterationEnding::IterationLimit},
       })
    EXPECT_EQ(EstimateEndingOf(c.stop, c.converged), c.ending) << static_cast<int>(c.stop);

  // The exponential regression with b(2) pressed against its upper bound
  // (the bound below the minimum, the estimate on it): the estimate is made
  // as before, with the bound marked.
  const ModelProgram program = ExponentialProgram();
  const Eigen::MatrixXd in = test::ReferenceColumns("nlls_exponential_input.csv");
  auto r = test::ReferenceValues("nlls_exponential.csv");
  NonlinearEstimateInputs e = Inputs(program, ObjectiveMode::SumOfSquares, ModelData(in.col(0), in.col(1)), in.col(0),
                                     in.col(1), {r["b1"], r["b2"] - 1e-4}, r["rss"]);
  e.model.lower = {r["b1"] - 1, r["b2"] - 1};
  e.model.upper = {r["b1"] + 1, r["b2"] - 1e-4};
  e.stop = IterationEnding::IterationLimit;
  e.converged = false;
  const NonlinearEstimate bounded = EstimateNonlinearInference(e);
  ASSERT_EQ(bounded.status, NumericStatus::Success);
  EXPECT_EQ(bounded.bounds, (std::vector<BoundSide>{BoundSide::Interior, BoundSide::Upper}));
  EXPECT_EQ(bounded.ending, IterationEnding::IterationLimit);
  EXPECT_FALSE(bounded.iterationSucceeded());
  e.model.upper[1] = r["b2"] + 1;
  e.converged = true;
  const NonlinearEstimate interior = EstimateNonlinearInference(e);
  EXPECT_TRUE(interior.iterationSucceeded());
  EXPECT_EQ(interior.V, bounded.V);
}

// An estimate lies on a bound only where the objective there is as low as
// at the estimate to the simplex's resolution, however far the other bound
// lies. R's minimum of the exponential regression of the CURVFIT tests,
// y = a exp(c x), with a bounded by [0, U]: interior for every U from 100
// to 1e6 (a margin of a thousandth of the interval put a = 1.835728 on its
// lower bound from U = 10000 on), and so with one y ten times its value
// and U ten times the largest y (a = 3.94). An a within rounding of 0, or
// beyond the bound, lies on it.
TEST(NonlinearResults, AnEstimateLiesOnABoundOnlyToTheSimplexsResolution) {
  const ModelProgram program = ExponentialProgram();  // b2 exp(b1 x): b1 = c, b2 = a
  for (const char* stem : {"curvfit_exponential", "curvfit_exponential_outlier"}) {
    SCOPED_TRACE(stem);
    const Eigen::MatrixXd in = test::ReferenceColumns(std::string(stem) + "_input.csv");
    const auto reference = test::ReferenceRows(std::string(stem) + ".csv").at(0);
    const double a = test::ReferenceNumber(reference.at(0)), c = test::ReferenceNumber(reference.at(1));
    NonlinearEstimateInputs e = Inputs(program, ObjectiveMode::SumOfSquares, ModelData(in.col(0), in.col(1)), in.col(0),
                                       in.col(1), {c, a}, test::ReferenceNumber(reference.at(2)));
    e.model.lower = {-10, 0};
    std::vector<double> uppers = {100, 1e3, 1e4, 1e5, 1e6, 10 * in.col(0).maxCoeff()};
    for (const double upper : uppers) {
      e.model.upper = {10, upper};
      e.b = {c, a};
      const NonlinearEstimate interior = EstimateNonlinearInference(e);
      EXPECT_EQ(interior.bounds, (std::vector<BoundSide>{BoundSide::Interior, BoundSide::Interior})) << upper;
      EXPECT_TRUE(interior.iterationSucceeded()) << upper;
      for (const double rounding : {0.0, 1e-300, 1e-17, -1e-3}) {
        e.b = {c, rounding};
        EXPECT_EQ(EstimateNonlinearInference(e).bound(1), BoundSide::Lower) << upper << " " << rounding;
      }
    }
  }
}

// The outer products sum each element over the sample in the observations'
// order, (d_ti d_tj) u_t^2 term by term, whatever order the elements are
// worked on in: the bits of the variance never depend on it.
TEST(NonlinearResults, OuterProductSumsEachElementInObservationOrder) {
  const Eigen::Index n = 300, k = 5;
  Eigen::MatrixXd d(n, k);
  Eigen::VectorXd u(n);
  std::vector<ObservationFlag> flags(static_cast<size_t>(n), ObservationFlag{1, 1, 1});
  for (Eigen::Index t = 0; t < n; ++t) {
    for (Eigen::Index j = 0; j < k; ++j) d(t, j) = std::sin(0.37 * static_cast<double>(t * (j + 1)) + 0.1);
    u(t) = std::cos(0.13 * static_cast<double>(t)) * 3;
    if (t % 7 == 3) flags[static_cast<size_t>(t)].c = 0;
  }
  const Eigen::MatrixXd B = AverageScaledOuterProduct(d, u, flags);
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = 0; j < k; ++j) {
      double sum = 0.0, count = 0.0;
      for (Eigen::Index t = 0; t < n; ++t) {
        if (flags[static_cast<size_t>(t)].c != 1) continue;
        sum += d(t, std::min(i, j)) * d(t, std::max(i, j)) * (u(t) * u(t));
        count += 1;
      }
      EXPECT_EQ(B(i, j), sum / count) << i << ", " << j;
    }
}

}  // namespace
}  // namespace tav
