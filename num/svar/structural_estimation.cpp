#include "num/svar/structural_estimation.h"

#include <Eigen/Dense>
#include <cmath>
#include <numbers>
#include <optional>

#include "num/linalg/matrix_inversion.h"
#include "num/optim/difference_quotients.h"
#include "num/optim/nelder_mead.h"

namespace tav {

namespace {

// The floor of the steps in the elements of a matrix in the units of the
// data: a thousandth of its largest magnitude (1 when all are 0), so that
// an element near 0 still moves the model, while each other element's step
// follows its own size, as elements of series in different units differ.
double StepFloor(const Eigen::Ref<const Eigen::MatrixXd>& A) {
  const double largest = A.size() > 0 ? A.cwiseAbs().maxCoeff() : 0.0;
  return largest > 0.0 ? 1e-3 * largest : 1.0;
}

constexpr double kRejected = 1e30;
constexpr double kSmallestDeterminant = 1e-30;

Eigen::Map<const Eigen::VectorXd> AsVector(std::span<const double> b) {
  return {b.data(), static_cast<Eigen::Index>(b.size())};
}

// ln det(B'B) = 2 ln |det B|, the determinant held at 1e-30 and above as a
// singular B'B is.
double LogDetBtB(const Eigen::MatrixXd& B) {
  const double det = B.determinant();
  return std::log(std::max(det * det, kSmallestDeterminant));
}

bool FreeDiagonalPositive(const StructuralModel& model, const Eigen::MatrixXd& B) {
  for (int i = 0; i < model.m; ++i) {
    if (model.entry(i, i) == StructuralEntry::Free && !(B(i, i) > 0)) return false;
  }
  return true;
}

// The log-likelihood of each observation without its constant: 0.5 ln
// det(B'B) - 0.5 |B u(t)|^2, for all t at once.
Eigen::VectorXd ObservationLogLikelihoods(const Eigen::MatrixXd& B, const Eigen::Ref<const Eigen::MatrixXd>& U) {
  const double half = 0.5 * LogDetBtB(B);
  return (-0.5 * (U * B.transpose()).rowwise().squaredNorm()).array() + half;
}

// theta = (a, c), or none when B has a zero diagonal there.
std::optional<Eigen::VectorXd> Theta(const StructuralCoefficients& c) {
  if (c.status != NumericStatus::Success) return std::nullopt;
  Eigen::VectorXd theta(c.a.size() + c.c.size());
  theta << c.a, c.c;
  return theta;
}

// The blocks, the t-values and the elements whose variance is not above 0;
// c(i) fixed by the model has no variance and no t-value.
void FinishVariance(const StructuralModel& model, double n, StructuralVariance& out) {
  const auto nA = static_cast<Eigen::Index>(out.coefficients.a.size());
  const Eigen::Index m = model.m;
  out.VA = out.V.topLeftCorner(nA, nA);
  out.VC = out.V.bottomRightCorner(m, m);
  const auto tValue = [&](Eigen::Index r, double estimate, bool fixed) {
    const double v = out.V(r, r);
    if (v > 0) return std::sqrt(n) * estimate / std::sqrt(v);
    if (!fixed) out.nonpositive.push_back(static_cast<int>(r));
    return std::numeric_limits<double>::quiet_NaN();
  };
  out.tA.resize(nA);
  for (Eigen::Index r = 0; r < nA; ++r) out.tA(r) = tValue(r, out.coefficients.a(r), false);
  out.tC.resize(m);
  for (Eigen::Index r = 0; r < m; ++r) {
    const bool fixed = model.entry(static_cast<int>(r), static_cast<int>(r)) == StructuralEntry::Fixed;
    out.tC(r) = tValue(nA + r, out.coefficients.c(r), fixed);
  }
  out.status = NumericStatus::Success;
}

}  // namespace

double SvarLogLikelihood(const StructuralModel& model, std::span<const double> b, double n,
                         const Eigen::Ref<const Eigen::MatrixXd>& sigma) {
  const Eigen::MatrixXd B = StructuralB(model, AsVector(b));
  if (!FreeDiagonalPositive(model, B)) return -kRejected;
  const double constant = -model.m * std::log(std::sqrt(2.0 * std::numbers::pi));
  // trace(Var(u) B'B) = sum of the elements of (B Var(u)) .* B.
  const double trace = ((B * sigma).array() * B.array()).sum();
  return n * (0.5 * LogDetBtB(B) - 0.5 * trace + constant);
}

double SvarMaxAbsDeviation(const StructuralModel& model, std::span<const double> b,
                           const Eigen::Ref<const Eigen::MatrixXd>& sigmaInverse) {
  const Eigen::MatrixXd B = StructuralB(model, AsVector(b));
  const double mad = (B.transpose() * B - sigmaInverse).cwiseAbs().maxCoeff();
  return static_cast<double>(static_cast<float>(mad));
}

Eigen::VectorXd SvarFallbackStart(const StructuralModel& model, const Eigen::Ref<const Eigen::MatrixXd>& sigma) {
  const Eigen::LLT<Eigen::MatrixXd> llt(sigma);
  Eigen::MatrixXd B0 = Eigen::MatrixXd::Identity(model.m, model.m);
  if (llt.info() == Eigen::Success) {
    B0 = llt.matrixL().solve(Eigen::MatrixXd::Identity(model.m, model.m));
  }
  Eigen::VectorXd b(model.unknownCount());
  int k = 0;
  for (int i = 0; i < model.m; ++i) {
    for (int j = 0; j < model.m; ++j) {
      if (model.entry(i, j) == StructuralEntry::Free) b(k++) = B0(i, j);
    }
  }
  return b;
}

SvarMlEstimate EstimateSvarBySimplex(const SvarSimplexSpecification& spec, const SvarSimplexCallbacks& callbacks) {
  SvarMlEstimate out;
  out.seed = spec.seed;
  const int K = spec.model.unknownCount();
  if (!StructuralModelProblem(spec.model).empty() || K == 0 || spec.start.size() != K ||
      spec.sigma.rows() != spec.model.m || spec.sigma.cols() != spec.model.m || !(spec.n > 0)) {
    return out;
  }
  // The search minimises the distance of the log-likelihood from the
  // unrestricted maximum n(-ln det L - m/2 - (m/2) ln 2 pi), which bounds it
  // from above: near 0 at the maximum of a just-identified model, so that
  // the simplex's relative rule acts on the digits that remain rather than
  // on a log-likelihood of some thousands.
  const Eigen::LLT<Eigen::MatrixXd> llt(spec.sigma);
  if (llt.info() != Eigen::Success) return out;
  const double lnDetL = Eigen::MatrixXd(llt.matrixL()).diagonal().array().log().sum();
  const double m = spec.model.m;
  const double ceiling = spec.n * (-lnDetL - m / 2 - m / 2 * std::log(2.0 * std::numbers::pi));
  double offset = 0.0;
  const SimplexObjective objective = [&](std::span<const double> b) {
    const double lnl = SvarLogLikelihood(spec.model, b, spec.n, spec.sigma);
    return lnl <= -kRejected ? kRejected : ceiling - lnl - offset;
  };
  SimplexInputs inputs;
  inputs.start.assign(spec.start.data(), spec.start.data() + K);
  // A free diagonal element not above 0 puts the start where the
  // likelihood is refused, and a simplex whose trial points move one
  // coordinate each would never leave it (every vertex keeps the other
  // zeros): such elements start from 1/sqrt(Var(u)(i,i)) instead.
  for (int k = 0, i = 0; i < spec.model.m; ++i) {
    for (int j = 0; j < spec.model.m; ++j) {
      if (spec.model.entry(i, j) != StructuralEntry::Free) continue;
      if (i == j && !(inputs.start[static_cast<size_t>(k)] > 0)) {
        inputs.start[static_cast<size_t>(k)] = 1.0 / std::sqrt(spec.sigma(i, i));
      }
      ++k;
    }
  }
  // The trial points of a start simplex lie within a tenth of the start
  // point's length of it; a start at 0 gets a tenth of a unit, so that it
  // still spans every direction.
  const Eigen::Map<const Eigen::VectorXd> startPoint(inputs.start.data(), K);
  const double norm = startPoint.norm();
  const double spread = 0.1 * (norm > 0 ? norm : 1.0);
  for (const double x : inputs.start) {
    inputs.lower.push_back(x - spread);
    inputs.upper.push_back(x + spread);
  }
  inputs.rules = spec.rules;
  inputs.rejectedValue = kRejected;
  SimplexSequenceOptions options;
  options.seed = spec.seed;
  options.maxRestarts = spec.maxRestarts;
  options.reuseStartValues = true;
  SimplexSequenceCallbacks sequenceCallbacks;
  if (callbacks.progress) {
    sequenceCallbacks.progress = [&](const SimplexProgress& step) {
      SimplexProgress shown = step;
      shown.best = step.best + offset - ceiling;
      callbacks.progress(shown);
    };
  }
  sequenceCallbacks.interrupted = callbacks.interrupted;
  SimplexSequenceResult result = MinimizeSimplexSequence(objective, inputs, options, sequenceCallbacks);
  out.runs = result.runs;
  out.evaluations = result.evaluations;
  // An over-identified model keeps a distance of some units from the
  // ceiling, and the relative rule then leaves the flat directions of the
  // likelihood a few parts in a million from the maximum. A second sequence
  // from the maximum, with that distance taken off, stops only when the
  // vertices agree to the rule in absolute terms.
  if (result.converged() && result.best.f > 1.0) {
    offset = result.best.f;
    SimplexInputs polish = inputs;
    polish.start = result.best.b;
    for (size_t k = 0; k < polish.start.size(); ++k) {
      const double step = 1e-3 * std::max(std::abs(polish.start[k]), spread);
      polish.lower[k] = polish.start[k] - step;
      polish.upper[k] = polish.start[k] + step;
    }
    const SimplexSequenceResult polished = MinimizeSimplexSequence(objective, polish, options, sequenceCallbacks);
    out.runs += polished.runs;
    out.evaluations += polished.evaluations;
    if (polished.best.f <= 0.0 && polished.ending != IterationEnding::Interrupted) {
      result.best = polished.best;
    } else if (polished.ending == IterationEnding::Interrupted) {
      result.ending = IterationEnding::Interrupted;
    }
  }
  out.b = Eigen::Map<const Eigen::VectorXd>(result.best.b.data(), static_cast<Eigen::Index>(result.best.b.size()));
  out.logLikelihood = SvarLogLikelihood(spec.model, result.best.b, spec.n, spec.sigma);
  out.startLogLikelihood = SvarLogLikelihood(spec.model, inputs.start, spec.n, spec.sigma);
  const MatrixInversionResult inverse = InvertMatrix(spec.sigma);
  out.maxAbsDeviation = inverse.singular == 0 ? SvarMaxAbsDeviation(spec.model, result.best.b, inverse.inverse)
                                              : std::numeric_limits<double>::quiet_NaN();
  out.ending = result.ending;
  out.status = StatusOf(result.ending);
  out.iterations = result.best.iterations;
  return out;
}

StructuralVariance StructuralVarianceFromScores(const StructuralModel& model,
                                                const Eigen::Ref<const Eigen::VectorXd>& b,
                                                const Eigen::Ref<const Eigen::MatrixXd>& residuals) {
  StructuralVariance out;
  const int K = model.unknownCount();
  const auto n = static_cast<double>(residuals.rows());
  if (!StructuralModelProblem(model).empty() || b.size() != K || K == 0 || residuals.cols() != model.m ||
      residuals.rows() == 0) {
    return out;
  }
  const auto fail = [&](StructuralVarianceFailure f) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = f;
    return out;
  };
  out.coefficients = StructuralCoefficientsOf(model, StructuralB(model, b));
  if (out.coefficients.status != NumericStatus::Success) return fail(StructuralVarianceFailure::SingularB);
  // The scores and the Jacobian of theta are central differences with the
  // fixed absolute step of the estimation's run log.
  constexpr double kStep = 0.001;
  Eigen::VectorXd x = b;
  Eigen::MatrixXd scores(residuals.rows(), K);
  Eigen::MatrixXd J(model.coefficientCount() + model.m, K);
  for (int k = 0; k < K; ++k) {
    const double v = x(k);
    x(k) = v + kStep;
    const Eigen::MatrixXd Bplus = StructuralB(model, x);
    x(k) = v - kStep;
    const Eigen::MatrixXd Bminus = StructuralB(model, x);
    x(k) = v;
    scores.col(k) =
        (ObservationLogLikelihoods(Bplus, residuals) - ObservationLogLikelihoods(Bminus, residuals)) * (0.5 / kStep);
    const std::optional<Eigen::VectorXd> plus = Theta(StructuralCoefficientsOf(model, Bplus));
    const std::optional<Eigen::VectorXd> minus = Theta(StructuralCoefficientsOf(model, Bminus));
    if (!plus || !minus) return fail(StructuralVarianceFailure::SingularB);
    J.col(k) = (*plus - *minus) * (0.5 / kStep);
  }
  const Eigen::MatrixXd S = scores.transpose() * scores / n;
  const MatrixInversionResult inverse = InvertMatrix(S);
  if (inverse.singular != 0) return fail(StructuralVarianceFailure::SingularScores);
  out.varianceOfB = inverse.inverse;
  out.V = J * out.varianceOfB * J.transpose();
  FinishVariance(model, n, out);
  return out;
}

StructuralVariance StructuralVarianceFromFactor(const StructuralModel& model, const MomentSystem& system,
                                                const Eigen::Ref<const Eigen::MatrixXd>& L,
                                                const Eigen::Ref<const Eigen::MatrixXd>& W, double n,
                                                const std::function<void(double)>& progress) {
  StructuralVariance out;
  const int m = model.m;
  const int nL = m * (m + 1) / 2;
  const auto fail = [&](StructuralVarianceFailure f) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = f;
    return out;
  };
  if (model.hasFixed()) {
    out.failure = StructuralVarianceFailure::FixedElements;
    return out;
  }
  if (W.size() == 0) {
    out.failure = StructuralVarianceFailure::NeedsFimlVariance;
    return out;
  }
  if (!StructuralModelProblem(model).empty() || L.rows() != m || L.cols() != m || W.rows() != nL || W.cols() != nL ||
      !(n > 0)) {
    return out;
  }
  const auto resolveFailure = [&](const ResolvedStructure& r) {
    return fail(r.singularFactor ? StructuralVarianceFailure::SingularFactor : StructuralVarianceFailure::NotSolved);
  };
  const ResolvedStructure at = ResolveStructure(model, system, L);
  if (at.status != NumericStatus::Success) return resolveFailure(at);
  out.coefficients = at.coefficients;
  const std::optional<Eigen::VectorXd> theta0 = Theta(at.coefficients);
  Eigen::MatrixXd D(theta0->size(), nL);
  Eigen::MatrixXd factor = L;
  const double typicalL = StepFloor(L);
  int e = 0;
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j <= i; ++j, ++e) {
      // A step at which the system is not solved on one side is made
      // smaller, by up to six powers of ten, before the derivative is
      // given up. L has the units of the series.
      double h = DerivativeStep(factor(i, j), typicalL, kDerivativeRelativeStep);
      std::optional<Eigen::VectorXd> plus, minus;
      for (int tries = 0; !minus; ++tries) {
        if (tries > 5) return fail(StructuralVarianceFailure::NotSolved);
        const double v = factor(i, j);
        factor(i, j) = v + h;
        const ResolvedStructure up = ResolveStructure(model, system, factor);
        factor(i, j) = v - h;
        const ResolvedStructure down = ResolveStructure(model, system, factor);
        factor(i, j) = v;
        if (up.singularFactor || down.singularFactor) return fail(StructuralVarianceFailure::SingularFactor);
        if (up.status == NumericStatus::Success && down.status == NumericStatus::Success) {
          plus = Theta(up.coefficients);
          minus = Theta(down.coefficients);
        } else {
          h /= 10;
        }
      }
      D.col(e) = (*plus - *minus) * (0.5 / h);
      if (progress) progress(100.0 * (e + 1) / nL);
    }
  }
  out.V = D * W * D.transpose();
  FinishVariance(model, n, out);
  return out;
}

namespace {

std::optional<Eigen::MatrixXd> InverseOf(const Eigen::MatrixXd& B) {
  MatrixInversionResult r = InvertMatrix(B);
  if (r.singular != 0) return std::nullopt;
  return std::move(r.inverse);
}

// Each observation's log-density under Var(u) = MM', without its constant;
// none when MM' cannot be inverted or its determinant is not above 0.
std::optional<Eigen::VectorXd> ObservationLogDensities(const Eigen::MatrixXd& M,
                                                       const Eigen::Ref<const Eigen::MatrixXd>& U) {
  const MatrixInversionResult S = InvertMatrix(M * M.transpose());
  if (S.singular != 0 || !(S.det > 0)) return std::nullopt;
  return ((-0.5 * (U * S.inverse).cwiseProduct(U).rowwise().sum()).array() - 0.5 * std::log(S.det)).matrix();
}

}  // namespace

BInverseVariance BInverseVarianceFromScores(const Eigen::Ref<const Eigen::MatrixXd>& Binv,
                                            const Eigen::Ref<const Eigen::MatrixXd>& residuals) {
  BInverseVariance out;
  const Eigen::Index m = Binv.rows();
  if (m == 0 || Binv.cols() != m || residuals.cols() != m || residuals.rows() == 0 || !Binv.allFinite() ||
      !residuals.allFinite()) {
    return out;
  }
  out.Binv = Binv;
  out.nonzero = (Binv.array() != 0.0).cast<int>();
  out.status = NumericStatus::NumericalIssue;
  const std::optional<Eigen::VectorXd> at = ObservationLogDensities(out.Binv, residuals);
  if (!at) return out;
  Eigen::MatrixXd scores(residuals.rows(), out.nonzero.count());
  Eigen::MatrixXd M = out.Binv;
  // B^-1 has the units of the series, and so must the steps in it.
  const double typical = StepFloor(out.Binv);
  Eigen::Index h = 0;
  for (Eigen::Index i = 0; i < m; ++i) {
    for (Eigen::Index j = 0; j < m; ++j) {
      if (out.nonzero(i, j) == 0) continue;
      const double v = M(i, j);
      const double step = DerivativeStep(v, typical, kDerivativeRelativeStep);
      M(i, j) = v + step;
      const std::optional<Eigen::VectorXd> plus = ObservationLogDensities(M, residuals);
      M(i, j) = v - step;
      const std::optional<Eigen::VectorXd> minus = ObservationLogDensities(M, residuals);
      M(i, j) = v;
      if (!plus || !minus) return out;
      scores.col(h++) = (*plus - *minus) * (0.5 / step);
    }
  }
  const auto n = static_cast<double>(residuals.rows());
  MatrixInversionResult V = InvertMatrix(scores.transpose() * scores / n);
  if (V.singular != 0 || !(V.det > 0)) return out;
  out.V = std::move(V.inverse);
  out.logLikelihood = at->sum() - n * (static_cast<double>(m) / 2) * std::log(2 * std::numbers::pi);
  out.status = NumericStatus::Success;
  return out;
}

BInverseVariance StructuralBInverseVariance(const StructuralModel& model, const Eigen::Ref<const Eigen::VectorXd>& b,
                                            const Eigen::Ref<const Eigen::MatrixXd>& varianceOfB) {
  BInverseVariance out;
  if (b.size() != model.unknownCount() || varianceOfB.rows() != b.size() || varianceOfB.cols() != b.size()) return out;
  out.status = NumericStatus::NumericalIssue;
  auto Binv = InverseOf(StructuralB(model, b));
  if (!Binv) return out;
  out.Binv = std::move(*Binv);
  out.nonzero = (out.Binv.array() != 0.0).cast<int>();
  Eigen::MatrixXd J(out.nonzero.count(), b.size());
  const double typical = StepFloor(b);
  for (Eigen::Index q = 0; q < b.size(); ++q) {
    const double step = DerivativeStep(b(q), typical, kDerivativeRelativeStep);
    Eigen::VectorXd up = b, down = b;
    up(q) += step;
    down(q) -= step;
    const auto plus = InverseOf(StructuralB(model, up));
    const auto minus = InverseOf(StructuralB(model, down));
    if (!plus || !minus) return out;
    Eigen::Index h = 0;
    for (Eigen::Index i = 0; i < out.nonzero.rows(); ++i)
      for (Eigen::Index j = 0; j < out.nonzero.cols(); ++j)
        if (out.nonzero(i, j) == 1) J(h++, q) = ((*plus)(i, j) - (*minus)(i, j)) * 0.5 / step;
  }
  out.V = J * varianceOfB * J.transpose();
  out.status = NumericStatus::Success;
  return out;
}

}  // namespace tav
