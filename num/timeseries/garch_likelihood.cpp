#include "num/timeseries/garch_likelihood.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "num/linalg/matrix_inversion.h"
#include "num/optim/difference_quotients.h"

namespace tav {

namespace {

constexpr double kGarchRejected = 1e30;
constexpr double kSmallestCoefficient = 1e-20;
const double kHalfLog2Pi = 0.5 * std::log(2.0 * std::numbers::pi);

// A value with its derivative along one direction of the parameters, so
// that the one variance recursion also gives the exact scores: the
// recursion made of sums and products alone carries the derivative through
// every lag and pre-sample rule as it carries the value.
struct Tangent {
  double v = 0.0, d = 0.0;
};
inline Tangent operator+(Tangent a, Tangent b) { return {a.v + b.v, a.d + b.d}; }
inline Tangent operator*(Tangent a, Tangent b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
inline Tangent& operator+=(Tangent& a, Tangent b) { return a = a + b; }
inline Tangent& operator/=(Tangent& a, int n) {
  a.v /= n;
  a.d /= n;
  return a;
}

// The coefficient of each lag of each group when G coefficients are in use:
// handed out in group order 1..4, then the counts cut to G in the order
// ARCH, GARCH, seasonal ARCH, seasonal GARCH.
template <class S>
struct CoefficientsInUseOf {
  std::array<std::vector<int>, 4> lags;
  std::array<std::vector<S>, 4> coef;
};
using CoefficientsInUse = CoefficientsInUseOf<double>;

template <class S>
CoefficientsInUseOf<S> AssignCoefficients(const GarchLags& lags, std::span<const S> w) {
  CoefficientsInUseOf<S> c;
  const int G = static_cast<int>(w.size()) - 1;
  int i = 1;
  for (int g = 0; g < 4; ++g)
    for (int lag : lags.groups[g]) {
      c.lags[g].push_back(lag);
      c.coef[g].push_back(i <= G ? w[i] : S{});
      ++i;
    }
  int rem = G;
  for (int g : {GarchLags::Arch, GarchLags::Garch, GarchLags::SeasonalArch, GarchLags::SeasonalGarch}) {
    const int keep = std::min<int>(static_cast<int>(c.lags[g].size()), rem);
    c.lags[g].resize(keep);
    c.coef[g].resize(keep);
    rem -= keep;
  }
  return c;
}

}  // namespace

int GarchLags::count() const {
  int c = 0;
  for (const auto& g : groups) c += static_cast<int>(g.size());
  return c;
}

int GarchLags::largest() const {
  int c = 0;
  for (const auto& g : groups) c = std::max(c, static_cast<int>(g.size()));
  return c;
}

int GarchLags::largestGarchLag() const {
  return groups[Garch].empty() ? 0 : *std::max_element(groups[Garch].begin(), groups[Garch].end());
}

int GarchLags::largestArchLag() const {
  return groups[Arch].empty() ? 0 : *std::max_element(groups[Arch].begin(), groups[Arch].end());
}

namespace {

// The first observation whose lags all lie inside the sample (T when a
// lag below 1, never offered by the forms, reads the value being built:
// every observation then takes the test).
int LaggedEdge(const std::vector<int>& lagList, int step, int T) {
  int longest = 0;
  for (int lag : lagList) longest = std::max(longest, step * lag);
  if (std::any_of(lagList.begin(), lagList.end(), [](int lag) { return lag < 1; })) longest = T;
  return std::min(longest, T);
}

// Adds to out(t), for t = 0 .. edge - 1, the terms c(j) x(t - step lag(j))
// in the order of the lags, x(s) for s < 0 being what `before` gives at
// that moment (it may read out itself, as the recursions do).
template <class S, class Before>
void AddLaggedHead(S* out, const S* x, int edge, const std::vector<int>& lagList, const std::vector<S>& coef, int step,
                   const Before& before) {
  for (int t = 0; t < edge; ++t)
    for (size_t j = 0; j < lagList.size(); ++j) {
      const int s = t - step * lagList[j];
      out[t] += coef[j] * (s >= 0 ? x[s] : before());
    }
}

// The same over all T observations: those past the edge without the test
// per term, with the same operations in the same order, so the outputs are
// the same bits either way.
template <class S, class Before>
void AddLagged(S* out, const S* x, int T, const std::vector<int>& lagList, const std::vector<S>& coef, int step,
               const Before& before) {
  const size_t k = lagList.size();
  if (k == 0) return;
  const int edge = LaggedEdge(lagList, step, T);
  AddLaggedHead(out, x, edge, lagList, coef, step, before);
  if (k == 1) {
    const S c = coef[0];
    const int d = step * lagList[0];
    if (x == out && d == 1 && edge > 0) {
      // The first-order recursion: the value just made is carried in a
      // register rather than read back from the store, which would add the
      // store's round trip to every step of the chain.
      S last = out[edge - 1];
      for (int t = edge; t < T; ++t) last = out[t] = out[t] + c * last;
      return;
    }
    for (int t = edge; t < T; ++t) out[t] += c * x[t - d];
    return;
  }
  for (int t = edge; t < T; ++t) {
    S v = out[t];
    for (size_t j = 0; j < k; ++j) v += coef[j] * x[t - step * lagList[j]];
    out[t] = v;
  }
}

bool PositiveNumber(double v) { return v > 0.0 && v <= std::numeric_limits<double>::max(); }
bool PositiveNumber(Tangent v) { return PositiveNumber(v.v) && std::isfinite(v.d); }

// d + W(t), W the ARCH part r2(L) e2(t) with its seasonal factor
// [1 + s2(L^s)], into V; returns the mean squared error of the sample.
template <class S>
S ArchPartInto(std::span<const S> e2, const CoefficientsInUseOf<S>& c, S d, int season, bool common, int sampleLength,
               S* V, std::vector<S>& seasonal) {
  const int T = static_cast<int>(e2.size());
  S sigma2{};
  for (int t = 0; t < sampleLength; ++t) sigma2 += e2[t];
  sigma2 /= sampleLength;
  std::fill(V, V + T, S{});
  const auto& archCoef = c.coef[GarchLags::Arch];
  S archSum{};
  for (const S& a : archCoef) archSum += a;
  AddLagged(V, e2.data(), T, c.lags[GarchLags::Arch], archCoef, 1, [sigma2] { return sigma2; });
  if (!c.lags[GarchLags::SeasonalArch].empty()) {
    seasonal.assign(V, V + T);
    const S before = common ? archSum * sigma2 : V[0];
    AddLagged(seasonal.data(), V, T, c.lags[GarchLags::SeasonalArch], c.coef[GarchLags::SeasonalArch], season,
              [before] { return before; });
    std::copy(seasonal.begin(), seasonal.end(), V);
  }
  for (int t = 0; t < T; ++t) V[t] = d + V[t];
  return sigma2;
}

// V(0..T-1) into V (T values), false when one is not a positive number.
// `seasonal` is scratch for the seasonal ARCH factor.
template <class S>
bool VariancesInto(std::span<const S> e2, std::span<const S> w, const GarchLags& lags, int season, GarchPresample rule,
                   int sampleLength, S* V, std::vector<S>& seasonal) {
  const int T = static_cast<int>(e2.size());
  const bool common = rule == GarchPresample::MeanSquaredError;
  const CoefficientsInUseOf<S> c = AssignCoefficients(lags, w);
  const S sigma2 = ArchPartInto(e2, c, w[0], season, common, sampleLength, V, seasonal);
  // The GARCH passes [1 - r1(L)]^-1 and [1 - s1(L^s)]^-1, in place.
  for (int g : {GarchLags::Garch, GarchLags::SeasonalGarch})
    AddLagged(V, V, T, c.lags[g], c.coef[g], g == GarchLags::Garch ? 1 : season,
              [&] { return common ? sigma2 : V[0]; });
  bool positive = true;
  for (int t = 0; t < T; ++t) positive &= PositiveNumber(V[t]);
  return positive;
}

// What one evaluation of the terms leaves behind, kept from call to call
// by the objective so that the simplex's evaluations allocate nothing.
struct TermsScratch {
  std::vector<double> e, e2, seasonal;
  Eigen::VectorXd V, terms;
};

inline double Term(double e2, double V) { return -0.5 * e2 / V - 0.5 * std::log(V) - kHalfLog2Pi; }

// The terms at theta into scratch.terms (with e, e2 and V beside them).
// Without a seasonal GARCH group, the GARCH recursion past its first
// observations makes each variance and its term in one step: the
// logarithm's work then fills the time each step of the recursion waits for
// the one before.
NumericStatus EvaluateTerms(const GarchModel& model, std::span<const double> theta, TermsScratch& s) {
  const int m = static_cast<int>(theta.size());
  const int mean = model.k + model.nA;
  if (m < mean + 1 || m > model.fullCount() || !model.residuals) return NumericStatus::InvalidInput;
  if (!model.residuals(theta.subspan(0, mean), s.e) || s.e.empty()) return NumericStatus::NumericalIssue;
  const std::span<const double> w = theta.subspan(mean);
  for (double v : w)
    if (!(v >= kSmallestCoefficient)) return NumericStatus::NumericalIssue;
  const int n = static_cast<int>(s.e.size());
  s.e2.resize(static_cast<size_t>(n));
  for (int t = 0; t < n; ++t) s.e2[t] = s.e[t] * s.e[t];
  const int N = model.sampleLength > 0 ? std::min(model.sampleLength, n) : n;
  if (model.season < 1) return NumericStatus::NumericalIssue;
  s.V.resize(n);
  s.terms.resize(n);
  double* V = s.V.data();
  double* terms = s.terms.data();
  const double* e2 = s.e2.data();
  const CoefficientsInUse c = AssignCoefficients(model.lags, w);
  if (!c.lags[GarchLags::SeasonalGarch].empty()) {
    if (!VariancesInto<double>(s.e2, w, model.lags, model.season, model.presample, N, V, s.seasonal))
      return NumericStatus::NumericalIssue;
    bool finite = true;
    for (int t = 0; t < n; ++t) {
      terms[t] = Term(e2[t], V[t]);
      finite &= std::isfinite(terms[t]);
    }
    return finite ? NumericStatus::Success : NumericStatus::NumericalIssue;
  }
  const bool common = model.presample == GarchPresample::MeanSquaredError;
  const double sigma2 = ArchPartInto<double>(s.e2, c, w[0], model.season, common, N, V, s.seasonal);
  const std::vector<int>& lags = c.lags[GarchLags::Garch];
  const std::vector<double>& coef = c.coef[GarchLags::Garch];
  const int edge = LaggedEdge(lags, 1, n);
  AddLaggedHead(V, V, edge, lags, coef, 1, [&] { return common ? sigma2 : V[0]; });
  bool good = true;
  for (int t = 0; t < edge; ++t) {
    good &= PositiveNumber(V[t]);
    terms[t] = Term(e2[t], V[t]);
    good &= std::isfinite(terms[t]);
  }
  if (lags.size() == 1 && lags[0] == 1 && edge > 0) {
    const double g = coef[0];
    double last = V[edge - 1];
    for (int t = edge; t < n; ++t) {
      const double v = V[t] + g * last;
      V[t] = v;
      last = v;
      good &= PositiveNumber(v);
      terms[t] = Term(e2[t], v);
      good &= std::isfinite(terms[t]);
    }
  } else {
    for (int t = edge; t < n; ++t) {
      double v = V[t];
      for (size_t j = 0; j < lags.size(); ++j) v += coef[j] * V[t - lags[j]];
      V[t] = v;
      good &= PositiveNumber(v);
      terms[t] = Term(e2[t], v);
      good &= std::isfinite(terms[t]);
    }
  }
  return good ? NumericStatus::Success : NumericStatus::NumericalIssue;
}

}  // namespace

GarchVarianceResult GarchConditionalVariances(std::span<const double> e2, std::span<const double> w,
                                              const GarchLags& lags, int season, GarchPresample rule,
                                              int sampleLength) {
  GarchVarianceResult r;
  const int T = static_cast<int>(e2.size());
  if (T < 1 || w.empty() || sampleLength < 1 || sampleLength > T || season < 1) return r;
  r.V.resize(T);
  std::vector<double> seasonal;
  r.status = VariancesInto<double>(e2, w, lags, season, rule, sampleLength, r.V.data(), seasonal)
                 ? NumericStatus::Success
                 : NumericStatus::NumericalIssue;
  return r;
}

GarchTerms GarchLogLikelihoodTerms(const GarchModel& model, std::span<const double> theta) {
  GarchTerms r;
  TermsScratch s;
  r.status = EvaluateTerms(model, theta, s);
  if (r.status != NumericStatus::Success) return r;
  r.terms = std::move(s.terms);
  r.e = Eigen::Map<const Eigen::VectorXd>(s.e.data(), static_cast<Eigen::Index>(s.e.size()));
  r.variances = std::move(s.V);
  return r;
}

double GarchObjective(const GarchModel& model, std::span<const double> theta) {
  for (int j = 0; j < model.k; ++j) {
    if (!model.lower.empty() && !(theta[j] >= model.lower[j])) return kGarchRejected;
    if (!model.upper.empty() && !(theta[j] <= model.upper[j])) return kGarchRejected;
  }
  thread_local TermsScratch scratch;
  if (EvaluateTerms(model, theta, scratch) != NumericStatus::Success) return kGarchRejected;
  const double S = -scratch.terms.sum();
  return std::isfinite(S) && S < kGarchRejected ? S : kGarchRejected;
}

std::vector<int> GarchParametersOnBound(std::span<const double> theta, int first, double varianceScale) {
  std::vector<int> on;
  for (int j = std::max(first, 0); j < static_cast<int>(theta.size()); ++j)
    if (theta[static_cast<size_t>(j)] < kGarchOnBound * (j == first ? varianceScale : 1.0)) on.push_back(j);
  return on;
}

GarchScoreResult GarchScores(const GarchModel& model, std::span<const double> theta,
                             const std::function<void(int parameter)>& done) {
  GarchScoreResult r;
  const GarchTerms l0 = GarchLogLikelihoodTerms(model, theta);
  if (l0.status != NumericStatus::Success) {
    r.status = l0.status;
    return r;
  }
  const int m = static_cast<int>(theta.size());
  const int mean = model.k + model.nA;
  const Eigen::Index n = l0.e.size();
  const int N = model.sampleLength > 0 ? std::min(model.sampleLength, static_cast<int>(n)) : static_cast<int>(n);
  // The errors' derivatives in the mean and ARMA parameters, which only the
  // caller's residual function knows, by difference quotients of the errors
  // themselves: their size follows the series', whatever the size of the
  // variances, which a quotient of the terms would have to span. The floors
  // of the steps in the units of each parameter: a mean parameter has at
  // most those of the series (a millionth of its scale lets one at 0 move
  // the errors by more than rounding without reaching the size of any
  // other), an ARMA coefficient none.
  Eigen::MatrixXd De = Eigen::MatrixXd::Zero(n, mean);
  if (mean > 0) {
    const double mse = l0.e.head(N).squaredNorm() / static_cast<double>(std::max(N, 1));
    std::vector<double> typical(static_cast<size_t>(mean), 1.0);
    for (int i = 0; i < std::min(model.k, mean); ++i) typical[static_cast<size_t>(i)] = 1e-6 * std::sqrt(mse);
    for (double& t : typical)
      if (!(t > 0.0)) t = 1.0;
    const ModelValuesFunction errors = [&](std::span<const double> b, std::vector<double>& values) {
      return model.residuals(b, values) && static_cast<Eigen::Index>(values.size()) == n;
    };
    DifferenceQuotients q = SteppedDifferenceQuotients(errors, theta.subspan(0, static_cast<size_t>(mean)), typical,
                                                       kDerivativeRelativeStep);
    if (q.status != NumericStatus::Success) {
      r.status = NumericStatus::NumericalIssue;
      r.failedParameter = q.failedParameter + 1;
      return r;
    }
    De = std::move(q.D);
  }
  // Each score column exactly: the variances and their derivative along the
  // parameter from the recursion itself, then the derivative of
  // -e^2/(2V) - ln(V)/2.
  r.scores.resize(n, m);
  std::vector<Tangent> e2(static_cast<size_t>(n)), w(static_cast<size_t>(m - mean)), V(static_cast<size_t>(n)),
      seasonal;
  for (int j = 0; j < m; ++j) {
    for (Eigen::Index t = 0; t < n; ++t) {
      const double e = l0.e(t), de = j < mean ? De(t, j) : 0.0;
      e2[static_cast<size_t>(t)] = {e * e, 2.0 * e * de};
    }
    for (int i = mean; i < m; ++i)
      w[static_cast<size_t>(i - mean)] = {theta[static_cast<size_t>(i)], i == j ? 1.0 : 0.0};
    if (!VariancesInto<Tangent>(e2, w, model.lags, model.season, model.presample, N, V.data(), seasonal)) {
      r.status = NumericStatus::NumericalIssue;
      r.failedParameter = j + 1;
      return r;
    }
    for (Eigen::Index t = 0; t < n; ++t) {
      const Tangent& v = V[static_cast<size_t>(t)];
      const Tangent& u2 = e2[static_cast<size_t>(t)];
      r.scores(t, j) = -0.5 * u2.d / v.v + 0.5 * (u2.v / v.v - 1.0) * v.d / v.v;
    }
    if (done) done(j + 1);
  }
  r.status = NumericStatus::Success;
  return r;
}

OuterProductResult OuterProductVariance(const Eigen::MatrixXd& scores, const std::vector<bool>& use) {
  OuterProductResult r;
  const Eigen::Index m = scores.cols();
  if (m < 1) return r;
  r.A = Eigen::MatrixXd::Zero(m, m);
  int count = 0;
  for (Eigen::Index t = 0; t < scores.rows(); ++t) {
    if (!use.empty() && !use[t]) continue;
    r.A.selfadjointView<Eigen::Lower>().rankUpdate(scores.row(t).transpose());
    ++count;
  }
  if (count == 0) return r;
  r.A = r.A.selfadjointView<Eigen::Lower>();
  r.A /= count;
  MatrixInversionResult inv = InvertMatrix(r.A);
  if (inv.singular != 0) {
    r.status = NumericStatus::NumericalIssue;
    return r;
  }
  r.V = std::move(inv.inverse);
  r.status = NumericStatus::Success;
  return r;
}

double GarchPersistence(const GarchLags& lags, std::span<const double> w) {
  const CoefficientsInUse c = AssignCoefficients(lags, w);
  std::array<double, 4> sum{};
  for (int g = 0; g < 4; ++g)
    for (double v : c.coef[g]) sum[g] += v;
  return 1.0 - (1.0 - sum[GarchLags::Garch]) * (1.0 - sum[GarchLags::SeasonalGarch]) +
         sum[GarchLags::Arch] * (1.0 + sum[GarchLags::SeasonalArch]);
}

GarchCriteria GarchInformationCriteria(double logLikelihood, double n, double m, double shift) {
  GarchCriteria c;
  if (!(n > 1.0) || !std::isfinite(logLikelihood)) return c;
  const double base = -2.0 * logLikelihood / n + shift;
  c.akaike = base + 2.0 * m / n;
  c.hannanQuinn = base + 2.0 * m * std::log(std::log(n)) / n;
  c.schwarz = base + m * std::log(n) / n;
  c.status = NumericStatus::Success;
  return c;
}

}  // namespace tav
