#include "num/timeseries/garch_likelihood.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "num/linalg/matrix_inversion.h"

namespace tav {

namespace {

constexpr double kRejected = 1e30;
constexpr double kSmallestCoefficient = 1e-20;
const double kHalfLog2Pi = 0.5 * std::log(2.0 * std::numbers::pi);

// The coefficient of each lag of each group when G coefficients are in use:
// handed out in group order 1..4, then the counts cut to G in the order
// ARCH, GARCH, seasonal ARCH, seasonal GARCH.
struct CoefficientsInUse {
  std::array<std::vector<int>, 4> lags;
  std::array<std::vector<double>, 4> coef;
};

CoefficientsInUse AssignCoefficients(const GarchLags& lags, std::span<const double> w) {
  CoefficientsInUse c;
  const int G = static_cast<int>(w.size()) - 1;
  int i = 1;
  for (int g = 0; g < 4; ++g)
    for (int lag : lags.groups[g]) {
      c.lags[g].push_back(lag);
      c.coef[g].push_back(i <= G ? w[i] : 0.0);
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

GarchVarianceResult GarchConditionalVariances(std::span<const double> e2, std::span<const double> w,
                                              const GarchLags& lags, int season, GarchPresample rule,
                                              int sampleLength) {
  GarchVarianceResult r;
  const int T = static_cast<int>(e2.size());
  if (T < 1 || w.empty() || sampleLength < 1 || sampleLength > T || season < 1) return r;
  double sigma2 = 0.0;
  for (int t = 0; t < sampleLength; ++t) sigma2 += e2[t];
  sigma2 /= sampleLength;
  const bool common = rule == GarchPresample::MeanSquaredError;
  const CoefficientsInUse c = AssignCoefficients(lags, w);

  // ARCH part W(t) = r2(L) e2(t).
  Eigen::VectorXd W = Eigen::VectorXd::Zero(T);
  const auto& archLags = c.lags[GarchLags::Arch];
  const auto& archCoef = c.coef[GarchLags::Arch];
  double archSum = 0.0;
  for (double a : archCoef) archSum += a;
  for (int t = 0; t < T; ++t)
    for (size_t j = 0; j < archLags.size(); ++j) {
      const int s = t - archLags[j];
      W(t) += archCoef[j] * (s >= 0 ? e2[s] : sigma2);
    }
  // Seasonal ARCH factor [1 + s2(L^s)] applied to W.
  if (!c.lags[GarchLags::SeasonalArch].empty()) {
    Eigen::VectorXd Ws = W;
    const double before = common ? archSum * sigma2 : W(0);
    for (int t = 0; t < T; ++t)
      for (size_t j = 0; j < c.lags[GarchLags::SeasonalArch].size(); ++j) {
        const int s = t - season * c.lags[GarchLags::SeasonalArch][j];
        Ws(t) += c.coef[GarchLags::SeasonalArch][j] * (s >= 0 ? W(s) : before);
      }
    W = Ws;
  }
  r.V = (w[0] + W.array()).matrix();
  // The GARCH passes [1 - r1(L)]^-1 and [1 - s1(L^s)]^-1, in place.
  for (int g : {GarchLags::Garch, GarchLags::SeasonalGarch}) {
    const int step = g == GarchLags::Garch ? 1 : season;
    for (int t = 0; t < T; ++t)
      for (size_t j = 0; j < c.lags[g].size(); ++j) {
        const int s = t - step * c.lags[g][j];
        r.V(t) += c.coef[g][j] * (s >= 0 ? r.V(s) : (common ? sigma2 : r.V(0)));
      }
  }
  for (int t = 0; t < T; ++t)
    if (!(r.V(t) > 0.0) || !std::isfinite(r.V(t))) {
      r.status = NumericStatus::NumericalIssue;
      return r;
    }
  r.status = NumericStatus::Success;
  return r;
}

GarchTerms GarchLogLikelihoodTerms(const GarchModel& model, std::span<const double> theta) {
  GarchTerms r;
  const int m = static_cast<int>(theta.size());
  const int mean = model.k + model.nA;
  if (m < mean + 1 || m > model.fullCount() || !model.residuals) return r;
  r.status = NumericStatus::NumericalIssue;
  std::vector<double> e;
  if (!model.residuals(theta.subspan(0, mean), e) || e.empty()) return r;
  const std::span<const double> w = theta.subspan(mean);
  for (double v : w)
    if (!(v >= kSmallestCoefficient)) return r;
  const int n = static_cast<int>(e.size());
  std::vector<double> e2(n);
  for (int t = 0; t < n; ++t) e2[t] = e[t] * e[t];
  const int N = model.sampleLength > 0 ? std::min(model.sampleLength, n) : n;
  GarchVarianceResult V = GarchConditionalVariances(e2, w, model.lags, model.season, model.presample, N);
  if (V.status != NumericStatus::Success) return r;
  r.terms.resize(n);
  for (int t = 0; t < n; ++t) {
    r.terms(t) = -0.5 * e2[t] / V.V(t) - 0.5 * std::log(V.V(t)) - kHalfLog2Pi;
    if (!std::isfinite(r.terms(t))) return r;
  }
  r.e = Eigen::Map<const Eigen::VectorXd>(e.data(), n);
  r.variances = std::move(V.V);
  r.status = NumericStatus::Success;
  return r;
}

double GarchObjective(const GarchModel& model, std::span<const double> theta) {
  for (int j = 0; j < model.k; ++j) {
    if (!model.lower.empty() && !(theta[j] >= model.lower[j])) return kRejected;
    if (!model.upper.empty() && !(theta[j] <= model.upper[j])) return kRejected;
  }
  const GarchTerms L = GarchLogLikelihoodTerms(model, theta);
  if (L.status != NumericStatus::Success) return kRejected;
  const double S = -L.terms.sum();
  return std::isfinite(S) && S < kRejected ? S : kRejected;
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
  const Eigen::Index n = l0.terms.size();
  r.scores.resize(n, m);
  std::vector<double> b(theta.begin(), theta.end());
  for (int i = 0; i < m; ++i) {
    Eigen::VectorXd quotient[2];
    for (int dir = 0; dir < 2; ++dir) {
      double h = dir == 0 ? 0.001 : -0.001;
      bool ok = false;
      for (int attempt = 0; attempt < 50 && !ok; ++attempt) {
        h /= 10.0;
        b[i] = theta[i] + h;
        const GarchTerms l = GarchLogLikelihoodTerms(model, b);
        if (l.status == NumericStatus::Success && l.terms.size() == n) {
          quotient[dir] = (l.terms - l0.terms) / h;
          ok = true;
        }
      }
      b[i] = theta[i];
      if (!ok) {
        r.status = NumericStatus::NumericalIssue;
        r.failedParameter = i + 1;
        return r;
      }
    }
    r.scores.col(i) = 0.5 * (quotient[0] + quotient[1]);
    if (done) done(i + 1);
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
