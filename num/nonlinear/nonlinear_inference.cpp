#include "num/nonlinear/nonlinear_inference.h"

#include <algorithm>
#include <cmath>

#include "num/linalg/matrix_inversion.h"

namespace tav {
namespace {

std::span<const double> RowOf(const Eigen::MatrixXd& x, Eigen::Index t, std::vector<double>& buffer) {
  buffer.resize(static_cast<size_t>(x.cols()));
  for (Eigen::Index j = 0; j < x.cols(); ++j) buffer[static_cast<size_t>(j)] = x(t, j);
  return buffer;
}

bool Fits(const ModelProgram& program, const Eigen::MatrixXd& x, const std::vector<ObservationFlag>& flags) {
  return x.cols() == program.initialVariables && static_cast<size_t>(x.rows()) == flags.size();
}

}  // namespace

double DerivativeStep(double b) { return kDerivativeRelativeStep * std::max(std::fabs(b), 1e-8); }

DerivativeSeries ModelValueDerivatives(const ModelProgram& program, const Eigen::MatrixXd& sample,
                                       const Eigen::MatrixXd& x, const std::vector<ObservationFlag>& flags,
                                       std::span<const double> b, double missingCode, const EvaluationOptions& options,
                                       ModelWorkspace& ws) {
  DerivativeSeries out;
  const Eigen::Index n = x.rows();
  const auto k = static_cast<Eigen::Index>(b.size());
  if (!Fits(program, x, flags)) {
    out.status = NumericStatus::InvalidInput;
    out.failure.kind = EvaluationFailureKind::InvalidInput;
    return out;
  }
  out.values = Eigen::MatrixXd::Constant(n, k, missingCode);
  std::vector<double> shifted(b.begin(), b.end());
  std::vector<double> row;
  std::vector<double> group(ModelWorkspace::kColumnRows);
  Eigen::VectorXd plus(n);
  // One parameter and one direction at a time, so that the sums of the
  // sample steps are made once for each shifted vector.
  for (Eigen::Index i = 0; i < k; ++i) {
    // The step as the shifted values hold it, so that the difference is
    // divided by the distance actually taken.
    const double bi = b[static_cast<size_t>(i)];
    const double h = DerivativeStep(bi);
    const double up = bi + h, down = bi - h;
    for (const int side : {1, -1}) {
      shifted[static_cast<size_t>(i)] = side == 1 ? up : down;
      const ModelValueResult sums = UpdateSampleSums(program, sample, shifted, options, ws);
      if (sums.status != NumericStatus::Success) {
        out.status = sums.status;
        out.failure = sums.failure;
        out.observation = 0;
        for (Eigen::Index t = 0; t < n && out.observation == 0; ++t)
          if (flags[static_cast<size_t>(t)].a == 1) out.observation = static_cast<int>(t) + 1;
        return out;
      }
      auto take = [&](Eigen::Index t, double value) {
        if (side == 1)
          plus(t) = value;
        else
          out.values(t, i) = (plus(t) - value) / (up - down);
      };
      // Groups of observations with valid X values at once; a group with
      // another observation, or where the model fails, one at a time.
      for (Eigen::Index first = 0; first < n; first += ModelWorkspace::kColumnRows) {
        const Eigen::Index last = std::min<Eigen::Index>(n, first + ModelWorkspace::kColumnRows) - 1;
        const int m = static_cast<int>(last - first + 1);
        bool allValid = true;
        for (Eigen::Index t = first; t <= last; ++t) allValid = allValid && flags[static_cast<size_t>(t)].a == 1;
        if (allValid &&
            EvaluateModelAtRows(program, x, static_cast<int>(first) + 1, m, shifted, ws, std::span<double>(group))) {
          for (Eigen::Index t = first; t <= last; ++t) take(t, group[static_cast<size_t>(t - first)]);
          continue;
        }
        for (Eigen::Index t = first; t <= last; ++t) {
          if (flags[static_cast<size_t>(t)].a != 1) continue;
          const ModelValueResult r = EvaluateModelAtValues(program, RowOf(x, t, row), shifted, options, ws);
          if (r.status != NumericStatus::Success) {
            out.status = r.status;
            out.failure = r.failure;
            out.observation = static_cast<int>(t) + 1;
            return out;
          }
          take(t, r.value);
        }
      }
    }
    shifted[static_cast<size_t>(i)] = b[static_cast<size_t>(i)];
  }
  return out;
}

Eigen::MatrixXd AverageOuterProduct(const Eigen::MatrixXd& d, const std::vector<ObservationFlag>& flags) {
  return AverageScaledOuterProduct(d, Eigen::VectorXd::Ones(d.rows()), flags);
}

Eigen::MatrixXd AverageScaledOuterProduct(const Eigen::MatrixXd& d, const Eigen::VectorXd& u,
                                          const std::vector<ObservationFlag>& flags) {
  const Eigen::Index k = d.cols();
  Eigen::MatrixXd M = Eigen::MatrixXd::Zero(k, k);
  int count = 0;
  for (Eigen::Index t = 0; t < d.rows() && static_cast<size_t>(t) < flags.size(); ++t) {
    if (flags[static_cast<size_t>(t)].c != 1) continue;
    ++count;
    const double w = u(t) * u(t);
    for (Eigen::Index i = 0; i < k; ++i)
      for (Eigen::Index j = 0; j < k; ++j) M(i, j) += d(t, i) * d(t, j) * w;
  }
  if (count > 0) M /= static_cast<double>(count);
  return M;
}

OuterProductInverse InvertOuterProduct(const Eigen::MatrixXd& M) {
  OuterProductInverse out;
  const MatrixInversionResult inv = InvertMatrix(M);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = VarianceFailure::Singular;
    return out;
  }
  out.inverse = inv.inverse;
  for (Eigen::Index i = 0; i < M.rows(); ++i)
    if (!(out.inverse(i, i) > 0.0)) out.position = static_cast<int>(i) + 1;
  if (out.position > 0) {
    out.status = NumericStatus::NumericalIssue;
    out.failure = VarianceFailure::NonPositiveDiagonal;
  }
  return out;
}

LeastSquaresVariances NonlinearLeastSquaresVariances(const Eigen::MatrixXd& Ainverse, const Eigen::MatrixXd& B,
                                                     double rss, double n, int k) {
  LeastSquaresVariances out;
  out.s2 = rss / (n - static_cast<double>(k));
  out.H = Ainverse * B * Ainverse.transpose();
  out.V = out.s2 * Ainverse;
  return out;
}

SampleSumOfSquares TotalSumOfSquares(const Eigen::VectorXd& y, const std::vector<ObservationFlag>& flags) {
  SampleSumOfSquares out;
  double sum = 0.0;
  for (Eigen::Index t = 0; t < y.size() && static_cast<size_t>(t) < flags.size(); ++t)
    if (flags[static_cast<size_t>(t)].c == 1) {
      ++out.n;
      sum += y(t);
    }
  if (out.n == 0) return out;
  const double mean = sum / out.n;
  for (Eigen::Index t = 0; t < y.size() && static_cast<size_t>(t) < flags.size(); ++t)
    if (flags[static_cast<size_t>(t)].c == 1) out.tss += (y(t) - mean) * (y(t) - mean);
  return out;
}

ResponseAndResidual NonlinearResponse(const ModelProgram& program, const Eigen::MatrixXd& sample,
                                      const Eigen::MatrixXd& x, const Eigen::VectorXd& y,
                                      const std::vector<ObservationFlag>& flags, std::span<const double> b,
                                      double missingCode, const EvaluationOptions& options, ModelWorkspace& ws) {
  ResponseAndResidual out;
  const Eigen::Index n = x.rows();
  if (!Fits(program, x, flags) || y.size() != n) {
    out.status = NumericStatus::InvalidInput;
    out.failure.kind = EvaluationFailureKind::InvalidInput;
    return out;
  }
  out.response = Eigen::VectorXd::Constant(n, missingCode);
  out.residual = Eigen::VectorXd::Constant(n, missingCode);
  const ModelValueResult sums = UpdateSampleSums(program, sample, b, options, ws);
  if (sums.status != NumericStatus::Success) {
    out.status = sums.status;
    out.failure = sums.failure;
    return out;
  }
  std::vector<double> row;
  for (Eigen::Index t = 0; t < n; ++t) {
    const ObservationFlag& f = flags[static_cast<size_t>(t)];
    double g = missingCode;
    if (f.a == 1) {
      const ModelValueResult r = EvaluateModelAtValues(program, RowOf(x, t, row), b, options, ws);
      if (r.status != NumericStatus::Success) {
        out.status = r.status;
        out.failure = r.failure;
        out.observation = static_cast<int>(t) + 1;
        return out;
      }
      g = r.value;
      out.response(t) = g;
    }
    if (f.b == 1) {
      const double u = y(t) - g;
      if (f.c == 1) out.rss += u * u;
      out.residual(t) = u;
    }
  }
  return out;
}

InformationCriteria LikelihoodInformationCriteria(double logLikelihood, double n, double k) {
  const double c = -2.0 * logLikelihood / n;
  return {2.0 * k / n + c, 2.0 * k * std::log(std::log(n)) / n + c, k * std::log(n) / n + c};
}

}  // namespace tav
