#include "num/regression/moment_inversion.h"

#include <cmath>
#include <vector>

#include "num/linalg/hidden_dependence.h"

namespace tav {
namespace {

constexpr double kPivotFactor = 100.0;

bool Positive(const DoubleDouble& x) { return x.hi > 0 || (x.hi == 0 && x.lo > 0); }

MomentInverse GaussJordan(const DoubleDoubleMatrix& a, double pivotTolerance);

// The power of two nearest to 1/sqrt(d), so that d times its square lies
// within a factor of 2 of 1.
double UnitScale(const DoubleDouble& d) {
  int exponent = 0;
  std::frexp(d.hi, &exponent);
  return std::ldexp(1.0, -(exponent / 2));
}

}  // namespace

MomentInverse InvertMomentMatrix(const DoubleDoubleMatrix& a, MomentInversionOptions options) {
  if (!options.scaleToUnitDiagonal || a.rows() < 1 || a.cols() != a.rows())
    return GaussJordan(a, options.pivotTolerance);
  const int n = a.rows();
  std::vector<double> scale(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!Positive(a(i, i))) {
      MomentInverse singular;
      singular.status = NumericStatus::NumericalIssue;
      return singular;
    }
    scale[static_cast<size_t>(i)] = UnitScale(a(i, i));
  }
  DoubleDoubleMatrix scaled(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double f = scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
      scaled(i, j) = DoubleDouble(a(i, j).hi * f, a(i, j).lo * f);
    }
  MomentInverse result = GaussJordan(scaled, options.pivotTolerance);
  if (result.singular()) return result;
  double logScale = 0;  // the determinant is divided by the squares of the scales
  for (int i = 0; i < n; ++i) {
    logScale += std::log2(scale[static_cast<size_t>(i)]);
    for (int j = 0; j < n; ++j) {
      const double f = scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
      DoubleDouble& e = result.inverse(i, j);
      e = DoubleDouble(e.hi * f, e.lo * f);
    }
  }
  result.determinant = std::ldexp(result.determinant, -2 * static_cast<int>(logScale));
  return result;
}

namespace {

MomentInverse GaussJordan(const DoubleDoubleMatrix& a, double pivotTolerance) {
  MomentInverse result;
  const int n = a.rows();
  if (n < 1 || a.cols() != n) return result;

  if (n == 1) {
    if (a(0, 0).hi == 0) {
      result.status = NumericStatus::NumericalIssue;
      return result;
    }
    result.inverse = DoubleDoubleMatrix(1, 1);
    result.inverse(0, 0) = DoubleDouble(1.0) / a(0, 0);
    result.determinant = a(0, 0).value();
    result.status = NumericStatus::Success;
    return result;
  }

  // The working matrix [A | I], n rows of 2n.
  const int w = 2 * n;
  std::vector<DoubleDouble> W(static_cast<size_t>(n) * w);
  auto at = [&](int i, int j) -> DoubleDouble& { return W[static_cast<size_t>(i) * w + j]; };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) at(i, j) = a(i, j);
    at(i, n + i) = 1.0;
  }
  DoubleDouble determinant = 1.0;

  // As in the one inversion (num/linalg/hidden_dependence.h): while the
  // elimination of a symmetric matrix has brought no row in and met pivots
  // of one sign, a pivot is judged as it stands before a row is brought in,
  // so that a regressor the ones before it explain is refused wherever it
  // stands, not only where no later regressor holds what is left of it.
  bool definite = true;
  for (int i = 0; i < n && definite; ++i)
    for (int j = 0; j < i && definite; ++j) definite = a(i, j).hi == a(j, i).hi && a(i, j).lo == a(j, i).lo;
  int definiteSign = 0;

  for (int p = 0; p < n; ++p) {
    // A row below takes part only when its element beats 100 times the
    // diagonal one; the largest such (the first of equal ones) is added to or
    // subtracted from the pivot row so that the pivot grows in magnitude.
    int r = p;
    DoubleDouble best = kPivotFactor * Abs(at(p, p));
    for (int i = p + 1; i < n; ++i) {
      const DoubleDouble size = Abs(at(i, p));
      if (size > best) {
        best = size;
        r = i;
      }
    }
    if (r > p && definite) {
      // The plain test below is on the pivot itself (a share, on moments
      // scaled to a unit diagonal), so the diagonal enters by its sign.
      const auto value = [&](int i, int j) { return at(i, j).value(); };
      const double diagonal = Positive(a(p, p)) ? 1.0 : -1.0;
      if (DependenceHiddenByRow(value, n, p, definiteSign, diagonal, pivotTolerance)) {
        result.status = NumericStatus::NumericalIssue;
        return result;
      }
    }
    if (r > p) {
      definite = false;
      const bool sameSign = Positive(at(p, p)) == Positive(at(r, p));
      for (int j = 0; j < w; ++j) at(p, j) = sameSign ? at(p, j) + at(r, j) : at(p, j) - at(r, j);
    }

    const DoubleDouble pivot = at(p, p);
    if (Abs(pivot) < DoubleDouble(pivotTolerance)) {
      result.status = NumericStatus::NumericalIssue;
      return result;
    }
    at(p, p) = 1.0;
    for (int j = p + 1; j < w; ++j) at(p, j) = at(p, j) / pivot;
    determinant = determinant * pivot;
    if (definite) {
      const int sign = Positive(pivot) ? 1 : -1;
      if (definiteSign == 0) definiteSign = sign;
      definite = sign == definiteSign;
    }

    for (int i = p + 1; i < n; ++i) {
      const DoubleDouble f = at(i, p);
      at(i, p) = 0.0;
      for (int j = p + 1; j < w; ++j) at(i, j) = at(i, j) - at(p, j) * f;
    }
  }

  for (int p = n - 1; p >= 0; --p) {
    for (int i = p - 1; i >= 0; --i) {
      const DoubleDouble f = at(i, p);
      at(i, p) = 0.0;
      for (int j = p + 1; j < w; ++j) at(i, j) = at(i, j) - at(p, j) * f;
    }
  }

  result.inverse = DoubleDoubleMatrix(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) result.inverse(i, j) = at(i, n + j);
  result.determinant = determinant.value();
  result.status = NumericStatus::Success;
  return result;
}

}  // namespace
}  // namespace tav
