#include "num/recode/transformations.h"

#include <cmath>

namespace tav {

bool IsTimeSeriesCode(RecodeCode code) { return static_cast<int>(code) > static_cast<int>(RecodeCode::Custom); }

std::optional<double> OneValueTransform(RecodeCode code, double x, double a, double missingCode) {
  switch (code) {
    case RecodeCode::Log:
      if (!(x > 0)) return std::nullopt;
      return std::log(x);
    case RecodeCode::Exp: {
      const double y = std::exp(x);
      if (!std::isfinite(y)) return std::nullopt;
      return y;
    }
    case RecodeCode::Max:
      return x <= a ? a : x;
    case RecodeCode::Min:
      return x >= a ? a : x;
    case RecodeCode::Above:
      return x > a ? 1.0 : 0.0;
    case RecodeCode::Below:
      return x < a ? 1.0 : 0.0;
    case RecodeCode::Equal:
      return x == a ? 1.0 : 0.0;
    case RecodeCode::OneIfAbove:
      return x > a ? 1.0 : missingCode;
    case RecodeCode::OneIfBelow:
      return x < a ? 1.0 : missingCode;
    case RecodeCode::OneIfEqual:
      return x == a ? 1.0 : missingCode;
    default:
      return x;
  }
}

namespace {

// Observation t (from 1) of a lag, difference, percentage change or moving
// average of order m: M where it does not exist; not ok where it cannot be
// computed (a percentage change from 0, a result that overflows).
struct SeriesValue {
  double value = 0;
  bool ok = true;
};

SeriesValue TimeSeriesValue(RecodeCode code, int m, std::span<const double> x, int t, double missingCode) {
  const double M = missingCode;
  auto at = [&](int s) { return x[static_cast<std::size_t>(s - 1)]; };
  auto checked = [&](double v) { return std::isfinite(v) ? SeriesValue{v, true} : SeriesValue{M, false}; };
  switch (code) {
    case RecodeCode::Lag:
      return {t - m >= 1 ? at(t - m) : M, true};
    case RecodeCode::Difference:
    case RecodeCode::PercentChange: {
      if (t - m < 1 || at(t) == M || at(t - m) == M) return {M, true};
      const double d = at(t) - at(t - m);
      if (code == RecodeCode::Difference) return checked(d);
      if (at(t - m) == 0) return {M, false};
      return checked(100 * d / at(t - m));
    }
    case RecodeCode::MovingAverage: {
      if (m < 1 || t < m) return {M, true};
      double sum = 0;
      for (int i = 0; i < m; ++i) {
        if (at(t - i) == M) return {M, true};
        sum += at(t - i);
      }
      return checked(sum / m);
    }
    default:
      return {at(t), true};
  }
}

NewVariable TimeSeriesVariable(const RecodeTransformation& tr, std::span<const double> x, double M) {
  NewVariable v;
  const int n = static_cast<int>(x.size());
  v.values.resize(x.size(), M);
  bool any = false;
  // The partial sum adds the values that are not missing in their order.
  double running = 0;
  for (int t = 1; t <= n; ++t) {
    SeriesValue r;
    if (tr.code == RecodeCode::PartialSum) {
      const double xt = x[static_cast<std::size_t>(t - 1)];
      if (xt != M) running += xt;
      r = xt == M ? SeriesValue{M, true} : SeriesValue{running, std::isfinite(running)};
    } else {
      r = TimeSeriesValue(tr.code, tr.m, x, t, M);
    }
    if (!r.ok) {
      v.failure = RecodeFailure::NoValue;
      return v;
    }
    v.values[static_cast<std::size_t>(t - 1)] = r.value;
    if (r.value != M) any = true;
  }
  if (!any) v.failure = RecodeFailure::AllMissing;
  return v;
}

}  // namespace

NewVariable TransformVariable(const RecodeTransformation& tr, std::span<const double> x, double M) {
  if (IsTimeSeriesCode(tr.code)) return TimeSeriesVariable(tr, x, M);
  NewVariable v;
  v.values.resize(x.size(), M);
  std::size_t valid = 0, effect = 0;
  for (std::size_t t = 0; t < x.size(); ++t) {
    if (x[t] == M) continue;
    std::optional<double> y;
    if (tr.code == RecodeCode::Custom) {
      // A value where the formula has none is missing, as the formula's
      // own rules say; the variable fails only when no value is left.
      if (tr.formula) y = (*tr.formula)(x[t]);
      if (!y) continue;
    } else {
      y = OneValueTransform(tr.code, x[t], tr.a, M);
      if (!y) {
        v.failure = RecodeFailure::NoValue;
        return v;
      }
    }
    v.values[t] = *y;
    ++valid;
    switch (tr.code) {
      case RecodeCode::Max:
      case RecodeCode::Min:
        if (*y != x[t]) ++effect;
        break;
      case RecodeCode::Above:
      case RecodeCode::Below:
      case RecodeCode::Equal:
        if (*y == 1) ++effect;
        break;
      case RecodeCode::OneIfAbove:
      case RecodeCode::OneIfBelow:
      case RecodeCode::OneIfEqual:
        if (*y != M) ++effect;
        break;
      default:
        break;
    }
  }
  if (valid == 0) {
    v.failure = RecodeFailure::AllMissing;
    return v;
  }
  const bool withConstant = tr.code >= RecodeCode::Max && tr.code <= RecodeCode::OneIfEqual;
  if (withConstant && (effect == 0 || effect == x.size())) v.failure = RecodeFailure::NotEffective;
  return v;
}

}  // namespace tav
