/*
 * Fits proportional hazard models to right-censored or bracketed durations by maximum likelihood.
 * EstimateHazardModel drives the work: it rescales the durations, fits the betas with the alphas
 * held, then fits all parameters, and converts the results back to the data's units. Each fit
 * minimizes HazardObjective, which sums HazardLikelihood::Observation over the sample. A full
 * parameter vector is laid out as betas, alphas, heterogeneity parameters, and the likelihood,
 * bounds and unit conversions all rely on that order. HazardLikelihood keeps a table of integrated
 * hazards for the last alphas it saw, so evaluating it changes its state.
 */
#include "num/duration/hazard_model.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "num/core/not_a_number.h"
#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// exp overflows beyond this.
constexpr double kLargestExponent = 709.78;

// A value is compared with the last one kept, not with its sorted neighbour, so the points kept
// are at least kBracketPointGap apart even in a run of close values.
std::vector<double> SortedDistinct(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::vector<double> out;
  for (double x : v)
    if (out.empty() || x - out.back() >= kBracketPointGap) out.push_back(x);
  return out;
}

// A missing alpha reads as NaN, so the hazard functions can fetch three alphas for every option:
// the unused ones do no harm, and a vector that is too short shows up as a NaN result.
double At(const Eigen::VectorXd& a, int i) { return i < a.size() ? a(i) : kNaN; }

// The segment of option 0 that holds s: the largest j in 0..M-1 with P_j <= s.
int Segment(const std::vector<double>& P, double s) {
  // M is the number of segments. The search stops at the last one, so its hazard also holds beyond
  // the last point: with P = {0, 2, 5}, s = 2 gives segment 1 and so does s = 9.
  const int M = static_cast<int>(P.size()) - 1;
  int j = 0;
  while (j + 1 <= M - 1 && P[static_cast<size_t>(j) + 1] <= s) ++j;
  return j;
}

}  // namespace

// Row 0 holds the lower bounds and row 1 the upper ones. Zero is put in as a point of its own, and
// shared bounds collapse: brackets 0 to 2 and 2 to 5 give 0, 2, 5.
std::vector<double> BracketPoints(const Eigen::MatrixXd& bounds) {
  std::vector<double> v{0.0};
  for (int i = 0; i < bounds.cols(); ++i) {
    v.push_back(bounds(0, i));
    v.push_back(bounds(1, i));
  }
  return SortedDistinct(v);
}

// Unlike BracketPoints this adds no zero, so q tells whether the data themselves have a point at
// zero. Brackets 0 to 2 and 2 to 5 give N = 3, q = 1 and a smallest positive point of 2; brackets
// 1 to 2 and 2 to 5 give N = 3, q = 0 and 1.
BracketPointCount CountBracketPoints(const Eigen::MatrixXd& bounds) {
  std::vector<double> v;
  for (int i = 0; i < bounds.cols(); ++i) {
    v.push_back(bounds(0, i));
    v.push_back(bounds(1, i));
  }
  const std::vector<double> d = SortedDistinct(v);
  BracketPointCount c;
  c.N = static_cast<int>(d.size());
  c.q = (!d.empty() && d.front() < kBracketPointGap) ? 1 : 0;
  if (static_cast<size_t>(c.q) < d.size()) c.smallestPositive = d[static_cast<size_t>(c.q)];
  return c;
}

// Reports the first problem found, with the column it is in. Only neighbouring columns are
// compared, so brackets must come in ascending order; one out of order is reported as overlapping.
// Gaps between brackets are allowed, and an overlap of up to kBracketPointGap is tolerated as
// rounding. The negated tests refuse NaN bounds.
BracketCheck CheckBrackets(const Eigen::MatrixXd& bounds) {
  for (int i = 0; i < bounds.cols(); ++i) {
    if (!(bounds(0, i) >= 0.0)) return {BracketProblem::Negative, i};
    if (!(bounds(1, i) > bounds(0, i))) return {BracketProblem::Empty, i};
    if (i > 0 && bounds(0, i) < bounds(1, i - 1) - kBracketPointGap) return {BracketProblem::Overlapping, i};
  }
  return {};
}

int HazardAlphaCount(HazardOption option, int M) {
  switch (option) {
    case HazardOption::PiecewiseLinear:
      return M;
    case HazardOption::Weibull:
    case HazardOption::Unimodal:
      return 2;
    case HazardOption::GeneralizedWeibull:
    case HazardOption::GeneralizedUnimodal:
      return 3;
  }
  return 0;
}

int HazardMinimumPoints(HazardOption option) {
  // The 0 passed as M has no effect, since only the piecewise-linear count depends on M and that
  // option is handled first.
  return option == HazardOption::PiecewiseLinear ? 0 : HazardAlphaCount(option, 0);
}

// Every alpha starts at 1 except the shift a3 of the generalized options, which is a duration and
// starts at smallestPoint. That point must therefore be in the same units as the durations of the
// model.
Eigen::VectorXd DefaultAlphas(HazardOption option, int alphaCount, double smallestPoint) {
  Eigen::VectorXd a = Eigen::VectorXd::Ones(alphaCount);
  if ((option == HazardOption::GeneralizedWeibull || option == HazardOption::GeneralizedUnimodal) && alphaCount >= 3)
    a(alphaCount - 1) = smallestPoint;
  return a;
}

// The result need not be finite: a Weibull hazard with a2 below 1 is infinite at s = 0.
// Observation and MakeHazardPlotData test for this themselves.
double BaselineHazardValue(const Baseline& h, double s, const Eigen::VectorXd& a) {
  const double a1 = At(a, 0), a2 = At(a, 1), a3 = At(a, 2);
  switch (h.option) {
    case HazardOption::PiecewiseLinear: {
      if (h.points.size() < 2) return kNaN;
      return At(a, Segment(h.points, s));
    }
    case HazardOption::Weibull:
      return a1 * a2 * std::pow(s, a2 - 1.0);
    case HazardOption::GeneralizedWeibull:
      return a1 * a2 * std::pow(s + a3, a2 - 1.0);
    case HazardOption::Unimodal:
      return 2.0 * a1 * s / (s * s + a2 * a2);
    case HazardOption::GeneralizedUnimodal: {
      const double u = s + a3, c = a2 + a3;
      return 2.0 * a1 * u / (u * u + c * c);
    }
  }
  return kNaN;
}

// Closed-form integral of BaselineHazardValue from 0 to s; the two functions and their gradients
// must be changed together. An s below kBracketPointGap, negative ones included, counts as time 0.
double IntegratedBaselineHazard(const Baseline& h, double s, const Eigen::VectorXd& a) {
  if (s < kBracketPointGap) return 0.0;
  const double a1 = At(a, 0), a2 = At(a, 1), a3 = At(a, 2);
  switch (h.option) {
    case HazardOption::PiecewiseLinear: {
      const auto& P = h.points;
      if (P.size() < 2 || static_cast<size_t>(a.size()) != P.size() - 1) return kNaN;
      const int n = Segment(P, s);
      double L = 0.0;
      // Adds hazard times length over the full segments, then the started one. Points 0, 2, 5 with
      // hazards 0.1 and 0.3 give 0.1 * 2 + 0.3 * 2 = 0.8 at s = 4.
      for (int i = 1; i <= n; ++i) L += a(i - 1) * (P[static_cast<size_t>(i)] - P[static_cast<size_t>(i - 1)]);
      return L + a(n) * (s - P[static_cast<size_t>(n)]);
    }
    case HazardOption::Weibull:
      return a1 * std::pow(s, a2);
    case HazardOption::GeneralizedWeibull:
      // The shifted hazard starts at a3 rather than 0, so the power at a3 is taken off to make the
      // integral 0 at s = 0.
      return a1 * (std::pow(s + a3, a2) - std::pow(a3, a2));
    case HazardOption::Unimodal:
      return a1 * std::log1p(s * s / (a2 * a2));
    case HazardOption::GeneralizedUnimodal: {
      // ln(((s + a3)^2 + c^2) / (a3^2 + c^2)), the growth of the numerator
      // written so that a small s keeps its digits.
      const double c = a2 + a3;
      return a1 * std::log1p(s * (s + 2.0 * a3) / (a3 * a3 + c * c));
    }
  }
  return kNaN;
}

// Derivatives of IntegratedBaselineHazard with respect to the alphas. g must already have one
// entry per alpha, since a Ref to a vector of another length is not resized here. Below the gap
// the gradient is zero, in step with the integral held at 0 there.
void IntegratedHazardGradient(const Baseline& h, double s, const Eigen::VectorXd& a, Eigen::Ref<Eigen::VectorXd> g) {
  g.setZero();
  if (s < kBracketPointGap) return;
  const double a1 = At(a, 0), a2 = At(a, 1), a3 = At(a, 2);
  switch (h.option) {
    case HazardOption::PiecewiseLinear: {
      const auto& P = h.points;
      if (P.size() < 2 || g.size() != static_cast<Eigen::Index>(P.size() - 1)) {
        g.setConstant(kNaN);
        return;
      }
      const int n = Segment(P, s);
      // The derivative for a segment's hazard is the time spent in it: points 0, 2, 5 and s = 4
      // give 2 and 2, and later segments keep their zero.
      for (int i = 1; i <= n; ++i) g(i - 1) = P[static_cast<size_t>(i)] - P[static_cast<size_t>(i - 1)];
      g(n) = s - P[static_cast<size_t>(n)];
      return;
    }
    case HazardOption::Weibull: {
      const double p = std::pow(s, a2);
      g(0) = p;
      // The early return above matters here: at s = 0 the product of a zero power and an infinite
      // logarithm would be NaN.
      g(1) = a1 * p * std::log(s);
      return;
    }
    case HazardOption::GeneralizedWeibull: {
      const double pu = std::pow(s + a3, a2), p0 = std::pow(a3, a2);
      g(0) = pu - p0;
      g(1) = a1 * (pu * std::log(s + a3) - p0 * std::log(a3));
      g(2) = a1 * a2 * (std::pow(s + a3, a2 - 1.0) - std::pow(a3, a2 - 1.0));
      return;
    }
    case HazardOption::Unimodal: {
      const double q = s * s + a2 * a2;
      g(0) = std::log1p(s * s / (a2 * a2));
      g(1) = -2.0 * a1 * s * s / (a2 * q);
      return;
    }
    case HazardOption::GeneralizedUnimodal: {
      const double u = s + a3, c = a2 + a3, qu = u * u + c * c, q0 = a3 * a3 + c * c;
      g(0) = std::log1p(s * (s + 2.0 * a3) / q0);
      g(1) = a1 * (2.0 * c / qu - 2.0 * c / q0);
      // a3 enters through both u and c = a2 + a3, so each quadratic form contributes two parts to
      // this derivative, against one for a2.
      g(2) = a1 * ((2.0 * u + 2.0 * c) / qu - (2.0 * a3 + 2.0 * c) / q0);
      return;
    }
  }
  g.setConstant(kNaN);
}

// Derivatives of BaselineHazardValue with respect to the alphas. There is no cutoff for small s,
// so log(s) at s = 0 gives an entry that is not finite; Observation turns such a score into a
// failure.
void BaselineHazardGradient(const Baseline& h, double s, const Eigen::VectorXd& a, Eigen::Ref<Eigen::VectorXd> g) {
  g.setZero();
  const double a1 = At(a, 0), a2 = At(a, 1), a3 = At(a, 2);
  switch (h.option) {
    case HazardOption::PiecewiseLinear:
      if (h.points.size() < 2 || g.size() != static_cast<Eigen::Index>(h.points.size() - 1)) {
        g.setConstant(kNaN);
        return;
      }
      g(Segment(h.points, s)) = 1.0;
      return;
    case HazardOption::Weibull: {
      const double p = std::pow(s, a2 - 1.0);
      g(0) = a2 * p;
      g(1) = a1 * p * (1.0 + a2 * std::log(s));
      return;
    }
    case HazardOption::GeneralizedWeibull: {
      const double u = s + a3, p = std::pow(u, a2 - 1.0);
      g(0) = a2 * p;
      g(1) = a1 * p * (1.0 + a2 * std::log(u));
      g(2) = a1 * a2 * (a2 - 1.0) * std::pow(u, a2 - 2.0);
      return;
    }
    case HazardOption::Unimodal: {
      const double q = s * s + a2 * a2;
      g(0) = 2.0 * s / q;
      g(1) = -4.0 * a1 * s * a2 / (q * q);
      return;
    }
    case HazardOption::GeneralizedUnimodal: {
      const double u = s + a3, c = a2 + a3, q = u * u + c * c;
      g(0) = 2.0 * u / q;
      g(1) = -4.0 * a1 * u * c / (q * q);
      // Quotient rule with both u and c growing one for one with a3: the numerator q - u(2u + 2c)
      // reduces to c^2 - u^2 - 2uc.
      g(2) = 2.0 * a1 * (c * c - u * u - 2.0 * u * c) / (q * q);
      return;
    }
  }
  g.setConstant(kNaN);
}

int HazardModel::n() const {
  return interval ? static_cast<int>(intervalData.bracket.size()) : static_cast<int>(rightData.T.size());
}
int HazardModel::k() const { return static_cast<int>(interval ? intervalData.X.cols() : rightData.X.cols()); }

// While the alphas are held, theta consists of the betas alone and the alphas come from the model;
// once they are free they follow the k betas.
Eigen::VectorXd HazardLikelihood::Alphas(const Eigen::VectorXd& theta) const {
  const int k = model_.k();
  if (!model_.alphasFree) return model_.heldAlphas;
  return theta.segment(k, model_.alphaCount);
}

// While the alphas are held, a default Heterogeneity replaces the model's, so the first stage does
// not look for heterogeneity parameters in a theta that lacks them.
Heterogeneity HazardLikelihood::Mixing() const { return model_.alphasFree ? model_.heterogeneity : Heterogeneity{}; }

// Tabulates the integrated hazard and its alpha derivatives at both bounds of every bracket. The
// table depends on the alphas only, so one table serves all observations of a sample pass. Since
// Observation calls this, one HazardLikelihood must not be evaluated by several threads at once.
void HazardLikelihood::PrepareTable(const Eigen::VectorXd& a) {
  // The alphas are compared exactly, because even a tiny simplex step needs its own table. A NaN
  // alpha equals nothing and forces a rebuild.
  if (tableReady_ && tableAlphas_.size() == a.size() && (tableAlphas_.array() == a.array()).all()) return;
  const Eigen::MatrixXd& B = model_.intervalData.bounds;
  const int m = static_cast<int>(B.cols()), M = static_cast<int>(a.size());
  lambda_.resize(2, m);
  dLambda_.assign(static_cast<size_t>(M), Eigen::MatrixXd(2, m));
  Eigen::VectorXd g(M);
  for (int i = 0; i < m; ++i)
    for (int r = 0; r < 2; ++r) {
      lambda_(r, i) = IntegratedBaselineHazard(model_.baseline, B(r, i), a);
      IntegratedHazardGradient(model_.baseline, B(r, i), a, g);
      for (int j = 0; j < M; ++j) dLambda_[static_cast<size_t>(j)](r, i) = g(j);
    }
  tableAlphas_ = a;
  tableReady_ = true;
}

namespace {

// ln(S(a) - S(b)) for integrated hazards A = e Lambda(a) < B = e Lambda(b)
// (B infinite for b beyond every time), S = H(exp(-z)) of the heterogeneity
// (exp(-z) without it): with r = S(b) / S(a),
// d log = (d ln S(a) - r d ln S(b)) / (1 - r).
struct MassTerm {
  // NaN marks a failed term; Observation tests this field alone.
  double log = kNaN;
  double cA = 0, cB = 0;  // through the integrated hazards: d log = cA dA + cB dB
  double wA = 0, wB = 0;  // through the heterogeneity: wA d_c ln S(a) + wB d_c ln S(b)
  Eigen::VectorXd dcA, dcB;
};
// Works on differences of log survival values, so the mass of a bracket far out in the tail does
// not underflow. The result keeps its NaN log when the hazards are out of order, when the mixing
// function fails or when the two survival values coincide.
MassTerm Mass(const Heterogeneity& het, const Eigen::VectorXd& c, double A, double B) {
  MassTerm t;
  if (!(A >= 0.0) || std::isnan(B)) return t;
  MixingTerm a, b;
  if (!LogMixingDistribution(het, c, A, a)) return t;
  t.dcA = a.dc;
  // Nothing survives beyond every time, so the mass is S(a) alone; the B side keeps zero weights
  // and a zero vector of matching length.
  if (std::isinf(B)) {
    t.log = a.value;
    t.cA = a.dz;
    t.wA = 1.0;
    t.dcB = Eigen::VectorXd::Zero(a.dc.size());
    return t;
  }
  if (!(B - A > 0.0) || !LogMixingDistribution(het, c, B, b)) return t;
  const double d = a.value - b.value;
  if (!(d > 0.0)) return t;
  // expm1 keeps the digits of 1 - r for a narrow bracket, where r is close to 1 and a plain
  // subtraction would cancel most of them.
  const double oneMinusR = -std::expm1(-d), r = std::exp(-d);
  t.log = a.value + std::log(oneMinusR);
  t.cA = a.dz / oneMinusR;
  t.cB = -r * b.dz / oneMinusR;
  t.wA = 1.0 / oneMinusR;
  t.wB = -r / oneMinusR;
  t.dcB = b.dc;
  return t;
}

}  // namespace

// Log-likelihood contribution of observation t and, when score is given, its gradient in theta,
// resized to theta's length. False means that the contribution could not be computed, and value
// and score must then not be used. Right-censored data contribute a density or a survival
// probability, bracketed data the mass of one or more time intervals.
bool HazardLikelihood::Observation(int t, const Eigen::VectorXd& theta, double& value, Eigen::VectorXd* score) {
  value = 0.0;
  const int k = model_.k(), K = static_cast<int>(theta.size());
  const Eigen::MatrixXd& X = model_.interval ? model_.intervalData.X : model_.rightData.X;
  const double xb = k > 0 ? X.row(t).dot(theta.head(k)) : 0.0;
  // Keeps exp(xb) finite; the negated form also stops a NaN from the regressors or betas.
  if (!(xb < kLargestExponent)) return false;
  const double e = std::exp(xb);
  const Eigen::VectorXd a = Alphas(theta);
  const int M = static_cast<int>(a.size());
  const bool alphaScores = model_.alphasFree && score != nullptr;
  const Heterogeneity het = Mixing();
  const int P = het.ParameterCount();
  // With no heterogeneity parameters theta has no segment to read, so c is taken from
  // HeterogeneityStart.
  const Eigen::VectorXd c = P > 0 ? Eigen::VectorXd(theta.segment(k + M, P)) : HeterogeneityStart(het);
  if (score) score->setZero(K);

  if (!model_.interval) {
    const double T = model_.rightData.T(t);
    const double L = IntegratedBaselineHazard(model_.baseline, T, a);
    // s is the hazard integrated up to T for this observation, the argument that the mixing
    // functions take.
    const double s = e * L;
    if (!std::isfinite(s) || s < 0.0) return false;
    const bool censored = model_.rightData.censored[static_cast<size_t>(t)] != 0;
    Eigen::VectorXd dL, dl;
    if (alphaScores) {
      dL.resize(M);
      IntegratedHazardGradient(model_.baseline, T, a, dL);
    }
    MixingTerm mix;
    if (censored) {
      // ln H(u), u = exp(-s).
      if (!LogMixingDistribution(het, c, s, mix)) return false;
      value = mix.value;
      if (score) {
        // Chain rule: s = exp(x'b) L, so its derivative is s x for the betas and e dL for the
        // alphas.
        score->head(k) = mix.dz * s * X.row(t).transpose();
        if (alphaScores) score->segment(k, M) = mix.dz * e * dL;
      }
    } else {
      // ln(u h(u)) + x'b + ln lambda(T), the density of T.
      const double lam = BaselineHazardValue(model_.baseline, T, a);
      if (!(lam > 0.0) || !std::isfinite(lam)) return false;
      if (!LogMixingDensityTimesU(het, c, s, mix)) return false;
      value = xb + std::log(lam) + mix.value;
      if (score) {
        // The 1 comes from the x'b in the log density, the rest from s; a censored observation has
        // only the second part.
        score->head(k) = (1.0 + mix.dz * s) * X.row(t).transpose();
        if (alphaScores) {
          dl.resize(M);
          BaselineHazardGradient(model_.baseline, T, a, dl);
          score->segment(k, M) = dl / lam + mix.dz * e * dL;
        }
      }
    }
    if (score && P > 0) score->segment(k + M, P) = mix.dc;
    return std::isfinite(value) && (!score || score->allFinite());
  }

  PrepareTable(a);
  const Eigen::MatrixXd& B = model_.intervalData.bounds;
  const int m = static_cast<int>(B.cols());
  const int j = model_.intervalData.bracket[static_cast<size_t>(t)];
  // The mass terms of what the observation shows: its bracket, or all that
  // the brackets leave. Each term is (lower, upper) as integrated hazards
  // and their alpha gradients (column index into the table, -1 for time 0
  // and -2 for beyond every time).
  struct Term {
    int rA, iA, rB, iB;  // table positions; iA = -1: time 0; iB = -2: infinity
  };
  std::vector<Term> terms;
  if (j >= 0) {
    // Row 0 to row 1 of the same column: the mass of the observation's own bracket.
    terms.push_back({0, j, 1, j});
  } else {
    // A negative bracket index means that the duration lies in none of the brackets, so all the
    // gaps count. Brackets 1 to 2 and 4 to 5 leave three terms: 0 to 1, 2 to 4, and 5 onwards.
    // Gaps narrower than kBracketPointGap are left out, since Mass could fail on them.
    if (m > 0 && B(0, 0) >= kBracketPointGap) terms.push_back({0, -1, 0, 0});
    for (int i = 0; i + 1 < m; ++i)
      if (B(0, i + 1) - B(1, i) >= kBracketPointGap) terms.push_back({1, i, 0, i + 1});
    // With no brackets at all m - 1 is -1, which reads as time 0, so the term spans the whole time
    // axis.
    terms.push_back({1, m - 1, 0, -2});
  }
  std::vector<MassTerm> mass;
  double top = -kInf;
  for (const Term& term : terms) {
    const double A = term.iA < 0 ? 0.0 : e * lambda_(term.rA, term.iA);
    const double Bv = term.iB == -2 ? kInf : e * lambda_(term.rB, term.iB);
    mass.push_back(Mass(het, c, A, Bv));
    if (std::isnan(mass.back().log)) return false;
    top = std::max(top, mass.back().log);
  }
  double sum = 0.0;
  // Dividing by the largest mass first keeps the sum from underflowing. Logs of -800 and -801
  // would both give 0 under exp; with top = -800 the sum is 1.3679 and value is -799.687.
  for (const MassTerm& mt : mass) sum += std::exp(mt.log - top);
  value = top + std::log(sum);
  if (!std::isfinite(value)) return false;
  if (score) {
    for (size_t q = 0; q < terms.size(); ++q) {
      // The share of this term in the total mass: the gradient of the log of a sum is the average
      // of the terms' gradients with these shares as weights.
      const double w = std::exp(mass[q].log - value);
      const Term& term = terms[q];
      const double A = term.iA < 0 ? 0.0 : e * lambda_(term.rA, term.iA);
      // Infinity is written as 0 here, unlike in the loop above: cB is 0 for such a term, and 0
      // times infinity would make the score NaN.
      const double Bv = term.iB == -2 ? 0.0 : e * lambda_(term.rB, term.iB);
      // dA/dbeta = A x, dB/dbeta = B x.
      const double dxb = mass[q].cA * A + mass[q].cB * Bv;
      score->head(k) += w * dxb * X.row(t).transpose();
      if (alphaScores)
        for (int al = 0; al < M; ++al) {
          const Eigen::MatrixXd& d = dLambda_[static_cast<size_t>(al)];
          const double dA = term.iA < 0 ? 0.0 : e * d(term.rA, term.iA);
          const double dB = term.iB == -2 ? 0.0 : e * d(term.rB, term.iB);
          (*score)(k + al) += w * (mass[q].cA * dA + mass[q].cB * dB);
        }
      if (P > 0 && score->size() >= k + M + P)
        score->segment(k + M, P) += w * (mass[q].wA * mass[q].dcA + mass[q].wB * mass[q].dcB);
    }
    if (!score->allFinite()) return false;
  }
  return true;
}

// Stops at the first observation that fails; value then holds only a partial sum.
bool HazardLikelihood::Sample(const Eigen::VectorXd& theta, double& value) {
  value = 0.0;
  for (int t = 0; t < model_.n(); ++t) {
    double l = 0.0;
    if (!Observation(t, theta, l)) return false;
    value += l;
  }
  return true;
}

// Builds the variance from the scores alone: A is the mean outer product of the scores and V its
// inverse, not divided by n. The checks run in the order score, singularity, diagonal, and the
// failure field names the one that ended it.
HazardVariance HazardOuterProductVariance(const HazardModel& model, const Eigen::VectorXd& theta) {
  HazardVariance r;
  const int n = model.n(), K = static_cast<int>(theta.size());
  HazardLikelihood like(model);
  r.scores.setZero(n, K);
  Eigen::VectorXd s(K);
  for (int t = 0; t < n; ++t) {
    double l = 0.0;
    if (!like.Observation(t, theta, l, &s)) {
      r.status = NumericStatus::NumericalIssue;
      r.failure = HazardVarianceFailure::ScoreFailed;
      r.failedObservation = t;
      // Only the rows before the failed observation were filled; the rest are cut off.
      r.scores.conservativeResize(t, K);
      return r;
    }
    r.scores.row(t) = s.transpose();
  }
  r.A = (r.scores.transpose() * r.scores) / static_cast<double>(n);
  const MatrixInversionResult inv = InvertMatrix(r.A);
  if (inv.singular != 0) {
    r.status = NumericStatus::NumericalIssue;
    r.failure = HazardVarianceFailure::Singular;
    return r;
  }
  r.V = inv.inverse;
  // The loop runs to the end, so the position kept is that of the last diagonal entry that is not
  // positive; the negated test catches NaN as well.
  for (int j = 0; j < K; ++j)
    if (!(r.V(j, j) > 0.0)) r.diagonalPosition = j;
  if (r.diagonalPosition >= 0) {
    r.status = NumericStatus::NumericalIssue;
    r.failure = HazardVarianceFailure::NonPositiveDiagonal;
  }
  return r;
}

// The power of scale that multiplies alpha j on the way from scaled to data units. With a scale of
// 100, a piecewise hazard of 0.5 per scaled unit becomes 0.005, and a shift of 0.5 becomes 50.
int DurationUnits::AlphaPower(int j) const {
  switch (option) {
    case HazardOption::PiecewiseLinear:
      return -1;  // a hazard: per unit of time
    case HazardOption::Weibull:
      return 0;
    case HazardOption::GeneralizedWeibull:
      return j == 2 ? 1 : 0;  // the shift a3 is a duration
    case HazardOption::Unimodal:
      return j == 1 ? 1 : 0;  // a2 is a duration
    case HazardOption::GeneralizedUnimodal:
      return j >= 1 ? 1 : 0;
  }
  return 0;
}

// Singles out the a1 whose conversion depends on another parameter: it changes by scale to the
// power -a2, which no fixed AlphaPower can express.
bool DurationUnits::WeibullConstant(int j) const {
  return j == 0 && (option == HazardOption::Weibull || option == HazardOption::GeneralizedWeibull);
}

// Converts estimates made on rescaled durations. With scale 10, a1 = 2 and a2 = 2, a1 becomes 2 *
// 10^-2 = 0.02, and a duration of 30 has the same integrated hazard either way: 2 * 3^2 = 0.02 *
// 30^2 = 18. A theta without alphas is returned unchanged.
Eigen::VectorXd DurationUnits::ToData(const Eigen::VectorXd& theta) const {
  Eigen::VectorXd d = theta;
  if (unit() || theta.size() < k + alphaCount) return d;
  for (int j = 0; j < alphaCount; ++j) d(k + j) *= std::pow(scale, AlphaPower(j));
  if (WeibullConstant(0) && alphaCount >= 2) d(k) *= std::pow(scale, -theta(k + 1));
  return d;
}

Eigen::VectorXd DurationUnits::ToScaled(const Eigen::VectorXd& theta) const {
  Eigen::VectorXd s = theta;
  if (unit() || theta.size() < k + alphaCount) return s;
  for (int j = 0; j < alphaCount; ++j) s(k + j) /= std::pow(scale, AlphaPower(j));
  // Inverts the step in ToData; a2 has power 0, so either theta holds the same exponent.
  if (WeibullConstant(0) && alphaCount >= 2) s(k) *= std::pow(scale, theta(k + 1));
  return s;
}

// Derivative of ToData at a theta in scaled units. It is diagonal except for the Weibull constant,
// whose converted value also moves with a2.
Eigen::MatrixXd DurationUnits::Jacobian(const Eigen::VectorXd& theta) const {
  const Eigen::Index K = theta.size();
  Eigen::MatrixXd J = Eigen::MatrixXd::Identity(K, K);
  if (unit() || K < k + alphaCount) return J;
  for (int j = 0; j < alphaCount; ++j) J(k + j, k + j) = std::pow(scale, AlphaPower(j));
  if (WeibullConstant(0) && alphaCount >= 2) {
    const double f = std::pow(scale, -theta(k + 1));
    J(k, k) = f;
    J(k, k + 1) = -theta(k) * f * std::log(scale);
  }
  return J;
}

// The density of an ended spell is per unit of time, so each one takes off ln(scale): three ended
// spells at a scale of 100 lower the value by 13.816. Survival probabilities have no unit and need
// no change.
double DurationUnits::LogLikelihood(double scaledLogLikelihood) const {
  return unit() ? scaledLogLikelihood : scaledLogLikelihood - endedSpells * std::log(scale);
}

// theta must be the scaled vector at which v was computed, since the Jacobian depends on it.
HazardVariance DurationUnits::ToData(const HazardVariance& v, const Eigen::VectorXd& theta) const {
  HazardVariance d = v;
  const Eigen::Index K = theta.size();
  if (unit() || K < k + alphaCount) return d;
  // The scores of theta_data = f(theta) are J^-T times those of theta, so
  // the outer products go with J^-T . J^-1 and their inverse with J . J'.
  const Eigen::MatrixXd J = Jacobian(theta);
  const Eigen::MatrixXd Ji = J.partialPivLu().inverse();
  // A variance that failed early may lack some of its matrices, so each is converted only when its
  // size fits.
  if (d.scores.cols() == K) d.scores = v.scores * Ji;
  if (d.A.rows() == K && d.A.cols() == K) d.A = Ji.transpose() * v.A * Ji;
  if (d.V.rows() == K && d.V.cols() == K) d.V = J * v.V * J.transpose();
  return d;
}

// The power of ten at or below the mean duration: a mean of 365 gives 100, one of 0.03 gives 0.01.
// Bracketed data use their distinct positive points instead of durations. Without a positive
// finite mean the scale is 1, which leaves the data as they are.
double DurationScaleOf(const HazardModel& model) {
  double sum = 0;
  int count = 0;
  if (model.interval) {
    for (double p : BracketPoints(model.intervalData.bounds))
      if (p > 0) {
        sum += p;
        ++count;
      }
  } else {
    sum = model.rightData.T.sum();
    count = static_cast<int>(model.rightData.T.size());
  }
  const double mean = count > 0 ? sum / count : 0.0;
  if (!(mean > 0) || !std::isfinite(mean)) return 1.0;
  return std::pow(10.0, std::floor(std::log10(mean)));
}

DurationUnits DurationUnitsOf(const HazardModel& model) {
  DurationUnits u;
  u.scale = DurationScaleOf(model);
  u.option = model.baseline.option;
  u.k = model.k();
  u.alphaCount = model.alphaCount;
  u.n = model.n();
  // Bracketed data contribute probabilities rather than densities, so no ended spells are counted
  // for them.
  if (!model.interval)
    for (int c : model.rightData.censored) u.endedSpells += c == 0 ? 1 : 0;
  return u;
}

// Durations, bracket bounds and segment points have to be divided together, since the hazards
// compare them with each other. Alphas held in the model are copied unconverted.
HazardModel InDurationUnits(const HazardModel& model, double scale) {
  HazardModel m = model;
  if (scale == 1.0) return m;
  m.rightData.T /= scale;
  m.intervalData.bounds /= scale;
  for (double& p : m.baseline.points) p /= scale;
  return m;
}

HeterogeneityOrderFit OrderFitInDataUnits(const DurationUnits& units, HeterogeneityOrderFit fit) {
  if (units.unit()) return fit;
  fit.b = units.ToData(fit.b);
  fit.logLikelihood = units.LogLikelihood(fit.logLikelihood);
  // The criteria depend on the log-likelihood, so they are computed again from the converted
  // value.
  fit.criteria = LikelihoodInformationCriteria(fit.logLikelihood, units.n, fit.parameters);
  return fit;
}

// The function returned owns the likelihood through a shared pointer, so its copies share one
// hazard table and must not run at the same time. A point outside the bounds, a NaN coordinate or
// a failed sample gives 1e30, which a minimizer sees as a very poor value; otherwise the result is
// minus the log-likelihood.
SimplexObjective HazardObjective(const HazardModel& model, const Eigen::VectorXd& lower, const Eigen::VectorXd& upper) {
  auto like = std::make_shared<HazardLikelihood>(model);
  return [like, lower, upper](std::span<const double> x) {
    const Eigen::Map<const Eigen::VectorXd> v(x.data(), static_cast<Eigen::Index>(x.size()));
    for (Eigen::Index i = 0; i < v.size(); ++i)
      if (!(v(i) >= lower(i) && v(i) <= upper(i))) return 1e30;
    double l = 0.0;
    if (!like->Sample(v, l)) return 1e30;
    return -l;
  };
}

SimplexSequenceResult RunHazardStage(const HazardModel& model, const HazardStageInputs& in) {
  SimplexInputs s;
  s.start.assign(in.start.data(), in.start.data() + in.start.size());
  s.lower.assign(in.lower.data(), in.lower.data() + in.lower.size());
  s.upper.assign(in.upper.data(), in.upper.data() + in.upper.size());
  s.rules = in.rules;
  // The bounds go in twice: the search receives them as inputs, and the objective refuses points
  // outside them.
  return MinimizeSimplexSequence(HazardObjective(model, in.lower, in.upper), s, in.sequence, in.callbacks);
}

// Uses the same objective as the fit, so b, lower and upper must be in the model's units and of
// equal length.
std::vector<BoundSide> HazardBoundSides(const HazardModel& model, const Eigen::VectorXd& b,
                                        const Eigen::VectorXd& lower, const Eigen::VectorXd& upper, double rule) {
  const SimplexObjective f = HazardObjective(model, lower, upper);
  const std::span<const double> at(b.data(), static_cast<size_t>(b.size()));
  return SimplexBoundSides(f, at, f(at), {lower.data(), static_cast<size_t>(lower.size())},
                           {upper.data(), static_cast<size_t>(upper.size())}, rule);
}

bool HazardEstimate::interior() const {
  return std::all_of(bounds.begin(), bounds.end(), [](BoundSide s) { return s == BoundSide::Interior; });
}

HazardModel AtHeterogeneityOrder(const HazardModel& model, int order) {
  HazardModel m = model;
  m.heterogeneity.order = order;
  return m;
}

// Gathers one order's result while still in scaled units; OrderFitInDataUnits converts it later.
HeterogeneityOrderFit HeterogeneityOrderFitOf(const HazardModel& model, const SimplexSequenceResult& r,
                                              const Eigen::VectorXd& lower, const Eigen::VectorXd& upper, double rule) {
  HeterogeneityOrderFit f;
  f.order = model.heterogeneity.order;
  f.parameters = model.parameterCount();
  f.b = Eigen::Map<const Eigen::VectorXd>(r.best.b.data(), static_cast<Eigen::Index>(r.best.b.size()));
  f.logLikelihood = -r.best.f;
  f.criteria = LikelihoodInformationCriteria(f.logLikelihood, model.n(), f.parameters);
  f.ending = EstimateEndingOf(r.lastStop, r.converged());
  for (BoundSide side : HazardBoundSides(model, f.b, lower, upper, rule))
    f.onBound = f.onBound || side != BoundSide::Interior;
  return f;
}

// Fits orders 1 to q in turn, each starting from the estimates of the order before. This works
// because the heterogeneity parameters come last: the first K entries of the full start and bounds
// are then a complete vector for the lower order.
HeterogeneityOrdersResult RunHeterogeneityOrders(const HazardModel& model, const HazardStageInputs& in,
                                                 const std::function<void(int)>& orderStarted) {
  HeterogeneityOrdersResult out;
  const int q = std::max(model.heterogeneity.order, 1);
  Eigen::VectorXd previous;
  for (int p = 1; p <= q; ++p) {
    const HazardModel mp = AtHeterogeneityOrder(model, p);
    const Eigen::Index K = mp.parameterCount();
    HazardStageInputs stage = in;
    stage.start = in.start.head(K);
    // Overwrites the leading entries with the previous estimates and leaves the added parameter at
    // its default start. In the first round previous is empty and nothing is overwritten.
    stage.start.head(previous.size()) = previous;
    stage.lower = in.lower.head(K);
    stage.upper = in.upper.head(K);
    if (orderStarted) orderStarted(p);
    out.last = RunHazardStage(mp, stage);
    out.fits.push_back(HeterogeneityOrderFitOf(mp, out.last, stage.lower, stage.upper, stage.rules.r));
    previous = out.fits.back().b;
  }
  return out;
}

// Tells whether a Newton step from theta promises a real gain, as when the simplex stopped short
// of the maximum. It returns false when a mean score is unavailable or the Hessian is not negative
// definite, so false does not prove that a maximum was reached.
bool HazardScoresStillRise(const HazardModel& model, const Eigen::VectorXd& theta) {
  const auto meanScore = [&model](const Eigen::VectorXd& at) -> std::optional<Eigen::VectorXd> {
    const HazardVariance v = HazardOuterProductVariance(model, at);
    if (v.scores.rows() == 0 || v.scores.cols() != at.size() || !v.scores.allFinite()) return std::nullopt;
    return Eigen::VectorXd(v.scores.colwise().mean().transpose());
  };
  const std::optional<Eigen::VectorXd> g = meanScore(theta);
  if (!g) return false;
  const Eigen::Index K = theta.size();
  Eigen::MatrixXd H(K, K);
  for (Eigen::Index j = 0; j < K; ++j) {
    // The step is relative to the parameter, 0.002 for a value of 200, and 1e-5 for a parameter at
    // zero, where a relative step would vanish.
    const double h = 1e-5 * (theta(j) != 0 ? std::abs(theta(j)) : 1.0);
    Eigen::VectorXd up = theta, down = theta;
    up(j) += h;
    down(j) -= h;
    const std::optional<Eigen::VectorXd> gu = meanScore(up), gd = meanScore(down);
    if (!gu || !gd) return false;
    H.col(j) = (*gu - *gd) / (2 * h);
  }
  // Finite differences do not give an exactly symmetric matrix, and the Cholesky factorization
  // reads one triangle only, so both halves are averaged first.
  const Eigen::MatrixXd minusH = -0.5 * (H + H.transpose());
  const Eigen::LLT<Eigen::MatrixXd> llt(minusH);
  if (llt.info() != Eigen::Success) return false;
  // g is a mean score and H its derivative, so n restores the sample total. The decrement is twice
  // the gain that a quadratic approximation predicts: the limit of 1 stands for a rise of 0.5 in
  // the log-likelihood.
  const double decrement = static_cast<double>(model.n()) * g->dot(llt.solve(*g));
  return std::isfinite(decrement) && decrement > 1.0;
}

// The whole fit runs on rescaled durations; the model passed in stays unchanged. Up to the calls
// of ToData everything is in scaled units, including the bounds stored in the result.
HazardEstimate EstimateHazardModel(const HazardEstimateInputs& in) {
  HazardEstimate r;
  r.units = DurationUnitsOf(in.model);
  HazardModel model = InDurationUnits(in.model, r.units.scale);
  const int k = model.k(), M = model.alphaCount;
  const Eigen::VectorXd defaults = DefaultAlphas(model.baseline.option, M, in.smallestPoint / r.units.scale);
  // The caller's bounds count only when there is one for each beta; a vector of another length
  // gives way to the default bounds.
  Eigen::VectorXd bl = in.betaLower.size() == k ? in.betaLower : Eigen::VectorXd::Constant(k, -kBetaBound);
  Eigen::VectorXd bu = in.betaUpper.size() == k ? in.betaUpper : Eigen::VectorXd::Constant(k, kBetaBound);
  Eigen::VectorXd betas = Eigen::VectorXd::Zero(k);
  SimplexSequenceOptions seq{in.seed, in.maxRestarts};
  // The first stage only supplies starting betas, found with the alphas held at their defaults.
  // Without regressors there is nothing to fit and it is skipped.
  if (k > 0) {
    model.alphasFree = false;
    model.heldAlphas = defaults;
    r.firstStage = RunHazardStage(model, {betas, bl, bu, in.rules, seq, {}});
    betas = Eigen::Map<const Eigen::VectorXd>(r.firstStage.best.b.data(), k);
  }
  // Has to come before the final stage: with the alphas still held, the likelihood would ignore
  // the alpha and heterogeneity parts of theta.
  model.alphasFree = true;
  const Heterogeneity& het = model.heterogeneity;
  const int P = het.ParameterCount();
  HazardStageInputs fin;
  fin.start.resize(k + M + P);
  // The order of the pieces must match the segments that Observation reads, here and in both
  // bounds.
  fin.start << betas, defaults, HeterogeneityStart(het);
  fin.lower.resize(k + M + P);
  fin.lower << bl, Eigen::VectorXd::Constant(M, kAlphaLower), HeterogeneityLower(het);
  fin.upper.resize(k + M + P);
  fin.upper << bu, Eigen::VectorXd::Constant(M, kAlphaUpper), HeterogeneityUpper(het);
  fin.rules = in.rules;
  fin.sequence = seq;
  if (in.orderCriteria && het.family == HeterogeneityFamily::SemiNonparametric) {
    HeterogeneityOrdersResult orders = RunHeterogeneityOrders(model, fin);
    for (HeterogeneityOrderFit& f : orders.fits) r.orders.push_back(OrderFitInDataUnits(r.units, std::move(f)));
    r.finalStage = std::move(orders.last);
  } else {
    r.finalStage = RunHazardStage(model, fin);
  }
  const Eigen::VectorXd b = Eigen::Map<const Eigen::VectorXd>(r.finalStage.best.b.data(), k + M + P);
  r.lower = fin.lower;
  r.upper = fin.upper;
  // Bounds are judged on the scaled b, because the search applied them in those units.
  r.bounds = HazardBoundSides(model, b, r.lower, r.upper, in.rules.r);
  r.b = r.units.ToData(b);
  r.logLikelihood = r.units.LogLikelihood(-r.finalStage.best.f);
  r.n = model.n();
  r.ending = EstimateEndingOf(r.finalStage.lastStop, r.finalStage.converged());
  // The variance is computed at the scaled optimum with the scaled model and only then carried
  // over by the Jacobian.
  r.variance = r.units.ToData(HazardOuterProductVariance(model, b), b);
  if (r.converged() && r.interior() && HazardScoresStillRise(model, b)) r.ending = IterationEnding::StillImproving;
  if (!r.converged() || r.variance.status != NumericStatus::Success) r.status = NumericStatus::NoConvergence;
  // Refines the line above: a converged fit with a failed variance reports the variance's own
  // status, while a fit that did not converge keeps NoConvergence.
  if (r.converged() && r.variance.status != NumericStatus::Success) r.status = r.variance.status;
  return r;
}

// Makes the integrated hazard and hazard curves. The valid flag marks values that are not finite,
// so the x and y lists keep equal length and a drawing routine can leave such points out.
HazardPlotData MakeHazardPlotData(const Baseline& h, const Eigen::VectorXd& a, double sMax, double hazardStart) {
  HazardPlotData d;
  auto add = [](HazardCurve& c, double x, double y) {
    c.x.push_back(x);
    c.y.push_back(y);
    c.valid.push_back(std::isfinite(y));
  };
  if (h.option == HazardOption::PiecewiseLinear) {
    const auto& P = h.points;
    for (size_t j = 0; j < P.size(); ++j) add(d.integrated, P[j], IntegratedBaselineHazard(h, P[j], a));
    for (size_t j = 1; j < P.size(); ++j) {
      // Two points per segment draw the hazard as steps: points 0, 2, 5 with hazards 0.1 and 0.3
      // give (0, 0.1), (2, 0.1), (2, 0.3), (5, 0.3).
      add(d.hazard, P[j - 1], At(a, static_cast<int>(j) - 1));
      add(d.hazard, P[j], At(a, static_cast<int>(j) - 1));
    }
    return d;
  }
  auto round4 = [](double x) { return std::round(x * 1e4) / 1e4; };
  for (int i = 0; i <= 100; ++i) {
    const double s = round4(i * sMax / 100.0);
    add(d.integrated, s, IntegratedBaselineHazard(h, s, a));
    // The hazard has its own grid of 101 points starting at hazardStart, so a caller can keep away
    // from 0, where a Weibull hazard may be infinite.
    const double u = round4(hazardStart + (sMax - hazardStart) * i / 100.0);
    add(d.hazard, u, BaselineHazardValue(h, u, a));
  }
  return d;
}

}  // namespace tav
