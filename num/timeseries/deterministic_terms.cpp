/*
 * Fills a matrix with one column per term and one row per observation. Each cell comes from t
 * alone, a dummy's by matching its number against the season of t, so no count is carried between
 * rows.
 */
#include "num/timeseries/deterministic_terms.h"

#include <limits>

namespace tav {

int SeasonOf(const SeasonalCalendar& calendar, int t) {
  // A counter that starts at the first period and goes back to 1 once it
  // passes the periods per year.
  const int p = calendar.periodsPerYear, first = calendar.firstPeriod;
  if (t <= 1) return first;
  if (p < 1) return 1;
  if (first > p) return (t - 2) % p + 1;
  const int s = first + t - 1;
  // With p = 4 and first = 3, t = 2 gives s = 4 and stays, while t = 3 gives s = 5 and wraps to 1.
  return s <= p ? s : (s - p - 1) % p + 1;
}

double DeterministicValue(const ConstantTerm& term, const SeasonalCalendar& calendar, int t) {
  switch (term.kind) {
    case ConstantKind::Intercept:
      return 1.0;
    case ConstantKind::Trend:
      return t;
    case ConstantKind::SeasonalDummy:
      return SeasonOf(calendar, t) == term.number ? 1.0 : 0.0;
    case ConstantKind::TimePolynomial:
      break;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

DeterministicTermValues DeterministicTerms(std::span<const ConstantTerm> terms, const SeasonalCalendar& calendar,
                                           int n) {
  DeterministicTermValues r;
  if (n < 0) return r;
  // Tested before the matrix is sized, so a refused list leaves it empty.
  for (const ConstantTerm& term : terms)
    if (term.kind == ConstantKind::TimePolynomial) return r;
  r.values.resize(n, static_cast<Eigen::Index>(terms.size()));
  for (Eigen::Index j = 0; j < r.values.cols(); ++j)
    for (int t = 1; t <= n; ++t) r.values(t - 1, j) = DeterministicValue(terms[static_cast<size_t>(j)], calendar, t);
  r.status = NumericStatus::Success;
  return r;
}

}  // namespace tav
