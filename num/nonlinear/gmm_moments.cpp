#include "num/nonlinear/gmm_moments.h"

#include "num/linalg/matrix_inversion.h"
#include "num/nonlinear/nonlinear_inference.h"

namespace tav {

MomentVectorResult AverageMomentVector(const ModelProgram& program, const Eigen::MatrixXd& data,
                                       std::span<const double> b, const EvaluationOptions& options,
                                       ModelWorkspace& ws) {
  MomentVectorResult out;
  const auto m = static_cast<Eigen::Index>(program.momentCount);
  out.gbar = Eigen::VectorXd::Zero(m);
  std::vector<double> g(static_cast<size_t>(m));
  for (int t = 1; t <= data.rows(); ++t) {
    const ModelValueResult r = EvaluateModelRecords(program, data, t, b, true, g, options, ws);
    if (r.status != NumericStatus::Success) {
      out.status = r.status;
      out.failure = r.failure;
      out.observation = t;
      return out;
    }
    for (Eigen::Index i = 0; i < m; ++i) out.gbar(i) += g[static_cast<size_t>(i)];
  }
  if (data.rows() > 0) out.gbar /= static_cast<double>(data.rows());
  return out;
}

MomentOuterProductResult MomentOuterProduct(const ModelProgram& program, const Eigen::MatrixXd& data,
                                            std::span<const double> b, const EvaluationOptions& options,
                                            ModelWorkspace& ws) {
  MomentOuterProductResult out;
  const auto m = static_cast<Eigen::Index>(program.momentCount);
  out.A = Eigen::MatrixXd::Zero(m, m);
  std::vector<double> g(static_cast<size_t>(m));
  for (int t = 1; t <= data.rows(); ++t) {
    const ModelValueResult r = EvaluateModelRecords(program, data, t, b, true, g, options, ws);
    if (r.status != NumericStatus::Success) {
      out.status = r.status;
      out.failure = r.failure;
      out.observation = t;
      return out;
    }
    for (Eigen::Index i = 0; i < m; ++i)
      for (Eigen::Index j = i; j < m; ++j) out.A(i, j) += g[static_cast<size_t>(i)] * g[static_cast<size_t>(j)];
  }
  for (Eigen::Index i = 0; i < m; ++i)
    for (Eigen::Index j = i; j < m; ++j) {
      if (data.rows() > 0) out.A(i, j) /= static_cast<double>(data.rows());
      out.A(j, i) = out.A(i, j);
    }
  return out;
}

double MomentObjective(const Eigen::VectorXd& gbar, const Eigen::MatrixXd& W) {
  if (W.size() == 0) return gbar.squaredNorm();
  return gbar.dot(W * gbar);
}

WeightMatrixResult SecondStageWeightMatrix(const ModelProgram& program, const Eigen::MatrixXd& data,
                                           std::span<const double> b, const EvaluationOptions& options,
                                           ModelWorkspace& ws) {
  WeightMatrixResult out;
  MomentOuterProductResult a = MomentOuterProduct(program, data, b, options, ws);
  if (a.status != NumericStatus::Success) {
    out.status = a.status;
    out.failure = a.failure;
    out.singular = true;
    return out;
  }
  out.A = std::move(a.A);
  const MatrixInversionResult inv = InvertMatrix(out.A);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.singular = true;
    return out;
  }
  out.W = inv.inverse;
  return out;
}

GmmVarianceResult GmmVarianceMatrix(const ModelProgram& program, const Eigen::MatrixXd& data, std::span<const double> b,
                                    const Eigen::MatrixXd& W, const EvaluationOptions& options, ModelWorkspace& ws) {
  GmmVarianceResult out;
  const auto m = static_cast<Eigen::Index>(program.momentCount);
  const auto k = static_cast<Eigen::Index>(b.size());
  out.D = Eigen::MatrixXd::Zero(m, k);
  std::vector<double> shifted(b.begin(), b.end());
  for (Eigen::Index i = 0; i < k; ++i) {
    const double kept = b[static_cast<size_t>(i)];
    const double up = kept + DerivativeStep(kept), down = kept - DerivativeStep(kept);
    shifted[static_cast<size_t>(i)] = up;
    MomentVectorResult plus = AverageMomentVector(program, data, shifted, options, ws);
    shifted[static_cast<size_t>(i)] = down;
    MomentVectorResult minus = AverageMomentVector(program, data, shifted, options, ws);
    shifted[static_cast<size_t>(i)] = kept;
    for (const MomentVectorResult* r : {&plus, &minus})
      if (r->status != NumericStatus::Success) {
        out.status = r->status;
        out.failure = r->failure;
        out.evaluationFailed = true;
        return out;
      }
    out.D.col(i) = (plus.gbar - minus.gbar) / (up - down);
  }
  const Eigen::MatrixXd weight = W.size() == 0 ? Eigen::MatrixXd::Identity(m, m) : W;
  out.V = out.D.transpose() * weight * out.D;
  const MatrixInversionResult inv = InvertMatrix(out.V);
  if (inv.singular != 0) {
    out.status = NumericStatus::NumericalIssue;
    out.singular = true;
    return out;
  }
  out.V = inv.inverse;
  return out;
}

OveridentificationTest OveridentifyingRestrictionsTest(double n, double objective, int m, int k) {
  OveridentificationTest out;
  out.df = m - k;
  out.j = n * objective;
  if (out.df < 0) out.df = 0;
  return out;
}

MomentSeriesResult MomentSeries(const ModelProgram& program, const Eigen::MatrixXd& sample, const Eigen::MatrixXd& x,
                                const std::vector<ObservationFlag>& flags, std::span<const double> b,
                                double missingCode, const EvaluationOptions& options, ModelWorkspace& ws) {
  MomentSeriesResult out;
  const Eigen::Index n = x.rows();
  const int records = program.recordCount;
  const int moments = program.momentCount;
  if (x.cols() != program.initialVariables || static_cast<size_t>(n) != flags.size()) {
    out.status = NumericStatus::InvalidInput;
    out.failure.kind = EvaluationFailureKind::InvalidInput;
    return out;
  }
  out.values = Eigen::MatrixXd::Constant(n, records + moments, missingCode);
  if (const ModelValueResult sums = UpdateSampleSums(program, sample, b, options, ws);
      sums.status != NumericStatus::Success) {
    out.status = sums.status;
    out.failure = sums.failure;
    return out;
  }
  std::vector<double> row(static_cast<size_t>(x.cols()));
  std::vector<double> first(static_cast<size_t>(records)), products(static_cast<size_t>(moments));
  for (Eigen::Index t = 0; t < n; ++t) {
    if (flags[static_cast<size_t>(t)].a != 1) continue;
    for (Eigen::Index j = 0; j < x.cols(); ++j) row[static_cast<size_t>(j)] = x(t, j);
    for (const bool asMoments : {false, true}) {
      std::span<double> out_values = asMoments ? std::span<double>(products) : std::span<double>(first);
      const ModelValueResult r = EvaluateModelRecordsAtValues(program, row, b, asMoments, out_values, options, ws);
      if (r.status != NumericStatus::Success) {
        out.status = r.status;
        out.failure = r.failure;
        out.observation = static_cast<int>(t) + 1;
        return out;
      }
    }
    for (int j = 0; j < records; ++j) out.values(t, j) = first[static_cast<size_t>(j)];
    for (int j = 0; j < moments; ++j) out.values(t, records + j) = products[static_cast<size_t>(j)];
  }
  return out;
}

}  // namespace tav
