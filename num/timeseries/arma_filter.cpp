#include "num/timeseries/arma_filter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tav {
namespace {

// The lag lists are 16-bit in the hand-over files; a seasonal lag s j
// beyond that range is refused rather than wrapped.
constexpr long kLongestLag = 32767;

// A stage holds at most this many lags in place; longer lists (never
// chosen in the forms, but legal in the files) go to the heap.
constexpr size_t kLagsInPlace = 16;

struct Stage {
  long lagsInPlace[kLagsInPlace] = {};
  std::vector<long> lagsOnHeap;
  const long* lags = lagsInPlace;
  size_t count = 0;
  long longest = 0;
  std::span<const double> coefficients;
};

bool MakeStage(const std::vector<int>& chosen, int used, long factor, std::span<const double> coefficients,
               Stage& stage) {
  stage.count = static_cast<size_t>(used);
  long* lags = stage.lagsInPlace;
  if (stage.count > kLagsInPlace) {
    stage.lagsOnHeap.resize(stage.count);
    lags = stage.lagsOnHeap.data();
  }
  stage.lags = lags;
  stage.longest = 0;
  for (int i = 0; i < used; ++i) {
    const long lag = static_cast<long>(chosen[static_cast<size_t>(i)]) * factor;
    if (chosen[static_cast<size_t>(i)] < 1 || lag > kLongestLag) return false;
    lags[i] = lag;
    stage.longest = std::max(stage.longest, lag);
  }
  stage.coefficients = coefficients.first(static_cast<size_t>(used));
  return true;
}

// Watches a stream of values for one that is infinite or undefined, by
// its exponent bits (all ones): the largest exponent field seen is kept,
// one step without a branch per value.
class FiniteWatch {
 public:
  void See(double v) { top_ = std::max(top_, std::bit_cast<uint64_t>(v) & kExponent); }
  void See(const FiniteWatch& other) { top_ = std::max(top_, other.top_); }
  bool AllFinite() const { return top_ != kExponent; }

 private:
  static constexpr uint64_t kExponent = 0x7ff0000000000000;
  uint64_t top_ = 0;
};

// Out of line, like the stages below: inlined into the planner the
// compiler keeps the running sum in memory.
[[gnu::noinline]] double SumOfSquares(std::span<const double> u) {
  double sum = 0;
  for (double v : u) sum += v * v;
  return sum;
}

// The observations with every lag inside the series, t = from .. down to
// `full`: no test per term, and with K > 0 lags the terms unrolled. Two
// neighbouring observations go in one vector step where the processor has
// one: both read only earlier inputs, which the backward order has not yet
// overwritten, and each lane takes the very multiplications and
// subtractions of the scalar loop, so the outputs are the same bits.
template <size_t K>
FiniteWatch AutoregressiveSteps(double* x, long from, long full, const long* lags, const double* a, size_t k) {
  const size_t terms = K > 0 ? K : k;
  FiniteWatch watch;
  long t = from;
#if defined(__SSE2__)
  // v - v is 0 for a finite v and undefined otherwise: summed over the
  // steps it says whether any output was not finite.
  __m128d probe = _mm_setzero_pd();
  for (; t - 1 >= full; t -= 2) {
    __m128d v = _mm_loadu_pd(x + t - 1);
    for (size_t i = 0; i < terms; ++i)
      v = _mm_sub_pd(v, _mm_mul_pd(_mm_set1_pd(a[i]), _mm_loadu_pd(x + t - 1 - lags[i])));
    _mm_storeu_pd(x + t - 1, v);
    probe = _mm_add_pd(probe, _mm_sub_pd(v, v));
  }
  watch.See(_mm_cvtsd_f64(probe));
  watch.See(_mm_cvtsd_f64(_mm_unpackhi_pd(probe, probe)));
#endif
  for (; t >= full; --t) {
    double v = x[t];
    for (size_t i = 0; i < terms; ++i) v = v - a[i] * x[t - lags[i]];
    x[t] = v;
    watch.See(v);
  }
  return watch;
}

// u(t) - sum a(i) u(t - lag(i)), from the last observation down, so each
// term reads the stage's input. The terms are subtracted in the order of
// the lag list whatever the lags, so the result does not depend on how the
// loop is split. Returns whether every output is finite.
[[gnu::noinline]] bool AutoregressiveStage(std::span<double> u, const Stage& stage) {
  const long n = static_cast<long>(u.size());
  const size_t k = stage.count;
  const long* lags = stage.lags;
  const double* a = stage.coefficients.data();
  double* x = u.data();
  const long full = std::min(stage.longest, n);
  FiniteWatch watch;
  switch (k) {
    case 1:
      watch = AutoregressiveSteps<1>(x, n - 1, full, lags, a, k);
      break;
    case 2:
      watch = AutoregressiveSteps<2>(x, n - 1, full, lags, a, k);
      break;
    case 3:
      watch = AutoregressiveSteps<3>(x, n - 1, full, lags, a, k);
      break;
    default:
      watch = AutoregressiveSteps<0>(x, n - 1, full, lags, a, k);
      break;
  }
  for (long t = full - 1; t >= 0; --t) {
    double v = x[t];
    for (size_t i = 0; i < k; ++i) {
      const long from = t - lags[i];
      if (from >= 0) v = v - a[i] * x[from];
    }
    x[t] = v;
    watch.See(v);
  }
  return watch.AllFinite();
}

// z(t) = u(t) + sum m(i) z(t - lag(i)), from the first observation up, so
// each term reads the stage's output. The recursion is bound by the time
// z(t - 1) takes to come back: it is carried in a register rather than
// read back from the store just made, the terms still added in the order
// of the lag list. With kSum the squares of the outputs are summed in
// order into sumOfSquares (kept in a register for the same reason); the
// finiteness of the outputs is gathered on the way.
struct MovingAverageResult {
  bool finite;
  double sumOfSquares;
};

// Kept out of line: inlined into the planner the compiler spills the sum.
template <bool kSum>
[[gnu::noinline]] MovingAverageResult MovingAverageStage(std::span<double> u, const Stage& stage) {
  const long n = static_cast<long>(u.size());
  const size_t k = stage.count;
  const long* lags = stage.lags;
  const double* m = stage.coefficients.data();
  double* z = u.data();
  const long edge = std::min(stage.longest, n);
  FiniteWatch watch;
  double sum = 0;
  for (long t = 0; t < edge; ++t) {
    double v = z[t];
    for (size_t i = 0; i < k; ++i) {
      const long from = t - lags[i];
      if (from >= 0) v = v + m[i] * z[from];
    }
    z[t] = v;
    watch.See(v);
    if constexpr (kSum) sum += v * v;
  }
  // The first lag 1 of the list splits the terms in those before and after it.
  size_t one = k;
  for (size_t i = 0; i < k && one == k; ++i)
    if (lags[i] == 1) one = i;
  double last = edge > 0 ? z[edge - 1] : 0;  // z(t - 1)
  if (one == k) {
    for (long t = edge; t < n; ++t) {
      double v = z[t];
      for (size_t i = 0; i < k; ++i) v = v + m[i] * z[t - lags[i]];
      z[t] = v;
      watch.See(v);
      if constexpr (kSum) sum += v * v;
    }
  } else {
    const double mOne = m[one];
    for (long t = edge; t < n; ++t) {
      double v = z[t];
      for (size_t i = 0; i < one; ++i) v = v + m[i] * z[t - lags[i]];
      v = v + mOne * last;
      for (size_t i = one + 1; i < k; ++i) v = v + m[i] * z[t - lags[i]];
      z[t] = v;
      last = v;
      watch.See(v);
      if constexpr (kSum) sum += v * v;
    }
  }
  return {watch.AllFinite(), sum};
}

// An AR stage and then an MA stage, out of place, in one pass from the
// first observation up: the AR output at t is made from the unfiltered
// input, which stays in `in`, and goes straight into the MA recursion. Each
// output is the same bits as the two stages give one after the other (the
// same operations in the same order), but the AR terms and the sum of
// squares are worked out while the recursion waits for z(t - 1), rather
// than in passes of their own.
struct FusedResult {
  bool arFinite, maFinite;
  double sumOfSquares;
};

// The observations with every lag inside the series, with KA AR and KM MA
// terms unrolled (0: as many as the stages hold) and, with kOneFirst, the
// MA list's lag 1 first, its z(t - 1) carried in a register.
template <size_t KA, size_t KM, bool kOneFirst>
void FusedSteps(const double* x, double* z, long from, long n, const Stage& ar, const Stage& ma, FiniteWatch& arWatch,
                FiniteWatch& maWatch, double& sum) {
  const size_t ka = KA > 0 ? KA : ar.count, km = KM > 0 ? KM : ma.count;
  const long* arLags = ar.lags;
  const long* maLags = ma.lags;
  const double* a = ar.coefficients.data();
  const double* m = ma.coefficients.data();
  double last = from > 0 ? z[from - 1] : 0;
  double s = sum;
  for (long t = from; t < n; ++t) {
    double v = x[t];
    for (size_t i = 0; i < ka; ++i) v = v - a[i] * x[t - arLags[i]];
    arWatch.See(v);
    size_t i = 0;
    if constexpr (kOneFirst) {
      v = v + m[0] * last;
      i = 1;
    }
    for (; i < km; ++i) v = v + m[i] * z[t - maLags[i]];
    z[t] = v;
    last = v;
    maWatch.See(v);
    s += v * v;
  }
  sum = s;
}

[[gnu::noinline]] FusedResult AutoregressiveMovingAverage(std::span<const double> in, std::span<double> out,
                                                          const Stage& ar, const Stage& ma) {
  const long n = static_cast<long>(in.size());
  const double* x = in.data();
  double* z = out.data();
  const size_t ka = ar.count, km = ma.count;
  const long edge = std::min(std::max(ar.longest, ma.longest), n);
  FiniteWatch arWatch, maWatch;
  double sum = 0;
  for (long t = 0; t < edge; ++t) {
    double v = x[t];
    for (size_t i = 0; i < ka; ++i) {
      const long from = t - ar.lags[i];
      if (from >= 0) v = v - ar.coefficients[i] * x[from];
    }
    arWatch.See(v);
    for (size_t i = 0; i < km; ++i) {
      const long from = t - ma.lags[i];
      if (from >= 0) v = v + ma.coefficients[i] * z[from];
    }
    z[t] = v;
    maWatch.See(v);
    sum += v * v;
  }
  // A lag 1 later in the MA list would need its term in the middle; the
  // general loop serves that case (and a list without lag 1).
  const bool oneFirst = ma.lags[0] == 1 && std::none_of(ma.lags + 1, ma.lags + km, [](long l) { return l == 1; });
  if (oneFirst && ka == 1 && km == 1) {
    FusedSteps<1, 1, true>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
  } else if (oneFirst && ka == 2 && km == 2) {
    FusedSteps<2, 2, true>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
  } else if (oneFirst && ka == 1 && km == 2) {
    FusedSteps<1, 2, true>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
  } else if (oneFirst && ka == 2 && km == 1) {
    FusedSteps<2, 1, true>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
  } else if (oneFirst) {
    FusedSteps<0, 0, true>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
  } else {
    size_t one = km;
    for (size_t i = 0; i < km && one == km; ++i)
      if (ma.lags[i] == 1) one = i;
    if (one == km) {
      FusedSteps<0, 0, false>(x, z, edge, n, ar, ma, arWatch, maWatch, sum);
    } else {
      // Lag 1 within the list: the terms before it, z(t - 1), the rest.
      const double* a = ar.coefficients.data();
      const double* m = ma.coefficients.data();
      double last = edge > 0 ? z[edge - 1] : 0;
      for (long t = edge; t < n; ++t) {
        double v = x[t];
        for (size_t i = 0; i < ka; ++i) v = v - a[i] * x[t - ar.lags[i]];
        arWatch.See(v);
        for (size_t i = 0; i < one; ++i) v = v + m[i] * z[t - ma.lags[i]];
        v = v + m[one] * last;
        for (size_t i = one + 1; i < km; ++i) v = v + m[i] * z[t - ma.lags[i]];
        z[t] = v;
        last = v;
        maWatch.See(v);
        sum += v * v;
      }
    }
  }
  return {arWatch.AllFinite(), maWatch.AllFinite(), sum};
}

// With `input`, u is the output: the input is copied into it first, unless
// the stages are an AR and an MA one alone and the sum is wanted, which run
// out of place in one pass.
ArmaFilterStatus Filter(std::span<const double> input, std::span<double> u, std::span<const double> coefficients,
                        const ArmaLagLists& lags, int season, double* sumOfSquares) {
  ArmaFilterStatus status;
  const ArmaUsedCounts used = ArmaCountsInUse(lags, static_cast<int>(coefficients.size()));
  const int inUse = used.ar + used.seasonalAr + used.ma + used.seasonalMa;
  if (!std::all_of(coefficients.begin(), coefficients.begin() + inUse, [](double c) { return std::isfinite(c); })) {
    status.fault = ArmaFilterFault::InvalidCoefficients;
    return status;
  }
  const long s = season;
  struct Planned {
    ArmaFilterStage stage;
    const std::vector<int>* chosen;
    int used;
    long factor;
    bool autoregressive;
  };
  const Planned plan[] = {
      {ArmaFilterStage::Ar, &lags.ar, used.ar, 1, true},
      {ArmaFilterStage::SeasonalAr, &lags.seasonalAr, used.seasonalAr, s, true},
      {ArmaFilterStage::Ma, &lags.ma, used.ma, 1, false},
      {ArmaFilterStage::SeasonalMa, &lags.seasonalMa, used.seasonalMa, s, false},
  };
  const Planned* lastStage = nullptr;
  for (const Planned& p : plan)
    if (p.used > 0) lastStage = &p;
  if (!input.empty() && sumOfSquares && used.ar > 0 && used.ma > 0 && used.seasonalAr == 0 && used.seasonalMa == 0) {
    // A lag that cannot be used goes the way of the stages one by one,
    // which says which fault comes first.
    Stage ar, ma;
    if (MakeStage(lags.ar, used.ar, 1, coefficients, ar) &&
        MakeStage(lags.ma, used.ma, 1, coefficients.subspan(static_cast<size_t>(used.ar)), ma)) {
      const FusedResult r = AutoregressiveMovingAverage(input, u, ar, ma);
      if (!r.arFinite || !r.maFinite) {
        status.fault = ArmaFilterFault::NotFinite;
        status.stage = r.arFinite ? ArmaFilterStage::Ma : ArmaFilterStage::Ar;
        return status;
      }
      *sumOfSquares = r.sumOfSquares;
      return status;
    }
  }
  if (!input.empty()) std::copy(input.begin(), input.end(), u.begin());
  // The sum goes along with the last stage when it runs forward (a moving
  // average); otherwise it takes a pass of its own, in the same order.
  bool summed = false;
  double sum = 0;
  size_t offset = 0;
  Stage stage;
  for (const Planned& p : plan) {
    if (p.used == 0) continue;
    if (!MakeStage(*p.chosen, p.used, p.factor, coefficients.subspan(offset), stage)) {
      status.fault = ArmaFilterFault::InvalidLag;
      status.stage = p.stage;
      return status;
    }
    offset += static_cast<size_t>(p.used);
    bool finite;
    if (p.autoregressive) {
      finite = AutoregressiveStage(u, stage);
    } else if (sumOfSquares && &p == lastStage) {
      const MovingAverageResult r = MovingAverageStage<true>(u, stage);
      finite = r.finite;
      sum = r.sumOfSquares;
      summed = true;
    } else {
      finite = MovingAverageStage<false>(u, stage).finite;
    }
    if (!finite) {
      status.fault = ArmaFilterFault::NotFinite;
      status.stage = p.stage;
      return status;
    }
  }
  if (sumOfSquares) {
    if (!summed) sum = SumOfSquares(u);
    *sumOfSquares = sum;
  }
  return status;
}

}  // namespace

ArmaUsedCounts ArmaCountsInUse(const ArmaLagLists& lags, int coefficientCount) {
  ArmaUsedCounts used;
  int left = std::max(coefficientCount, 0);
  const auto take = [&left](const std::vector<int>& group) {
    const int n = std::min(static_cast<int>(group.size()), left);
    left -= n;
    return n;
  };
  used.ar = take(lags.ar);
  used.seasonalAr = take(lags.seasonalAr);
  used.ma = take(lags.ma);
  used.seasonalMa = take(lags.seasonalMa);
  return used;
}

ArmaFilterStatus ArmaFilter(std::span<double> u, std::span<const double> coefficients, const ArmaLagLists& lags,
                            int season) {
  return Filter({}, u, coefficients, lags, season, nullptr);
}

ArmaFilterStatus ArmaFilterSumOfSquares(std::span<double> u, std::span<const double> coefficients,
                                        const ArmaLagLists& lags, int season, double& sumOfSquares) {
  return Filter({}, u, coefficients, lags, season, &sumOfSquares);
}

ArmaFilterStatus ArmaFilterSumOfSquares(std::span<const double> input, std::span<double> output,
                                        std::span<const double> coefficients, const ArmaLagLists& lags, int season,
                                        double& sumOfSquares) {
  if (output.size() != input.size()) {
    ArmaFilterStatus status;
    status.fault = ArmaFilterFault::InvalidCoefficients;
    return status;
  }
  if (input.empty()) return ArmaFilterSumOfSquares(output, coefficients, lags, season, sumOfSquares);
  return Filter(input, output, coefficients, lags, season, &sumOfSquares);
}

}  // namespace tav
