/*
 * Fills the matrix of deterministic regressors row by row, using the observation number t for the
 * ordinary terms and the row's position in the estimation sample for the time polynomials.
 */
#include "num/var/var_deterministic.h"

#include "num/regression/time_polynomials.h"

namespace tav {

Eigen::MatrixXd VarDeterministicValues(std::span<const ConstantTerm> terms, const SeasonalCalendar& calendar, int first,
                                       int last, int p, const TimePolynomialChoice& polynomials) {
  const int n = last - first + 1 - p;
  if (n < 1) return Eigen::MatrixXd(0, static_cast<Eigen::Index>(terms.size()));
  Eigen::MatrixXd d(n, static_cast<Eigen::Index>(terms.size()));
  DetrendedChebishevCache cache;
  for (int r = 0; r < n; ++r) {
    // With first = 1 and p = 2, row 0 is observation 3, yet its polynomial time is r + 1 = 1.
    const int t = first + p + r;
    for (size_t c = 0; c < terms.size(); ++c) {
      const ConstantTerm& term = terms[c];
      double v = 0;
      if (term.kind != ConstantKind::TimePolynomial)
        v = DeterministicValue(term, calendar, t);
      else if (polynomials.detrended)
        v = cache.value(r + 1, term.number, n, polynomials.order);
      else
        v = ChebPolValue(r + 1, term.number, n);
      d(r, static_cast<Eigen::Index>(c)) = v;
    }
  }
  return d;
}

}  // namespace tav
