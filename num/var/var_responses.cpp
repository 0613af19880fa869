/*
 * Turns lag matrices and an impact matrix into innovation responses, their standard errors, peaks
 * and variance shares. VarInnovationResponses runs the moving-average recursion twice, from the
 * identity and from the impact matrix, and combines the two sequences into derivatives that it
 * weights with the variance blocks. The peaks and shares need only a response sequence, such as
 * the one it returns. Packing, unpacking and the derivative columns share one coefficient order,
 * so a change to it must be made in all of them and in the variance supplied.
 */
#include "num/var/var_responses.h"

#include <cmath>
#include <limits>

namespace tav {

// Only entries equal to 1 count, once per lag: three ones and order 2 give 6.
int FreeLagCoefficientCount(const Eigen::MatrixXi& lagPattern, int order) {
  return order * static_cast<int>((lagPattern.array() == 1).count());
}

int FreeImpactCount(const Eigen::MatrixXi& impactPattern) {
  return static_cast<int>((impactPattern.array() == 1).count());
}

std::vector<Eigen::MatrixXd> UnpackLagMatrices(std::span<const double> free, const Eigen::MatrixXi& lagPattern,
                                               int order) {
  const Eigen::Index m = lagPattern.rows();
  std::vector<Eigen::MatrixXd> lags(static_cast<size_t>(order), Eigen::MatrixXd::Zero(m, m));
  // With m = 2, order 2 and pattern rows (1 1) and (0 1), free[0..1] fill row 0 of lag 1,
  // free[2..3] row 0 of lag 2, and free[4] and free[5] element (1, 1) of lags 1 and 2. If free is
  // too short the remaining places stay zero; surplus values are ignored.
  size_t next = 0;
  for (Eigen::Index i = 0; i < m; ++i)
    for (int l = 0; l < order; ++l)
      for (Eigen::Index v = 0; v < m; ++v)
        if (lagPattern(i, v) == 1 && next < free.size()) lags[static_cast<size_t>(l)](i, v) = free[next++];
  return lags;
}

// Reverses UnpackLagMatrices under the same pattern. Values at places where the pattern is not 1
// are dropped, so they survive a round trip only if they are zero.
std::vector<double> PackLagCoefficients(const std::vector<Eigen::MatrixXd>& lags, const Eigen::MatrixXi& lagPattern) {
  std::vector<double> free;
  const Eigen::Index m = lagPattern.rows();
  for (Eigen::Index i = 0; i < m; ++i)
    for (const Eigen::MatrixXd& a : lags)
      for (Eigen::Index v = 0; v < m; ++v)
        if (lagPattern(i, v) == 1) free.push_back(a(i, v));
  return free;
}

std::vector<Eigen::MatrixXd> VarMovingAverage(const std::vector<Eigen::MatrixXd>& lags, const Eigen::MatrixXd& impact,
                                              int horizon) {
  std::vector<Eigen::MatrixXd> out;
  out.reserve(static_cast<size_t>(horizon) + 1);
  out.push_back(impact);
  for (int k = 1; k <= horizon; ++k) {
    Eigen::MatrixXd next = Eigen::MatrixXd::Zero(impact.rows(), impact.cols());
    // The bound l <= k treats responses before horizon 0 as zero. For one series with lags 0.5 and
    // 0.2 and impact 1, the sequence is 1, 0.5, 0.5 * 0.5 + 0.2 = 0.45.
    for (int l = 1; l <= static_cast<int>(lags.size()) && l <= k; ++l)
      next.noalias() += lags[static_cast<size_t>(l - 1)] * out[static_cast<size_t>(k - l)];
    out.push_back(std::move(next));
  }
  return out;
}

namespace {

bool SpecificationFits(const VarResponseSpecification& s) {
  const Eigen::Index m = s.impact.rows();
  if (m < 1 || s.impact.cols() != m || s.lagPattern.rows() != m || s.lagPattern.cols() != m ||
      s.impactPattern.rows() != m || s.impactPattern.cols() != m || s.sampleSize < 1 || s.horizon < 0)
    return false;
  for (const Eigen::MatrixXd& a : s.lags)
    if (a.rows() != m || a.cols() != m) return false;
  // These counts are the column counts of the derivative matrices built later, so the variance
  // blocks must match them for the products to be defined.
  const int d = FreeLagCoefficientCount(s.lagPattern, static_cast<int>(s.lags.size()));
  const int e = FreeImpactCount(s.impactPattern);
  if (s.lagVariance.rows() != d || s.lagVariance.cols() != d) return false;
  return s.impactVariance.size() == 0 || (s.impactVariance.rows() == e && s.impactVariance.cols() == e);
}

}  // namespace

// With Phi(s) the moving-average matrices for L = I, R(k) = Phi(k) L and
//   dR(k)(j, i) / dA(l)(r, c) = sum over s = 0..k-l of Phi(s)(j, r) R(k-l-s)(c, i),
//   dR(k)(j, i) / dL(r, c)    = Phi(k)(j, r) when i = c, else 0.
// The first depends on k and l only through q = k - l, so the convolutions
// C(q) are formed once for q = 0..H-1 and shared by every lag.
VarResponses VarInnovationResponses(const VarResponseSpecification& spec) {
  VarResponses out;
  if (!SpecificationFits(spec)) return out;
  const Eigen::Index m = spec.impact.rows();
  const int p = static_cast<int>(spec.lags.size());
  const int H = spec.horizon;
  const Eigen::Index mm = m * m;
  const auto hs = static_cast<size_t>(H);
  const std::vector<Eigen::MatrixXd> phi = VarMovingAverage(spec.lags, Eigen::MatrixXd::Identity(m, m), H);
  out.response = VarMovingAverage(spec.lags, spec.impact, H);

  // C(q)(j + m i, r + m c) = sum over s <= q of Phi(s)(j, r) R(q-s)(c, i).
  std::vector<Eigen::MatrixXd> conv(hs, Eigen::MatrixXd::Zero(mm, mm));
  // Index q stops at H - 1 because the shortest lag is 1. With H = 0 there is nothing to form, and
  // the horizon loop below reads none of it.
  for (size_t q = 0; q < hs; ++q)
    for (size_t s = 0; s <= q; ++s) {
      const Eigen::MatrixXd& f = phi[s];
      const Eigen::MatrixXd& r = out.response[q - s];
      for (Eigen::Index c = 0; c < m; ++c)
        for (Eigen::Index i = 0; i < m; ++i) {
          const double ric = r(c, i);
          if (ric == 0.0) continue;
          // Adds column rr of Phi(s), scaled, to the m rows that belong to innovation i. For m =
          // 2, i = 1, c = 0 and rr = 1 these are rows 2 and 3 of column 1.
          for (Eigen::Index rr = 0; rr < m; ++rr) conv[q].block(m * i, rr + m * c, m, 1) += ric * f.col(rr);
        }
    }

  struct FreeLag {
    Eigen::Index r, c;
    int l;
  };
  // Position v in this list is also the row and column of lagVariance, so the loops must run by
  // equation, lag, variable.
  std::vector<FreeLag> freeLags;
  for (Eigen::Index r = 0; r < m; ++r)
    for (int l = 1; l <= p; ++l)
      for (Eigen::Index c = 0; c < m; ++c)
        if (spec.lagPattern(r, c) == 1) freeLags.push_back({r, c, l});
  std::vector<std::pair<Eigen::Index, Eigen::Index>> freeImpact;
  for (Eigen::Index r = 0; r < m; ++r)
    for (Eigen::Index c = 0; c < m; ++c)
      if (spec.impactPattern(r, c) == 1) freeImpact.emplace_back(r, c);
  out.impactVarianceUsed = spec.impactVariance.size() > 0;

  const auto d = static_cast<Eigen::Index>(freeLags.size());
  const auto e = static_cast<Eigen::Index>(freeImpact.size());
  Eigen::MatrixXd g(mm, d);
  Eigen::MatrixXd gl(mm, e);
  out.standardError.reserve(hs + 1);
  for (int k = 0; k <= H; ++k) {
    Eigen::ArrayXd variance = Eigen::ArrayXd::Zero(mm);
    if (d > 0) {
      for (Eigen::Index v = 0; v < d; ++v) {
        const FreeLag& f = freeLags[static_cast<size_t>(v)];
        // A lag longer than the horizon has not acted yet, so its derivative is zero; the test
        // also keeps the index k - l from going negative.
        if (f.l > k)
          g.col(v).setZero();
        else
          g.col(v) = conv[static_cast<size_t>(k - f.l)].col(f.r + m * f.c);
      }
      // Gives the diagonal of G Va G' without forming the full product. For one series with A =
      // 0.5, L = 2 and Va = 0.75, the derivative at k = 1 is 2 and the variance 4 * 0.75 = 3.
      variance += ((g * spec.lagVariance).array() * g.array()).rowwise().sum();
    }
    if (out.impactVarianceUsed && e > 0) {
      // Each column receives a single block of m rows below, so the other rows must be cleared
      // first.
      gl.setZero();
      for (Eigen::Index w = 0; w < e; ++w) {
        const auto [r, c] = freeImpact[static_cast<size_t>(w)];
        gl.block(m * c, w, m, 1) = phi[static_cast<size_t>(k)].col(r);
      }
      // The two parts are added without a cross term, which takes the lag and impact estimates as
      // uncorrelated.
      variance += ((gl * spec.impactVariance).array() * gl.array()).rowwise().sum();
    }
    Eigen::MatrixXd se(m, m);
    for (Eigen::Index i = 0; i < m; ++i)
      for (Eigen::Index j = 0; j < m; ++j) {
        const double s = variance(j + m * i);
        // The variance blocks are for sqrt(n) times the estimates, hence the division by n: a
        // variance of 3 with n = 100 gives sqrt(0.03), about 0.173. Without an impact variance,
        // horizon 0 has zero errors throughout, because R(0) = L does not involve the lags.
        se(j, i) = s > 0.0 ? std::sqrt(s / spec.sampleSize) : 0.0;
      }
    out.standardError.push_back(std::move(se));
  }
  out.status = NumericStatus::Success;
  return out;
}

Eigen::VectorXd ResponsePeaks(const std::vector<Eigen::MatrixXd>& response) {
  if (response.empty()) return {};
  Eigen::VectorXd peak = Eigen::VectorXd::Zero(response.front().rows());
  for (const Eigen::MatrixXd& r : response) peak = peak.cwiseMax(r.cwiseAbs().rowwise().maxCoeff());
  return peak;
}

std::vector<Eigen::MatrixXd> VarVarianceDecomposition(const std::vector<Eigen::MatrixXd>& response) {
  std::vector<Eigen::MatrixXd> share;
  if (response.empty()) return share;
  // Horizon 0 enters the sums but gets no table of its own, so a single response matrix yields an
  // empty result. Plain squares suffice because the innovations are uncorrelated with unit
  // variance. Responses (2, 0) and then (1, 1) of one variable accumulate to (5, 1), shares of
  // about 83.3 and 16.7.
  Eigen::MatrixXd cumulative = response.front().array().square();
  for (size_t k = 1; k < response.size(); ++k) {
    cumulative += response[k].array().square().matrix();
    Eigen::MatrixXd row(cumulative.rows(), cumulative.cols());
    for (Eigen::Index j = 0; j < cumulative.rows(); ++j) {
      const double total = cumulative.row(j).sum();
      if (total > 0.0)
        row.row(j) = 100.0 * cumulative.row(j) / total;
      else
        row.row(j).setConstant(std::numeric_limits<double>::quiet_NaN());
    }
    share.push_back(std::move(row));
  }
  return share;
}

}  // namespace tav
