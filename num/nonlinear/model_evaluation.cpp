#include "num/nonlinear/model_evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "num/core/fast_math.h"
#include "num/core/processor_features.h"
#include "num/nonlinear/fixed_point.h"
#include "num/nonlinear/normal_functions.h"
#include "num/nonlinear/power_kernels.h"
#include "num/nonlinear/special_integrals.h"

namespace tav {

ModelWorkspace::ModelWorkspace(const ModelProgram& program)
    : values_(static_cast<size_t>(program.totalVariables) + 1, 0.0),
      sums_(static_cast<size_t>(std::max(program.sampleStepMaxArgument, 0)) + 1, 0.0),
      columns_((static_cast<size_t>(program.totalVariables) + 1) * kColumnRows, 0.0),
      passesOn_(static_cast<size_t>(program.totalVariables) + 1, 0) {
  // Uses of each variable by the evaluated steps; the model value counts as one.
  std::vector<int> uses(passesOn_.size(), 0);
  if (program.variableCount > 0) ++uses[static_cast<size_t>(program.variableCount)];
  for (int s = 0; s < program.evaluatedSteps; ++s)
    for (const int32_t j : program.ArgumentsOf(program.steps[static_cast<size_t>(s)])) ++uses[static_cast<size_t>(j)];
  // A value that is not finite stays so (or fails the step) through a sum,
  // a difference, a product, a linear combination, a constant multiple, a
  // negation, a square, an absolute value and a logarithm (whose argument
  // is tested); every other step may turn it into
  // a finite one (a probability clipped, a dummy, a ratio by it). A
  // created variable that only such steps take need not be tested: a value
  // of it that is not finite reaches a tested column, the model value, one
  // that no step takes or one that another step takes.
  for (int v = program.initialVariables + 1; v <= program.totalVariables; ++v)
    passesOn_[static_cast<size_t>(v)] = uses[static_cast<size_t>(v)] > 0 && v != program.variableCount;
  for (int s = 0; s < program.evaluatedSteps; ++s) {
    const ProgramStep& step = program.steps[static_cast<size_t>(s)];
    switch (step.code) {
      case Transformation::AddUp:
      case Transformation::Subtract:
      case Transformation::Multiply:
      case Transformation::LinearCombination:
      case Transformation::ConstantTimes:
      case Transformation::Negative:
      case Transformation::Square:
      case Transformation::Abs:
      case Transformation::Log:
        continue;
      default:
        for (const int32_t j : program.ArgumentsOf(step)) passesOn_[static_cast<size_t>(j)] = 0;
    }
  }
}

namespace {

using T = Transformation;
using Kind = EvaluationFailureKind;

constexpr int kNoStop = std::numeric_limits<int>::max();

// The state one run of the program carries from step to step.
struct RunState {
  int count = 0;      // variables defined so far
  bool skip = false;  // the next created variable takes skipValue
  double skipValue = 0.0;
};

enum class StepEnd { Done, Stopped, Failed };

// The value of an elementwise step (other than the sample steps and the
// "If" steps) at the argument z, or the kind of the domain failure. A value
// that is not finite is left to the caller to refuse.
[[gnu::always_inline]] inline Kind ElementValue(Transformation code, double constant, double z, double& r) {
  switch (code) {
    case T::ConstantTimes:
      r = constant * z;
      break;
    case T::ConstantPower: {
      const PowerValue p = ConstantPower(z, constant);
      if (p.failed) return Kind::PowerFailed;
      r = p.value;
      break;
    }
    case T::DummyAboveConstant:
      r = z > constant ? 1.0 : 0.0;
      break;
    case T::DummyBelowConstant:
      r = z < constant ? 1.0 : 0.0;
      break;
    case T::DummyEqualConstant:
      r = z == constant ? 1.0 : 0.0;
      break;
    case T::Negative:
      r = -z;
      break;
    case T::Reciprocal:
      if (z == 0.0) return Kind::ReciprocalOfZero;
      r = 1.0 / z;
      break;
    case T::Logit:
      r = LogisticCdf(z);
      break;
    case T::Probit:
      r = NormalCdfClipped(z);
      break;
    case T::NormalDensity:
      r = tav::NormalDensity(z);
      break;
    case T::DummyPositive:
      r = z > 0.0 ? 1.0 : 0.0;
      break;
    case T::DummyZero:
      r = z == 0.0 ? 1.0 : 0.0;
      break;
    case T::DummyNegative:
      r = z < 0.0 ? 1.0 : 0.0;
      break;
    case T::Exp:
      r = std::exp(z);
      break;
    case T::ExpMinusOneRatio:
      r = tav::ExpMinusOneRatio(z);
      break;
    case T::Log:
      if (!(z > 0.0)) return Kind::LogOfNonPositive;
      r = LogOf(z);
      break;
    case T::LogGamma:
      if (!(z > 0.0)) return Kind::LogGammaOfNonPositive;
      r = std::lgamma(z);
      break;
    case T::LogOnePlusRatio:
      if (!(z > -1.0)) return Kind::LogOfOnePlusNonPositive;
      r = tav::LogOnePlusRatio(z);
      break;
    case T::Sin:
      r = std::sin(z);
      break;
    case T::SinRatio:
      r = tav::SinRatio(z);
      break;
    case T::Cos:
      r = std::cos(z);
      break;
    case T::CosMinusOneRatio:
      r = tav::CosMinusOneRatio(z);
      break;
    case T::Tan:
      r = std::tan(z);
      break;
    case T::Atn:
      r = std::atan(z);
      break;
    case T::Square:
      r = z * z;
      break;
    case T::SquareRoot:
      if (z < 0.0) return Kind::SquareRootOfNegative;
      r = std::sqrt(z);
      break;
    case T::Abs:
      r = std::abs(z);
      break;
    default:
      r = std::numeric_limits<double>::quiet_NaN();
      break;
  }
  return Kind::None;
}

}  // namespace

// The evaluator proper; a struct so that it may reach into the workspace.
struct ModelRun {
  const ModelProgram& program;
  std::span<const double> b;
  const EvaluationOptions& options;
  ModelWorkspace& ws;
  double observations = 0.0;  // the divisor of "Sample mean"
  EvaluationFailure failure;

  double* a() { return ws.values_.data(); }

  StepEnd Fail(Kind kind, int step, int position, int variable, double code = 0.0, uint32_t problems = 0) {
    failure = {kind, step, position, variable, code, problems};
    return StepEnd::Failed;
  }

  // Runs the steps [0, stepEnd) from the initial values already in a(1..k);
  // stops before creating a variable beyond stopAfter (the sums pass).
  StepEnd Run(int stepEnd, int stopAfter) {
    RunState st;
    st.count = program.initialVariables;
    for (int s = 0; s < stepEnd; ++s) {
      const ProgramStep& step = program.steps[static_cast<size_t>(s)];
      if (step.code == T::Model) continue;
      const StepEnd end = ShapeOf(step.code) == StepShape::Elementwise ? Elementwise(s, step, st, stopAfter)
                                                                       : Combining(s, step, st, stopAfter);
      if (end != StepEnd::Done) return end;
    }
    return StepEnd::Done;
  }

  StepEnd Elementwise(int s, const ProgramStep& step, RunState& st, int stopAfter) {
    const auto args = program.ArgumentsOf(step);
    double* v = a();
    for (int pos = 1; pos <= step.argumentCount; ++pos) {
      if (st.count >= stopAfter) return StepEnd::Stopped;
      const int j = args[static_cast<size_t>(pos - 1)];
      const double z = v[j];
      const int n = ++st.count;
      double test = 0.0, next = 0.0;
      switch (step.code) {
        case T::IfOneThenZero:
          test = 1.0, next = 0.0;
          break;
        case T::IfZeroThenZero:
          test = 0.0, next = 0.0;
          break;
        case T::IfOneThenOne:
          test = 1.0, next = 1.0;
          break;
        case T::IfZeroThenOne:
          test = 0.0, next = 1.0;
          break;
        default:
          break;
      }
      switch (step.code) {
        case T::IfOneThenZero:
        case T::IfZeroThenZero:
        case T::IfOneThenOne:
        case T::IfZeroThenOne:
          // A copy of the argument; a pending replacement stays pending.
          v[n] = z;
          if (z == test) st.skip = true, st.skipValue = next;
          continue;
        default:
          break;
      }
      if (st.skip && pos == 1) {
        v[n] = st.skipValue;
        st.skip = false;
        continue;
      }
      double r = 0.0;
      if (step.code == T::SampleSum) {
        r = ws.sums_[static_cast<size_t>(j)];
      } else if (step.code == T::SampleMean) {
        r = ws.sums_[static_cast<size_t>(j)] / observations;
      } else if (const Kind kind = ElementValue(step.code, step.constant, z, r); kind != Kind::None) {
        return Fail(kind, s, pos, n);
      }
      if (!std::isfinite(r)) return Fail(Kind::NotFinite, s, pos, n);
      v[n] = r;
    }
    return StepEnd::Done;
  }

  StepEnd Combining(int s, const ProgramStep& step, RunState& st, int stopAfter) {
    if (st.count >= stopAfter) return StepEnd::Stopped;
    const auto args = program.ArgumentsOf(step);
    double* v = a();
    const int r = step.argumentCount;
    const int n = ++st.count;
    if (st.skip) {
      // The replacement: nothing computed, nothing tested.
      v[n] = st.skipValue;
      st.skip = false;
      return StepEnd::Done;
    }
    auto x = [&](int p) { return v[args[static_cast<size_t>(p - 1)]]; };
    double value = 0.0;
    switch (step.code) {
      case T::AddUp:
        for (int p = 1; p <= r; ++p) value += x(p);
        break;
      case T::Subtract:
        value = x(1) - x(2);
        break;
      case T::Multiply:
        value = 1.0;
        for (int p = 1; p <= r; ++p) value *= x(p);
        break;
      case T::Ratio:
        if (x(2) == 0.0) return Fail(Kind::RatioByZero, s, 2, n);
        value = x(1) / x(2);
        break;
      case T::Minimum:
        value = x(1);
        for (int p = 2; p <= r; ++p)
          if (x(p) < value) value = x(p);
        break;
      case T::Maximum:
        value = x(1);
        for (int p = 2; p <= r; ++p)
          if (x(p) > value) value = x(p);
        break;
      case T::LinearCombination:
        for (int p = 1; p <= r; ++p) value = b[static_cast<size_t>(step.firstParameter + p - 1)] * x(p) + value;
        break;
      case T::MultiplicativeCombination:
        value = 1.0;
        for (int p = 1; p <= r; ++p) {
          const PowerValue f = ConstantPower(x(p), b[static_cast<size_t>(step.firstParameter + p - 1)]);
          if (f.failed) return Fail(Kind::FactorFailed, s, p, n);
          value *= f.value;
        }
        break;
      case T::NormalIntegral:
        value = tav::NormalIntegral(x(1), x(2));
        break;
      case T::NormalIntegralUp:
        value = tav::NormalIntegralUp(x(1), x(2), x(3));
        break;
      case T::NormalIntegralDown:
        value = tav::NormalIntegralDown(x(1), x(2), x(3));
        break;
      case T::IntegralUp: {
        const uint32_t bad = IntegralUpArgumentProblems(x(1), x(2), x(3), x(4), x(5));
        if (bad) return Fail(Kind::IntegralArguments, s, r, n, 0.0, bad);
        value = IntegralUpward(x(1), x(2), x(3), x(4), x(5), options.integrationGridSize);
        break;
      }
      case T::ExpLogPowerIntegral: {
        const uint32_t bad = ExpLogPowerArgumentProblems(x(1), x(2), x(4));
        if (bad) return Fail(Kind::IntegralArguments, s, r, n, 0.0, bad);
        value = tav::ExpLogPowerIntegral(x(1), x(2), x(3), x(4), options.integrationGridSize);
        break;
      }
      case T::ExpExpLogPowerIntegral: {
        const uint32_t bad = ExpExpLogPowerArgumentProblems(x(1), x(2), x(4), x(5));
        if (bad) return Fail(Kind::IntegralArguments, s, r, n, 0.0, bad);
        value = tav::ExpExpLogPowerIntegral(x(1), x(2), x(3), x(4), x(5), x(6), options.integrationGridSize);
        break;
      }
      case T::ParetoTypeIntegral: {
        const uint32_t bad = ParetoTypeArgumentProblems(x(1), x(2), x(4), x(5), x(6));
        if (bad) return Fail(Kind::IntegralArguments, s, r, n, 0.0, bad);
        value = tav::ParetoTypeIntegral(x(1), x(2), x(3), x(4), x(5), x(6), options.integrationGridSize);
        if (value < 0.0) {
          v[n] = value;
          return Fail(Kind::IntegralFailed, s, r, n, value);
        }
        break;
      }
      case T::FixedPoint:
        value = SolveFixedPoint(x(1), x(2), x(3));
        if (value < 0.0) {
          v[n] = value;
          return Fail(Kind::FixedPointProblem, s, r, n, value);
        }
        break;
      case T::TreatmentProbability: {
        double w[11];
        for (int p = 1; p <= 11; ++p) w[p - 1] = x(p);
        const std::span<const double, 11> values(w);
        const uint32_t bad = TreatmentArgumentProblems(values);
        if (bad) return Fail(Kind::TreatmentArguments, s, r, n, 0.0, bad);
        if (!options.treatmentProbability) return Fail(Kind::TreatmentNotAvailable, s, r, n);
        value = options.treatmentProbability(values, options.treatmentGridSize);
        break;
      }
      default:
        value = std::numeric_limits<double>::quiet_NaN();
        break;
    }
    if (!std::isfinite(value)) return Fail(Kind::NotFinite, s, r, n);
    v[n] = value;
    return StepEnd::Done;
  }
};

namespace {

// The steps of plain arithmetic on two columns.
enum class Pairwise : uint8_t { Add, Subtract, Multiply };

#if defined(__x86_64__) && !defined(__AVX__)
// Processors with AVX take four rows in one instruction. Only AVX's
// multiplications and additions are used, never fused ones, so each value
// is rounded as on any other processor.

// The rows of LinearCombinationColumn eight at a time, each sum's terms in
// the same order with the same operations; returns the rows done.
[[gnu::target("avx")]] int LinearCombinationRowsAvx(const double* parameters, const double* const* x, size_t r, int m,
                                                    double* out) {
  int t = 0;
  for (; t + 8 <= m; t += 8) {
    const __m256d b0 = _mm256_set1_pd(parameters[0]);
    __m256d low = _mm256_add_pd(_mm256_mul_pd(b0, _mm256_loadu_pd(x[0] + t)), _mm256_setzero_pd());
    __m256d high = _mm256_add_pd(_mm256_mul_pd(b0, _mm256_loadu_pd(x[0] + t + 4)), _mm256_setzero_pd());
    for (size_t p = 1; p < r; ++p) {
      const __m256d bp = _mm256_set1_pd(parameters[p]);
      low = _mm256_add_pd(_mm256_mul_pd(bp, _mm256_loadu_pd(x[p] + t)), low);
      high = _mm256_add_pd(_mm256_mul_pd(bp, _mm256_loadu_pd(x[p] + t + 4)), high);
    }
    _mm256_storeu_pd(out + t, low);
    _mm256_storeu_pd(out + t + 4, high);
  }
  return t;
}

// The plain arithmetic of two columns, four rows an instruction; returns
// the rows done. A sum starts from zero as the row form's does (so that
// -0 + -0 comes out +0).
template <Pairwise P>
[[gnu::target("avx")]] int PairwiseRowsAvx(const double* a, const double* b, double* out, int m) {
  int t = 0;
  for (; t + 4 <= m; t += 4) {
    const __m256d x = _mm256_loadu_pd(a + t), y = _mm256_loadu_pd(b + t);
    __m256d r;
    if constexpr (P == Pairwise::Add)
      r = _mm256_add_pd(_mm256_add_pd(_mm256_setzero_pd(), x), y);
    else if constexpr (P == Pairwise::Subtract)
      r = _mm256_sub_pd(x, y);
    else
      r = _mm256_mul_pd(x, y);
    _mm256_storeu_pd(out + t, r);
  }
  return t;
}

[[gnu::target("avx")]] int NegatedRowsAvx(const double* z, double* out, int m) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  int t = 0;
  for (; t + 4 <= m; t += 4) _mm256_storeu_pd(out + t, _mm256_xor_pd(_mm256_loadu_pd(z + t), sign));
  return t;
}

// Whether the rows done (the count returned) all lie within [low, high]
// (NaN does not).
[[gnu::target("avx")]] int RowsWithinAvx(const double* z, int m, double low, double high, bool& ok) {
  const __m256d lowest = _mm256_set1_pd(low), largest = _mm256_set1_pd(high);
  __m256d all = _mm256_castsi256_pd(_mm256_set1_epi32(-1));
  int t = 0;
  for (; t + 4 <= m; t += 4) {
    const __m256d v = _mm256_loadu_pd(z + t);
    all =
        _mm256_and_pd(all, _mm256_and_pd(_mm256_cmp_pd(v, lowest, _CMP_GE_OQ), _mm256_cmp_pd(v, largest, _CMP_LE_OQ)));
  }
  ok = _mm256_movemask_pd(all) == 15;
  return t;
}
#endif

// One elementwise step over m rows with its code fixed at compile time, so
// that the rows' loop holds no dispatch: false when some row fails or
// comes out not finite (the values are then of no meaning).
template <Transformation C>
bool ElementColumn(double constant, const double* z, double* out, int m, bool test) {
  bool ok = true;
  if (!test && C == T::Negative) {
    // No row can fail: the rows side by side.
    int t = 0;
#if defined(__x86_64__) && !defined(__AVX__)
    if (kHasAvx) t = NegatedRowsAvx(z, out, m);
#endif
    for (; t < m; ++t) out[t] = -z[t];
    return true;
  }
  if (!test) {
    for (int t = 0; t < m; ++t) {
      double r = 0.0;
      ok &= ElementValue(C, constant, z[t], r) == Kind::None;
      out[t] = r;
    }
    return ok;
  }
  for (int t = 0; t < m; ++t) {
    double r = 0.0;
    ok &= ElementValue(C, constant, z[t], r) == Kind::None;
    ok &= std::isfinite(r);
    out[t] = r;
  }
  return ok;
}

// Whether all m values are finite: a value times zero is zero exactly when
// the value is finite (NaN otherwise), and a sum of zeros stays zero.
bool FiniteColumn(const double* out, int m) {
  int t = 0;
  bool ok = true;
#if defined(__x86_64__) && !defined(__AVX__)
  if (kHasAvx) t = RowsWithinAvx(out, m, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), ok);
#endif
  return ok && (Eigen::Map<const Eigen::ArrayXd>(out + t, m - t) * 0.0).sum() == 0.0;
}

// The elementwise steps that the column form takes, by their code; `test`
// whether values that are not finite fail the rows.
bool ElementColumnOf(Transformation code, double constant, const double* z, double* out, int m, bool test) {
  switch (code) {
    case T::ConstantTimes:
      return ElementColumn<T::ConstantTimes>(constant, z, out, m, test);
    case T::ConstantPower:
      return ElementColumn<T::ConstantPower>(constant, z, out, m, test);
    case T::DummyAboveConstant:
      return ElementColumn<T::DummyAboveConstant>(constant, z, out, m, test);
    case T::DummyBelowConstant:
      return ElementColumn<T::DummyBelowConstant>(constant, z, out, m, test);
    case T::DummyEqualConstant:
      return ElementColumn<T::DummyEqualConstant>(constant, z, out, m, test);
    case T::Negative:
      return ElementColumn<T::Negative>(constant, z, out, m, test);
    case T::Reciprocal:
      return ElementColumn<T::Reciprocal>(constant, z, out, m, test);
    case T::Logit:
      return ElementColumn<T::Logit>(constant, z, out, m, test);
    case T::Probit:
      NormalCdfClippedColumn(z, out, m);
      return !test || FiniteColumn(out, m);
    case T::NormalDensity:
      return ElementColumn<T::NormalDensity>(constant, z, out, m, test);
    case T::DummyPositive:
      return ElementColumn<T::DummyPositive>(constant, z, out, m, test);
    case T::DummyZero:
      return ElementColumn<T::DummyZero>(constant, z, out, m, test);
    case T::DummyNegative:
      return ElementColumn<T::DummyNegative>(constant, z, out, m, test);
    case T::Exp:
      return ElementColumn<T::Exp>(constant, z, out, m, test);
    case T::ExpMinusOneRatio:
      return ElementColumn<T::ExpMinusOneRatio>(constant, z, out, m, test);
    case T::Log: {
      // The logarithms four at a time, as LogOf takes them one by one.
      int t = 0;
      bool positive = true;
#if defined(__x86_64__) && !defined(__AVX__)
      if (kHasAvx)
        t = RowsWithinAvx(z, m, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::infinity(),
                          positive);
#endif
      positive = positive && (Eigen::Map<const Eigen::ArrayXd>(z + t, m - t) > 0.0).all();  // NaN is not
      LogColumn(z, out, m);
      return positive && (!test || FiniteColumn(out, m));
    }
    case T::LogGamma:
      return ElementColumn<T::LogGamma>(constant, z, out, m, test);
    case T::LogOnePlusRatio:
      return ElementColumn<T::LogOnePlusRatio>(constant, z, out, m, test);
    case T::Sin:
      return ElementColumn<T::Sin>(constant, z, out, m, test);
    case T::SinRatio:
      return ElementColumn<T::SinRatio>(constant, z, out, m, test);
    case T::Cos:
      return ElementColumn<T::Cos>(constant, z, out, m, test);
    case T::CosMinusOneRatio:
      return ElementColumn<T::CosMinusOneRatio>(constant, z, out, m, test);
    case T::Tan:
      return ElementColumn<T::Tan>(constant, z, out, m, test);
    case T::Atn:
      return ElementColumn<T::Atn>(constant, z, out, m, test);
    case T::Square:
      return ElementColumn<T::Square>(constant, z, out, m, test);
    case T::SquareRoot:
      return ElementColumn<T::SquareRoot>(constant, z, out, m, test);
    case T::Abs:
      return ElementColumn<T::Abs>(constant, z, out, m, test);
    default:
      return false;
  }
}

// The rows of a two-column step that AVX takes (none without it); the
// caller does the rest.
template <Pairwise P>
int PairwiseRows([[maybe_unused]] const double* a, [[maybe_unused]] const double* b, [[maybe_unused]] double* out,
                 [[maybe_unused]] int m) {
#if defined(__x86_64__) && !defined(__AVX__)
  if (kHasAvx) return PairwiseRowsAvx<P>(a, b, out, m);
#endif
  return 0;
}

}  // namespace

// The column form of the evaluator: the program's steps run over up to
// kColumnRows rows at once, each step over all the rows before the next, so
// that the step's dispatch is paid once for the rows and the rows' values
// are computed side by side in plain loops. Every row's value is computed
// by the same operations in the same order as in ModelRun, so the values
// are the same to the last bit. It takes programs without the "If" steps
// (whose replacement runs from step to step within a row) and with
// combining steps of plain arithmetic only, and it stops at the first
// failure of any row: the caller then runs those rows through ModelRun,
// which finds the failure and its place.
struct ColumnRun {
  const ModelProgram& program;
  std::span<const double> b;
  ModelWorkspace& ws;
  double observations = 0.0;

  static bool Takes(const ModelProgram& program) {
    for (int s = 0; s < program.evaluatedSteps; ++s) {
      switch (program.steps[static_cast<size_t>(s)].code) {
        case T::IfOneThenZero:
        case T::IfZeroThenZero:
        case T::IfOneThenOne:
        case T::IfZeroThenOne:
        case T::MultiplicativeCombination:
        case T::NormalIntegral:
        case T::NormalIntegralUp:
        case T::NormalIntegralDown:
        case T::ExpLogPowerIntegral:
        case T::ExpExpLogPowerIntegral:
        case T::ParetoTypeIntegral:
        case T::IntegralUp:
        case T::FixedPoint:
        case T::TreatmentProbability:
          return false;
        default:
          break;
      }
    }
    return true;
  }

  // The rows of the initial variables are read where the data holds them.
  const double* initial = nullptr;  // X(1)'s first row of the block
  Eigen::Index stride = 0;          // from one initial variable to the next

  double* Column(int variable) {
    return ws.columns_.data() + static_cast<size_t>(variable) * ModelWorkspace::kColumnRows;
  }
  const double* Argument(int variable) {
    return variable <= program.initialVariables ? initial + (variable - 1) * stride : Column(variable);
  }

  // Rows first..first+m-1 (from 1) of the data; false when some row fails.
  bool Run(const Eigen::MatrixXd& data, int first, int m) {
    return Run(data.col(1).data() + (first - 1), data.outerStride(), m);
  }

  // m rows of the initial variables, X(1)'s first at `from` and each next
  // variable `step` further on.
  bool Run(const double* from, Eigen::Index step, int m) {
    const int k = program.initialVariables;
    initial = from;
    stride = step;
    int count = k;
    for (int s = 0; s < program.evaluatedSteps; ++s) {
      const ProgramStep& step = program.steps[static_cast<size_t>(s)];
      if (step.code == T::Model) continue;
      const auto args = program.ArgumentsOf(step);
      if (ShapeOf(step.code) == StepShape::Elementwise) {
        for (int pos = 1; pos <= step.argumentCount; ++pos) {
          const int j = args[static_cast<size_t>(pos - 1)];
          if (!Elementwise(step, j, ++count, m)) return false;
        }
      } else if (!Combining(step, args, ++count, m)) {
        return false;
      }
    }
    return true;
  }

  bool Elementwise(const ProgramStep& step, int j, int n, int m) {
    double* out = Column(n);
    if (step.code == T::SampleSum || step.code == T::SampleMean) {
      double r = ws.sums_[static_cast<size_t>(j)];
      if (step.code == T::SampleMean) r /= observations;
      std::fill(out, out + m, r);
      return std::isfinite(r);
    }
    return ElementColumnOf(step.code, step.constant, Argument(j), out, m, !ws.passesOn_[static_cast<size_t>(n)]);
  }

  // b(1) x(1) + ... + b(r) x(r) at m rows, each row's terms added in the
  // row form's order. A few rows at a time are carried through all r
  // arguments in registers, so that each argument is read once and the sum
  // is neither stored nor read back between the terms.
  void LinearCombinationColumn(const double* parameters, std::span<const int32_t> args, int m, double* out) {
    constexpr size_t kMostArguments = 64;
    using Column = Eigen::Map<Eigen::ArrayXd>;
    using Arguments = Eigen::Map<const Eigen::ArrayXd>;
    const size_t r = args.size();
    if (r > kMostArguments) {
      Column sum(out, m);
      sum = parameters[0] * Arguments(Argument(args[0]), m) + 0.0;
      for (size_t p = 1; p < r; ++p) sum = parameters[p] * Arguments(Argument(args[p]), m) + sum;
      return;
    }
    const double* x[kMostArguments];
    for (size_t p = 0; p < r; ++p) x[p] = Argument(args[p]);
    constexpr int kRows = 8;
    using Rows = Eigen::Array<double, kRows, 1>;
    int t = 0;
#if defined(__x86_64__) && !defined(__AVX__)
    if (kHasAvx) t = LinearCombinationRowsAvx(parameters, x, r, m, out);
#endif
    for (; t + kRows <= m; t += kRows) {
      Rows sum = parameters[0] * Eigen::Map<const Rows>(x[0] + t) + 0.0;
      for (size_t p = 1; p < r; ++p) sum = parameters[p] * Eigen::Map<const Rows>(x[p] + t) + sum;
      Eigen::Map<Rows>(out + t) = sum;
    }
    for (; t < m; ++t) {
      double sum = parameters[0] * x[0][t] + 0.0;
      for (size_t p = 1; p < r; ++p) sum = parameters[p] * x[p][t] + sum;
      out[t] = sum;
    }
  }

  bool Combining(const ProgramStep& step, std::span<const int32_t> args, int n, int m) {
    using Values = Eigen::Map<Eigen::ArrayXd>;
    using Arguments = Eigen::Map<const Eigen::ArrayXd>;
    Values out(Column(n), m);
    auto x = [&](int p) { return Arguments(Argument(args[static_cast<size_t>(p - 1)]), m); };
    const int r = step.argumentCount;
    switch (step.code) {
      case T::AddUp:
        if (r == 2) {
          const int t = PairwiseRows<Pairwise::Add>(x(1).data(), x(2).data(), out.data(), m);
          out.tail(m - t) = (0.0 + x(1).tail(m - t)) + x(2).tail(m - t);
          break;
        }
        out = 0.0 + x(1);
        for (int p = 2; p <= r; ++p) out += x(p);
        break;
      case T::Subtract: {
        const int t = PairwiseRows<Pairwise::Subtract>(x(1).data(), x(2).data(), out.data(), m);
        out.tail(m - t) = x(1).tail(m - t) - x(2).tail(m - t);
        break;
      }
      case T::Multiply: {
        if (r == 2) {
          const int t = PairwiseRows<Pairwise::Multiply>(x(1).data(), x(2).data(), out.data(), m);
          out.tail(m - t) = x(1).tail(m - t) * x(2).tail(m - t);
          break;
        }
        out = x(1);
        for (int p = 2; p <= r; ++p) out *= x(p);
        break;
      }
      case T::Ratio:
        if ((x(2) == 0.0).any()) return false;
        out = x(1) / x(2);
        break;
      case T::Minimum:
      case T::Maximum: {
        const bool minimum = step.code == T::Minimum;
        out = x(1);
        for (int p = 2; p <= r; ++p) {
          const Arguments a = x(p);
          for (int t = 0; t < m; ++t)
            if (minimum ? a[t] < out[t] : a[t] > out[t]) out[t] = a[t];
        }
        break;
      }
      case T::LinearCombination:
        LinearCombinationColumn(b.data() + step.firstParameter, args, m, out.data());
        break;
      default:
        return false;
    }
    return ws.passesOn_[static_cast<size_t>(n)] || FiniteColumn(out.data(), m);
  }
};

// The evaluator's entry points keep the sums cache of the workspace.
struct ModelWorkspaceAccess {
  static std::vector<double>& values(ModelWorkspace& ws) { return ws.values_; }
  static std::vector<double>& sums(ModelWorkspace& ws) { return ws.sums_; }
  static std::vector<double>& sumsParameters(ModelWorkspace& ws) { return ws.sumsParameters_; }
  static const double*& sumsData(ModelWorkspace& ws) { return ws.sumsData_; }
  static Eigen::Index& sumsRows(ModelWorkspace& ws) { return ws.sumsRows_; }
  static bool& sumsKnown(ModelWorkspace& ws) { return ws.sumsKnown_; }
};
using W = ModelWorkspaceAccess;

namespace {

bool Fits(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
          const ModelWorkspace& ws) {
  return data.cols() == program.initialVariables + 1 && static_cast<int>(b.size()) >= program.totalParameters &&
         ws.Values().size() == static_cast<size_t>(program.totalVariables) + 1 &&
         ws.SampleSums().size() == static_cast<size_t>(std::max(program.sampleStepMaxArgument, 0)) + 1;
}

ModelValueResult Invalid() {
  ModelValueResult r;
  r.status = NumericStatus::InvalidInput;
  r.failure.kind = EvaluationFailureKind::InvalidInput;
  return r;
}

ModelValueResult Failed(const EvaluationFailure& failure, int row) {
  ModelValueResult r;
  r.value = kFailedObjective;
  r.status = NumericStatus::NumericalIssue;
  r.failure = failure;
  r.observation = row;
  return r;
}

void LoadRow(const Eigen::MatrixXd& data, int row, int k, double* a) {
  for (int i = 1; i <= k; ++i) a[i] = data(row - 1, i);
}

}  // namespace

ModelValueResult UpdateSampleSums(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                  const EvaluationOptions& options, ModelWorkspace& ws) {
  if (!Fits(program, data, b, ws)) return Invalid();
  const int m = program.sampleStepMaxArgument;
  if (m == 0) return {};
  if (W::sumsKnown(ws) && W::sumsData(ws) == data.data() && W::sumsRows(ws) == data.rows() &&
      std::equal(b.begin(), b.end(), W::sumsParameters(ws).begin(), W::sumsParameters(ws).end()))
    return {};
  W::sumsKnown(ws) = false;
  std::fill(W::sums(ws).begin(), W::sums(ws).end(), 0.0);
  const int k = program.initialVariables;
  const int rows = static_cast<int>(data.rows());
  for (int j = 1; j <= std::min(k, m); ++j) W::sums(ws)[static_cast<size_t>(j)] = data.col(j).sum();
  ModelRun run{program, b, options, ws, static_cast<double>(rows), {}};
  // A created variable's sum needs the sums of the variables before it,
  // which are complete by then.
  for (int v = k + 1; v <= m; ++v) {
    double sum = 0.0;
    for (int t = 1; t <= rows; ++t) {
      LoadRow(data, t, k, run.a());
      if (run.Run(static_cast<int>(program.steps.size()), v) == StepEnd::Failed) return Failed(run.failure, t);
      sum += run.a()[v];
    }
    W::sums(ws)[static_cast<size_t>(v)] = sum;
  }
  W::sumsParameters(ws).assign(b.begin(), b.end());
  W::sumsData(ws) = data.data();
  W::sumsRows(ws) = data.rows();
  W::sumsKnown(ws) = true;
  return {};
}

namespace {

ModelValueResult RunAt(const ModelProgram& program, std::span<const double> b, double observations,
                       const EvaluationOptions& options, ModelWorkspace& ws, int row) {
  ModelRun run{program, b, options, ws, observations, {}};
  if (run.Run(program.evaluatedSteps, kNoStop) == StepEnd::Failed) return Failed(run.failure, row);
  ModelValueResult r;
  r.value = run.a()[program.variableCount];
  return r;
}

}  // namespace

ModelValueResult EvaluateModelAt(const ModelProgram& program, const Eigen::MatrixXd& data, int row,
                                 std::span<const double> b, const EvaluationOptions& options, ModelWorkspace& ws) {
  if (!Fits(program, data, b, ws) || row < 1 || row > data.rows()) return Invalid();
  if (auto sums = UpdateSampleSums(program, data, b, options, ws); sums.status != NumericStatus::Success) return sums;
  LoadRow(data, row, program.initialVariables, W::values(ws).data());
  return RunAt(program, b, static_cast<double>(data.rows()), options, ws, row);
}

bool EvaluateModelAtRows(const ModelProgram& program, const Eigen::MatrixXd& x, int first, int m,
                         std::span<const double> b, ModelWorkspace& ws, std::span<double> out) {
  if (m < 1 || m > ModelWorkspace::kColumnRows || first < 1 || first + m - 1 > x.rows() ||
      x.cols() != program.initialVariables || static_cast<int>(b.size()) < program.totalParameters ||
      ws.Values().size() != static_cast<size_t>(program.totalVariables) + 1 || out.size() < static_cast<size_t>(m) ||
      !ColumnRun::Takes(program))
    return false;
  const double rows = W::sumsKnown(ws) ? static_cast<double>(W::sumsRows(ws)) : 0.0;
  ColumnRun columns{program, b, ws, rows};
  if (!columns.Run(x.col(0).data() + (first - 1), x.outerStride(), m)) return false;
  const double* value = columns.Column(program.variableCount);
  std::copy(value, value + m, out.begin());
  return true;
}

ModelValueResult EvaluateModelAtValues(const ModelProgram& program, std::span<const double> x,
                                       std::span<const double> b, const EvaluationOptions& options,
                                       ModelWorkspace& ws) {
  if (static_cast<int>(x.size()) != program.initialVariables || static_cast<int>(b.size()) < program.totalParameters ||
      ws.Values().size() != static_cast<size_t>(program.totalVariables) + 1)
    return Invalid();
  std::copy(x.begin(), x.end(), W::values(ws).begin() + 1);
  const double rows = W::sumsKnown(ws) ? static_cast<double>(W::sumsRows(ws)) : 0.0;
  return RunAt(program, b, rows, options, ws, 0);
}

namespace {

// The records' values from the initial variables already in the workspace.
ModelValueResult RecordsOfLoadedRow(const ModelProgram& program, std::span<const double> b, bool moments,
                                    std::span<double> out, const EvaluationOptions& options, ModelWorkspace& ws,
                                    double observations, int row) {
  ModelRun run{program, b, options, ws, observations, {}};
  if (run.Run(static_cast<int>(program.steps.size()), kNoStop) == StepEnd::Failed) return Failed(run.failure, row);
  const double* a = W::values(ws).data();
  size_t at = 0;
  for (const ProgramStep& step : program.steps) {
    if (step.code != T::Model) continue;
    const auto args = program.ArgumentsOf(step);
    if (!moments) {
      out[at++] = a[args[0]];
      continue;
    }
    for (size_t i = 1; i < args.size(); ++i) out[at++] = a[args[0]] * a[args[i]];
  }
  return {};
}

}  // namespace

ModelValueResult EvaluateModelRecords(const ModelProgram& program, const Eigen::MatrixXd& data, int row,
                                      std::span<const double> b, bool moments, std::span<double> out,
                                      const EvaluationOptions& options, ModelWorkspace& ws) {
  const size_t wanted = static_cast<size_t>(moments ? program.momentCount : program.recordCount);
  if (!Fits(program, data, b, ws) || row < 1 || row > data.rows() || out.size() != wanted) return Invalid();
  if (auto sums = UpdateSampleSums(program, data, b, options, ws); sums.status != NumericStatus::Success) return sums;
  LoadRow(data, row, program.initialVariables, W::values(ws).data());
  return RecordsOfLoadedRow(program, b, moments, out, options, ws, static_cast<double>(data.rows()), row);
}

ModelValueResult EvaluateModelRecordsAtValues(const ModelProgram& program, std::span<const double> x,
                                              std::span<const double> b, bool moments, std::span<double> out,
                                              const EvaluationOptions& options, ModelWorkspace& ws) {
  const size_t wanted = static_cast<size_t>(moments ? program.momentCount : program.recordCount);
  if (static_cast<int>(x.size()) != program.initialVariables || static_cast<int>(b.size()) < program.totalParameters ||
      ws.Values().size() != static_cast<size_t>(program.totalVariables) + 1 || out.size() != wanted)
    return Invalid();
  std::copy(x.begin(), x.end(), W::values(ws).begin() + 1);
  const double rows = W::sumsKnown(ws) ? static_cast<double>(W::sumsRows(ws)) : 0.0;
  return RecordsOfLoadedRow(program, b, moments, out, options, ws, rows, 0);
}

namespace {

// One block's share of the objective: its rows' terms summed in row order.
struct BlockSum {
  double sum = 0.0;
  bool failed = false;
  EvaluationFailure failure;
  int row = 0;  // the failing row (from 1)
};

BlockSum SumBlock(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                  ObjectiveKind kind, const EvaluationOptions& options, ModelWorkspace& ws, int firstRow, int lastRow) {
  const int k = program.initialVariables;
  const double observations = static_cast<double>(data.rows());
  ModelRun run{program, b, options, ws, observations, {}};
  ColumnRun columns{program, b, ws, observations};
  const bool byColumns = ColumnRun::Takes(program);
  BlockSum block;
  auto add = [&](double value, int t) {
    if (kind == ObjectiveKind::SumOfValues) {
      block.sum += value;
    } else {
      const double e = data(t - 1, 0) - value;
      block.sum += e * e;
    }
  };
  for (int first = firstRow; first <= lastRow; first += ModelWorkspace::kColumnRows) {
    const int last = std::min(lastRow, first + ModelWorkspace::kColumnRows - 1);
    if (byColumns && columns.Run(data, first, last - first + 1)) {
      const double* value = columns.Column(program.variableCount);
      for (int t = first; t <= last; ++t) add(value[t - first], t);
      continue;
    }
    for (int t = first; t <= last; ++t) {
      LoadRow(data, t, k, run.a());
      if (run.Run(program.evaluatedSteps, kNoStop) == StepEnd::Failed) {
        block.failed = true;
        block.failure = run.failure;
        block.row = t;
        return block;
      }
      add(run.a()[program.variableCount], t);
    }
  }
  return block;
}

int BlockCount(Eigen::Index rows) { return static_cast<int>((rows + kObjectiveBlockRows - 1) / kObjectiveBlockRows); }

// The blocks' sums added in block order, or the failure of the first failing block.
ModelValueResult CombineBlocks(const std::vector<BlockSum>& blocks) {
  double total = 0.0;
  for (const BlockSum& block : blocks) {
    if (block.failed) return Failed(block.failure, block.row);
    total += block.sum;
  }
  ModelValueResult r;
  if (!std::isfinite(total)) {
    r.value = kFailedObjective;
    r.status = NumericStatus::NumericalIssue;
    r.failure.kind = EvaluationFailureKind::NotFinite;
    return r;
  }
  r.value = total;
  return r;
}

}  // namespace

ModelValueResult EvaluateObjective(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                   ObjectiveKind kind, const EvaluationOptions& options, ModelWorkspace& ws) {
  if (!Fits(program, data, b, ws)) return Invalid();
  if (auto sums = UpdateSampleSums(program, data, b, options, ws); sums.status != NumericStatus::Success) return sums;
  const int rows = static_cast<int>(data.rows());
  std::vector<BlockSum> blocks;
  blocks.reserve(static_cast<size_t>(BlockCount(rows)));
  for (int first = 1; first <= rows; first += kObjectiveBlockRows) {
    blocks.push_back(
        SumBlock(program, data, b, kind, options, ws, first, std::min(rows, first + kObjectiveBlockRows - 1)));
    if (blocks.back().failed) break;
  }
  return CombineBlocks(blocks);
}

ModelValueResult EvaluateObjective(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                   ObjectiveKind kind, const EvaluationOptions& options,
                                   std::span<ModelWorkspace> workspaces, BlockPool& pool) {
  if (workspaces.size() < static_cast<size_t>(pool.Workers())) return Invalid();
  for (const ModelWorkspace& ws : workspaces)
    if (!Fits(program, data, b, ws)) return Invalid();
  ModelWorkspace& main = workspaces[0];
  if (auto sums = UpdateSampleSums(program, data, b, options, main); sums.status != NumericStatus::Success) return sums;
  for (size_t w = 1; w < workspaces.size(); ++w) W::sums(workspaces[w]) = W::sums(main);
  const int rows = static_cast<int>(data.rows());
  std::vector<BlockSum> blocks(static_cast<size_t>(BlockCount(rows)));
  pool.Run(static_cast<int>(blocks.size()), [&](int block, int worker) {
    const int first = block * kObjectiveBlockRows + 1;
    blocks[static_cast<size_t>(block)] =
        SumBlock(program, data, b, kind, options, workspaces[static_cast<size_t>(worker)], first,
                 std::min(rows, first + kObjectiveBlockRows - 1));
  });
  const ModelValueResult r = CombineBlocks(blocks);
  if (r.observation > 0) {
    // The failing run again in the first workspace, which then holds its values.
    LoadRow(data, r.observation, program.initialVariables, W::values(main).data());
    (void)RunAt(program, b, static_cast<double>(rows), options, main, r.observation);
  }
  return r;
}

uint32_t TreatmentArgumentProblems(std::span<const double, 11> v) {
  uint32_t bits = 0;
  if (!(v[0] >= 0.0)) bits |= 1u << 0;
  if (!(v[2] >= 0.0)) bits |= 1u << 1;
  for (int i = 4; i <= 9; ++i)
    if (!(v[static_cast<size_t>(i)] > 0.0)) bits |= 1u << (i - 2);
  if (v[10] != 0.0 && v[10] != 1.0) bits |= 1u << 8;
  return bits;
}

}  // namespace tav
