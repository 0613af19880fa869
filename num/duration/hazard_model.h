#pragma once
// Proportional hazard models of a duration T: the hazard of observation t at
// time s is exp(x(t)'b) lambda(s), with the baseline hazard lambda one of
// five options governed by the alphas, and S_t(s) = exp(-exp(x(t)'b) Lambda(s)).
//
// Two kinds of data:
// - interval-censored: m brackets (lower, upper], in order and not
//   overlapping; each observation names the bracket in which its duration
//   ended, or none when it lasted beyond them all (its probability is then
//   everything the brackets leave: before the first, in the gaps, after the
//   last);
// - right-censored: a duration T and a dummy C, 1 when the spell was still
//   going on at T.
//
// The integrated hazard always starts at 0: Lambda(s) is the integral of
// lambda from 0 to s, so S(0) = 1 for every option (the generalized options
// are written as Lambda(s) - Lambda(0) of their closed forms). Log
// probabilities are formed from the integrated hazards directly, never as
// the logarithm of a survival value, so a long spell far in the tail keeps a
// finite log-likelihood. Scores are analytic.
//
// The parameter vector: betas first (one per covariate), then, when the
// alphas are free, the alphas and the coefficients of the unobserved
// heterogeneity (num/duration/heterogeneity.h), if any. With the alphas held
// (the first estimation stage) they take their default values and the
// model has no heterogeneity.
#include <Eigen/Core>
#include <functional>
#include <vector>

#include "num/core/numeric_status.h"
#include "num/duration/heterogeneity.h"
#include "num/nonlinear/nonlinear_estimate.h"
#include "num/nonlinear/nonlinear_inference.h"
#include "num/optim/nelder_mead.h"

namespace tav {

enum class HazardOption : int {
  PiecewiseLinear = 0,      // piecewise constant hazard, integrated hazard linear between the bracket points
  Weibull = 1,              // a1 a2 s^(a2 - 1)
  GeneralizedWeibull = 2,   // a1 a2 (s + a3)^(a2 - 1)
  Unimodal = 3,             // 2 a1 s / (s^2 + a2^2)
  GeneralizedUnimodal = 4,  // 2 a1 (s + a3) / ((s + a3)^2 + (a2 + a3)^2)
};

// Points closer than this are one bracket point.
inline constexpr double kBracketPointGap = 1e-30;

// The distinct bracket points of a 2 x m table of bounds (row 0 lower, row 1
// upper): P_0 = 0 < P_1 < ... < P_M, 0 added whether or not a bracket starts there.
std::vector<double> BracketPoints(const Eigen::MatrixXd& bounds);

struct BracketPointCount {
  int N = 0;                    // distinct bounds
  int q = 0;                    // 1 when one of them is 0
  double smallestPositive = 0;  // the smallest bound that is not 0
  int M() const { return N - q; }
};
BracketPointCount CountBracketPoints(const Eigen::MatrixXd& bounds);

enum class BracketProblem {
  None,
  Negative,     // a lower bound below 0
  Empty,        // an upper bound not above its lower bound
  Overlapping,  // a bracket starts before the one before it ends
};
struct BracketCheck {
  BracketProblem problem = BracketProblem::None;
  int bracket = -1;  // the offending bracket (from 0)
};
BracketCheck CheckBrackets(const Eigen::MatrixXd& bounds);

// 2, 3, 2, 3 for options 1 to 4; M for option 0.
int HazardAlphaCount(HazardOption option, int M);
// The smallest M under which an option can be chosen: none (0) for option 0.
int HazardMinimumPoints(HazardOption option);
// 1 for every alpha; for options 2 and 4 the last is the smallest positive
// bracket point (the smallest duration for right-censored data).
Eigen::VectorXd DefaultAlphas(HazardOption option, int alphaCount, double smallestPoint);

struct Baseline {
  HazardOption option = HazardOption::Weibull;
  std::vector<double> points;  // option 0: P_0 = 0 < ... < P_M
};

// lambda(s) and Lambda(s) - Lambda(0) (0 for s < 1e-30), with their
// gradients in the alphas; NaN where the formula breaks down.
double BaselineHazardValue(const Baseline& h, double s, const Eigen::VectorXd& a);
double IntegratedBaselineHazard(const Baseline& h, double s, const Eigen::VectorXd& a);
void IntegratedHazardGradient(const Baseline& h, double s, const Eigen::VectorXd& a, Eigen::Ref<Eigen::VectorXd> g);
void BaselineHazardGradient(const Baseline& h, double s, const Eigen::VectorXd& a, Eigen::Ref<Eigen::VectorXd> g);

struct IntervalCensoredData {
  Eigen::MatrixXd bounds;    // 2 x m, checked with CheckBrackets
  std::vector<int> bracket;  // per observation, from 0; -1 beyond all brackets
  Eigen::MatrixXd X;         // n x k
};

struct RightCensoredData {
  Eigen::VectorXd T;          // the durations
  std::vector<int> censored;  // 1 censored, 0 ended at T
  Eigen::MatrixXd X;          // n x k
};

// One model: the data (one of the two kinds), the baseline and whether the
// alphas are free parameters or held at `heldAlphas`.
struct HazardModel {
  bool interval = true;
  IntervalCensoredData intervalData;
  RightCensoredData rightData;
  Baseline baseline;
  int alphaCount = 0;
  bool alphasFree = true;
  Eigen::VectorXd heldAlphas;   // used when !alphasFree
  Heterogeneity heterogeneity;  // used when alphasFree

  int n() const;
  int k() const;
  int heterogeneityCount() const { return alphasFree ? heterogeneity.ParameterCount() : 0; }
  int parameterCount() const { return k() + (alphasFree ? alphaCount : 0) + heterogeneityCount(); }
};

// The log-likelihood of one model, evaluated observation by observation. The
// integrated hazards at the bracket bounds depend only on the alphas: they
// are kept for the last alphas seen and made again whenever the alphas
// differ, whatever the order of the calls.
class HazardLikelihood {
 public:
  explicit HazardLikelihood(const HazardModel& model) : model_(model) {}
  // ln L_t at theta (t from 0); false when it cannot be evaluated (exp(x'b)
  // overflows, a bracket without probability, lambda(T) not positive). The
  // score, when asked for, has the length of theta.
  bool Observation(int t, const Eigen::VectorXd& theta, double& value, Eigen::VectorXd* score = nullptr);
  // The sum over the observations; false as soon as one fails.
  bool Sample(const Eigen::VectorXd& theta, double& value);
  const HazardModel& model() const { return model_; }

 private:
  Eigen::VectorXd Alphas(const Eigen::VectorXd& theta) const;
  Heterogeneity Mixing() const;
  void PrepareTable(const Eigen::VectorXd& a);
  const HazardModel& model_;
  bool tableReady_ = false;
  Eigen::VectorXd tableAlphas_;
  Eigen::MatrixXd lambda_;                // 2 x m: Lambda at the bounds
  std::vector<Eigen::MatrixXd> dLambda_;  // per alpha, 2 x m
};

// The scores of every observation (n x K) and the OPG variance matrix of
// sqrt(n)(b - b0): V = A^-1, A the average outer product of the scores.
enum class HazardVarianceFailure { None, ScoreFailed, Singular, NonPositiveDiagonal };
struct [[nodiscard]] HazardVariance {
  NumericStatus status = NumericStatus::Success;
  HazardVarianceFailure failure = HazardVarianceFailure::None;
  int failedObservation = -1;  // ScoreFailed: from 0
  int diagonalPosition = -1;   // NonPositiveDiagonal: the last such position, from 0
  Eigen::MatrixXd scores;      // n x K, as far as made
  Eigen::MatrixXd A, V;
};
HazardVariance HazardOuterProductVariance(const HazardModel& model, const Eigen::VectorXd& theta);
// Whether the scores at a solution the simplex called converged say that
// the likelihood still rises there: the Newton decrement n g' (-H)^-1 g
// (g the average score, H the average Hessian from central differences of
// g with steps relative to each parameter) above 1, a rise of the order of
// half a unit of the log-likelihood, where a converged simplex on a
// regular likelihood stays many orders of magnitude closer. A simplex whose
// steps follow the bounds can settle far from a maximum that one
// coefficient holds in a unit tiny beside them. The Hessian, not the outer
// product of the scores, measures the distance: where one observation
// holds a coefficient the two differ by orders of magnitude. False where
// the scores cannot be made or H is not negative definite (no verdict).
bool HazardScoresStillRise(const HazardModel& model, const Eigen::VectorXd& theta);

// Bounds of one stage, and the stage's simplex sequence through the engine.
struct HazardStageInputs {
  Eigen::VectorXd start;         // K values
  Eigen::VectorXd lower, upper;  // K values
  SimplexStoppingRules rules;
  SimplexSequenceOptions sequence;
  SimplexSequenceCallbacks callbacks;
};
inline constexpr double kBetaBound = 100.0;
inline constexpr double kAlphaLower = 1e-10;
inline constexpr double kAlphaUpper = 100.0;

// The durations in a unit the data give. The alpha(1) of the Weibull
// options has the units of duration^-alpha(2), so bounds and simplex steps
// fixed in numbers would mean one thing for durations in days and another
// in thousands of days. The estimation therefore runs on the durations (or
// bracket points) divided by `scale`, the power of ten at or below their
// mean, so that they lie between 1 and 10 on average; the bounds of the
// alphas hold for the durations in that unit. A power of ten keeps data
// that already lie there as they are (scale 1), and makes the durations of
// data in other units, up to the rounding of their digits, the same numbers
// as there. The results go back to the data's units exactly: each alpha
// with a duration unit is multiplied by scale^power (the Weibull constant
// by scale^-alpha(2)), the variance matrix and the scores by the Jacobian
// of that map, the log-likelihood of a right-censored model by -ln(scale)
// for every ended spell (the density of a duration in its units).
struct DurationUnits {
  double scale = 1.0;
  HazardOption option = HazardOption::Weibull;
  int k = 0, alphaCount = 0;
  int n = 0;            // observations, for the information criteria
  int endedSpells = 0;  // right-censored observations whose density enters ln L

  bool unit() const { return scale == 1.0; }
  // The power of the scale in alpha(j + 1)'s unit (0, 1 or -1); the
  // Weibull constant, alpha(1) of options 1 and 2, follows -alpha(2) instead.
  int AlphaPower(int j) const;
  bool WeibullConstant(int j) const;
  // A parameter vector (betas; then, when it is that long, the alphas and
  // the heterogeneity's coefficients, which have no units) from the scaled
  // durations' units to the data's, and back.
  Eigen::VectorXd ToData(const Eigen::VectorXd& theta) const;
  Eigen::VectorXd ToScaled(const Eigen::VectorXd& theta) const;
  // d ToData / d theta at theta (scaled).
  Eigen::MatrixXd Jacobian(const Eigen::VectorXd& theta) const;
  double LogLikelihood(double scaledLogLikelihood) const;
  // The scores, A and V of the scaled model at theta in the data's units.
  HazardVariance ToData(const HazardVariance& v, const Eigen::VectorXd& theta) const;
};
// The scale of a model's durations: 10^floor(log10(mean)) of the durations
// (right-censored) or of the positive bracket points; 1 without a positive mean.
double DurationScaleOf(const HazardModel& model);
DurationUnits DurationUnitsOf(const HazardModel& model);
// The model with its durations, brackets and bracket points divided by scale
// (the held alphas stay as given).
HazardModel InDurationUnits(const HazardModel& model, double scale);

// Minus the log-likelihood, 1e30 outside the bounds (inclusive) and where
// the likelihood cannot be evaluated.
SimplexObjective HazardObjective(const HazardModel& model, const Eigen::VectorXd& lower, const Eigen::VectorXd& upper);
SimplexSequenceResult RunHazardStage(const HazardModel& model, const HazardStageInputs& inputs);

// The final stage for every order p = 1..q of the SNP heterogeneity, so
// that the information criteria can choose q: order p starts from order
// p - 1's solution with its new coefficient at its start value. The inputs
// are those of order q (the model's); each order takes their leading
// values and bounds, which is why the coefficients follow the alphas.
struct HeterogeneityOrderFit {
  int order = 0;
  int parameters = 0;
  double logLikelihood = 0;
  InformationCriteria criteria;
  IterationEnding ending = IterationEnding::Converged;
  bool onBound = false;
  Eigen::VectorXd b;
  bool converged() const { return ending == IterationEnding::Converged; }
};
struct HeterogeneityOrdersResult {
  std::vector<HeterogeneityOrderFit> fits;
  SimplexSequenceResult last;  // order q's
};
// The model's heterogeneity at order `order`.
HazardModel AtHeterogeneityOrder(const HazardModel& model, int order);
// An order's fit from the scaled durations' units to the data's: its
// estimates, log-likelihood and criteria (its bound verdict stays).
HeterogeneityOrderFit OrderFitInDataUnits(const DurationUnits& units, HeterogeneityOrderFit fit);
// rule: the simplex's spread rule r, which judges the bounds (HazardBoundSides).
HeterogeneityOrderFit HeterogeneityOrderFitOf(const HazardModel& model, const SimplexSequenceResult& r,
                                              const Eigen::VectorXd& lower, const Eigen::VectorXd& upper, double rule);
// orderStarted (may be empty) is told each order before its simplex runs.
HeterogeneityOrdersResult RunHeterogeneityOrders(const HazardModel& model, const HazardStageInputs& inputs,
                                                 const std::function<void(int)>& orderStarted = {});

// The whole estimation: the first stage (betas, alphas held at their
// defaults) when there are covariates, then the final stage (betas from the
// first stage, alphas from their defaults), then the OPG variance; all of
// it on the durations in their DurationUnits, the results told in the data's.
struct HazardEstimateInputs {
  HazardModel model;  // alphasFree and heldAlphas are set here
  double smallestPoint = 1.0;
  Eigen::VectorXd betaLower, betaUpper;  // empty: +-100
  SimplexStoppingRules rules;
  uint32_t seed = 1;
  int maxRestarts = kDefaultSimplexRestarts;
  // SNP heterogeneity: run the final stage for every order up to the model's.
  bool orderCriteria = false;
};
struct [[nodiscard]] HazardEstimate {
  NumericStatus status = NumericStatus::Success;
  IterationEnding ending = IterationEnding::Converged;
  SimplexSequenceResult firstStage, finalStage;  // the engine's, in the units of the estimation
  Eigen::VectorXd b;                             // betas, then alphas, in the data's units
  // The bounds, which hold for the durations in units.scale, as does the
  // verdict on them.
  Eigen::VectorXd lower, upper;
  DurationUnits units;
  std::vector<BoundSide> bounds;
  double logLikelihood = 0;
  double n = 0;
  HazardVariance variance;
  std::vector<HeterogeneityOrderFit> orders;  // with orderCriteria, order 1 first
  bool converged() const { return ending == IterationEnding::Converged; }
  bool onBound(int i) const { return bounds[static_cast<size_t>(i)] != BoundSide::Interior; }
  bool interior() const;
};
// Where the estimates b of the model (in its units) lie against the
// bounds, to the resolution of the simplex whose spread rule is `rule`
// (SimplexBoundSides).
std::vector<BoundSide> HazardBoundSides(const HazardModel& model, const Eigen::VectorXd& b,
                                        const Eigen::VectorXd& lower, const Eigen::VectorXd& upper, double rule);
HazardEstimate EstimateHazardModel(const HazardEstimateInputs& inputs);

// The plot data of an estimated baseline: integrated hazard and hazard.
struct HazardCurve {
  std::vector<double> x, y;
  std::vector<bool> valid;  // false where the value could not be computed
};
struct HazardPlotData {
  HazardCurve integrated, hazard;
};
// Option 0: the bracket points with the integrated hazard, and the hazard's
// steps; options 1 to 4: 101 points from 0 (integrated hazard) or from
// hazardStart (hazard) to sMax, each point rounded to 4 decimals.
HazardPlotData MakeHazardPlotData(const Baseline& h, const Eigen::VectorXd& a, double sMax, double hazardStart);

}  // namespace tav
