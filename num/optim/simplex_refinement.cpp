#include "num/optim/simplex_refinement.h"

#include <Eigen/Cholesky>
#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>

#include "num/optim/newton.h"

namespace tav {
namespace {

// The rise of the objective over a coordinate's difference step, as a share
// of its size: the second difference then carries some 8 digits above the
// rounding of the values (about 1e-16 of their size). The gradient takes
// the five-point central formula, whose error goes with the fourth power of
// the step: with the three-point one, the third derivative alone moved a
// selection model's correlation by 1e-7 at this step.
constexpr double kRise = 1e-8;
// A step whose rise lies within this factor of the aim is taken.
constexpr double kRiseBand = 8.0;
// A coordinate whose step is not found in this many tries is on a bound or
// in a flat direction: from the first try, a rejected side shrinks the step
// a hundredfold (down to what double precision resolves in four tries), a
// flat one grows it a hundredfold (to 1e20 times the first in ten).
constexpr int kStepTries = 12;
// The Newton driver's tolerance: it stops once a step is shorter than this
// share of the curvature's scale in every direction (the decrement below
// its square).
constexpr double kNewtonTolerance = 1e-9;
constexpr int kNewtonSteps = 10;

class Refiner {
 public:
  Refiner(const SimplexObjective& objective, std::span<const double> b, double f, const SimplexInputs& in)
      : objective_(objective),
        in_(in),
        b0_(b.begin(), b.end()),
        f0_(f),
        k_(in.varied > 0 && in.varied < b.size() ? in.varied : b.size()),
        size_(std::fabs(f - in.measure.origin) + in.measure.floor),
        x_(b0_) {}

  SimplexRefinement operator()() {
    SimplexRefinement out{b0_, f0_};
    if (k_ == 0 || !(f0_ < in_.rejectedValue) || !(size_ > 0) || !std::isfinite(size_) || !Steps() || !Curvature()) {
      out.evaluations = evaluations_;
      return out;
    }
    NewtonObjective newton;
    newton.criterion = NewtonCriterion::LogLikelihood;
    newton.value = [this](const Eigen::VectorXd& z) {
      NewtonValue v;
      const double fz = At(z);
      if (!(fz < in_.rejectedValue)) {
        v.status = NumericStatus::NumericalIssue;
        return v;
      }
      v.value = -(fz - f0_) / size_;
      return v;
    };
    newton.derivatives = [this](const Eigen::VectorXd& z) {
      NewtonDerivatives d;
      d.H = -H_;
      // The first step, from some 1e-6 of the curvature's scale away, needs
      // no last digits: the three-point gradient of the step search serves.
      if (z.isZero(0)) {
        d.g = -g0_;
        return d;
      }
      if (!Gradient(z, d.g)) {
        d.status = NumericStatus::NumericalIssue;
        return d;
      }
      d.g = -d.g;
      return d;
    };
    NewtonOptions options;
    options.tolerance = kNewtonTolerance;
    options.maxIterations = kNewtonSteps;
    const NewtonResult r = MaximizeByNewton(newton, Eigen::VectorXd::Zero(static_cast<Eigen::Index>(k_)), options);
    out.evaluations = evaluations_;
    if (r.iterations == 0 || !r.b.allFinite()) return out;
    const double f = At(r.b);
    out.evaluations = evaluations_;
    // A point above the simplex's, if only by rounding, is not taken: a
    // restart from a refined point must never end lower than it started.
    if (!(f < in_.rejectedValue) || f > f0_) return out;
    out.b.assign(x_.begin(), x_.end());
    out.f = f;
    out.moved = out.b != b0_;
    out.steps = r.iterations;
    return out;
  }

 private:
  double Value() {
    ++evaluations_;
    const double v = objective_(x_);
    return v < in_.rejectedValue ? v : in_.rejectedValue;  // NaN too
  }

  // The objective at b0 + D z; x_ holds that point afterwards.
  double At(const Eigen::VectorXd& z) {
    for (size_t i = 0; i < k_; ++i) x_[i] = b0_[i] + h_[i] * z(static_cast<Eigen::Index>(i));
    return Value();
  }

  double Shifted(size_t i, double hi, size_t j = 0, double hj = 0.0) {
    x_ = b0_;
    x_[i] += hi;
    if (hj != 0.0) x_[j] += hj;
    const double v = Value();
    x_ = b0_;
    return v;
  }

  // Each coordinate's difference step: where the objective rises by
  // kRise of its size on average over the two sides.
  bool Steps() {
    const double aim = kRise * size_;
    h_.assign(k_, 0.0);
    fp_.assign(k_, 0.0);
    fm_.assign(k_, 0.0);
    for (size_t i = 0; i < k_; ++i) {
      const double b = b0_[i];
      const bool bounded = i < in_.lower.size() && i < in_.upper.size() && std::isfinite(in_.lower[i]) &&
                           std::isfinite(in_.upper[i]) && in_.upper[i] > in_.lower[i];
      // Only the first try depends on a size; the search below finds the
      // step by the objective's rise alone.
      double h = 1e-4 * (b != 0.0 ? std::fabs(b) : bounded ? in_.upper[i] - in_.lower[i] : 1.0);
      const double smallest = 4096.0 * std::numeric_limits<double>::epsilon() * std::fabs(b);
      bool found = false;
      for (int t = 0; t < kStepTries && !found; ++t) {
        if (!(h > smallest) || !std::isfinite(h) || b + h == b) return false;
        const double fp = Shifted(i, h), fm = Shifted(i, -h);
        if (!(fp < in_.rejectedValue) || !(fm < in_.rejectedValue)) {
          h /= 100;
          continue;
        }
        const double rise = (fp + fm) / 2 - f0_;
        if (rise > aim / kRiseBand && rise < aim * kRiseBand) {
          h_[i] = h;
          fp_[i] = fp;
          fm_[i] = fm;
          found = true;
        } else {
          // A rise not above 0 is rounding at a short step, or a direction
          // that falls: a longer step tells the two apart.
          h *= rise > 0 ? std::clamp(std::sqrt(aim / rise), 1e-2, 1e2) : 1e2;
        }
      }
      if (!found) return false;
    }
    return true;
  }

  // The Hessian (and the three-point gradient) at b0 in units of the steps
  // and of the objective's size; false unless the Hessian is positive
  // definite.
  bool Curvature() {
    const auto K = static_cast<Eigen::Index>(k_);
    H_.resize(K, K);
    g0_.resize(K);
    for (size_t i = 0; i < k_; ++i) {
      const auto I = static_cast<Eigen::Index>(i);
      g0_(I) = (fp_[i] - fm_[i]) / 2 / size_;
      H_(I, I) = (fp_[i] + fm_[i] - 2 * f0_) / size_;
      for (size_t j = 0; j < i; ++j) {
        const auto J = static_cast<Eigen::Index>(j);
        const double pp = Shifted(i, h_[i], j, h_[j]), pm = Shifted(i, h_[i], j, -h_[j]);
        const double mp = Shifted(i, -h_[i], j, h_[j]), mm = Shifted(i, -h_[i], j, -h_[j]);
        for (const double v : {pp, pm, mp, mm})
          if (!(v < in_.rejectedValue)) return false;
        H_(I, J) = H_(J, I) = (pp - pm - mp + mm) / 4 / size_;
      }
    }
    return H_.allFinite() && g0_.allFinite() && Eigen::LLT<Eigen::MatrixXd>(H_).info() == Eigen::Success;
  }

  // The five-point central gradient at b0 + D z with the steps of b0.
  bool Gradient(const Eigen::VectorXd& z, Eigen::VectorXd& g) {
    g.resize(static_cast<Eigen::Index>(k_));
    for (size_t i = 0; i < k_; ++i) {
      const auto I = static_cast<Eigen::Index>(i);
      double f[4];
      const double at[4] = {-2, -1, 1, 2};
      Eigen::VectorXd zi = z;
      for (int s = 0; s < 4; ++s) {
        zi(I) = z(I) + at[s];
        f[s] = At(zi);
        if (!(f[s] < in_.rejectedValue)) return false;
      }
      g(I) = (f[0] - f[3] + 8 * (f[2] - f[1])) / 12 / size_;
    }
    return g.allFinite();
  }

  const SimplexObjective& objective_;
  const SimplexInputs& in_;
  const std::vector<double> b0_;
  const double f0_;
  const size_t k_;
  const double size_;  // the objective's size, as the spread rule measures it
  std::vector<double> x_;
  std::vector<double> h_, fp_, fm_;
  Eigen::VectorXd g0_;
  Eigen::MatrixXd H_;
  long evaluations_ = 0;
};

}  // namespace

SimplexRefinement RefineSimplexMinimum(const SimplexObjective& objective, std::span<const double> b, double f,
                                       const SimplexInputs& inputs) {
  return Refiner(objective, b, f, inputs)();
}

}  // namespace tav
