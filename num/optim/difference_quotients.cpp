/*
 * Builds a matrix of numerical derivatives, one column per parameter, from a function the caller
 * supplies. The base values are formed once; each parameter is then moved up and down in a working
 * copy, and the quotients against the base values are averaged. Shifted finds the step that works
 * and hands back its signed size, which the quotient divides by.
 */
#include "num/optim/difference_quotients.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav {
namespace {

// A first step of 1e-5 of the size meets the floor after 8 tries; this cap ends the loop when
// value and typical size are both 0 and the floor is 0 too.
constexpr int kTries = 25;

// The smallest step whose difference quotient still carries digits: a
// few thousand units of the last place of the parameter's size.
double SmallestStep(double value, double typical) {
  return 4096.0 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(value), typical);
}

// The values with parameter j moved by the first workable step of the
// given sign; false when none down to the smallest step works.
bool Shifted(const ModelValuesFunction& values, std::vector<double>& theta, size_t j, double first, double typical,
             double& h, std::vector<double>& g) {
  const double keep = theta[j];
  const double smallest = SmallestStep(keep, typical);
  h = first;
  bool ok = false;
  for (int tries = 0; tries < kTries && std::fabs(h) >= smallest; ++tries) {
    theta[j] = keep + h;
    if (values(theta, g)) {
      ok = true;
      break;
    }
    h /= 10;
  }
  // Put back on success and failure alike, so the next shift starts from the base point.
  theta[j] = keep;
  return ok;
}

}  // namespace

double DerivativeStep(double b, double typical, double share) { return share * std::max(std::fabs(b), typical); }

DifferenceQuotients SteppedDifferenceQuotients(const ModelValuesFunction& values, std::span<const double> thetaIn,
                                               std::span<const double> typical, double share,
                                               const std::function<void(int parameter)>& done) {
  DifferenceQuotients out;
  const int k = static_cast<int>(thetaIn.size());
  std::vector<double> theta(thetaIn.begin(), thetaIn.end());
  std::vector<double> g0, gp, gm;
  if (static_cast<int>(typical.size()) != k || !values(theta, g0)) {
    out.status = NumericStatus::NumericalIssue;
    return out;
  }
  const int m = static_cast<int>(g0.size());
  out.D.resize(m, k);
  for (int j = 0; j < k; ++j) {
    const size_t sj = static_cast<size_t>(j);
    const double first = DerivativeStep(theta[sj], typical[sj], share);
    double hp = 0, hm = 0;
    const bool plus = Shifted(values, theta, sj, first, typical[sj], hp, gp) && static_cast<int>(gp.size()) == m;
    const bool minus = Shifted(values, theta, sj, -first, typical[sj], hm, gm) && static_cast<int>(gm.size()) == m;
    if (!plus && !minus) {
      out.status = NumericStatus::NumericalIssue;
      out.failedParameter = j;
      return out;
    }
    for (int t = 0; t < m; ++t) {
      const size_t i = static_cast<size_t>(t);
      const double up = plus ? (gp[i] - g0[i]) / hp : 0.0, down = minus ? (gm[i] - g0[i]) / hm : 0.0;
      // A missing side counts as 0, so the plain sum is the other quotient: 2 and 3 average to
      // 2.5, 2 alone stays 2.
      out.D(t, j) = plus && minus ? (up + down) / 2 : up + down;
    }
    if (done) done(j + 1);
  }
  return out;
}

}  // namespace tav
