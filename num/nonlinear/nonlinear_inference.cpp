#include "num/nonlinear/nonlinear_inference.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "num/core/block_pool.h"
#include "num/core/processor_features.h"
#include "num/linalg/matrix_inversion.h"
#include "num/optim/difference_quotients.h"

namespace tav {
namespace {

std::span<const double> RowOf(const Eigen::MatrixXd& x, Eigen::Index t, std::vector<double>& buffer) {
  buffer.resize(static_cast<size_t>(x.cols()));
  for (Eigen::Index j = 0; j < x.cols(); ++j) buffer[static_cast<size_t>(j)] = x(t, j);
  return buffer;
}

// Groups of rows a thread takes at a time in the derivatives: enough to
// outweigh handing out the block, few enough to share the rows out evenly.
constexpr int kGroupsPerBlock = 8;

bool Fits(const ModelProgram& program, const Eigen::MatrixXd& x, const std::vector<ObservationFlag>& flags) {
  return x.cols() == program.initialVariables && static_cast<size_t>(x.rows()) == flags.size();
}

}  // namespace

double DerivativeStep(double b) { return DerivativeStep(b, 1e-8, kDerivativeRelativeStep); }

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
  Eigen::VectorXd plus(n);
  // Every value is a row's own, made from groups of kColumnRows rows counted
  // from the first, so the blocks of groups may run on any number of
  // threads: each row's value is the same, and a failure is reported at the
  // first failing row, as one thread would find it.
  const int groups = static_cast<int>((n + ModelWorkspace::kColumnRows - 1) / ModelWorkspace::kColumnRows);
  const int blocks = (groups + kGroupsPerBlock - 1) / kGroupsPerBlock;
  std::unique_ptr<BlockPool> pool;
  if (blocks > 1) pool = std::make_unique<BlockPool>(std::min(BlockPool::DefaultWorkers(), blocks));
  std::vector<ModelWorkspace> helpers(pool ? static_cast<size_t>(pool->Workers() - 1) : 0, ws);
  struct Scratch {
    std::vector<double> row;
    std::vector<double> group = std::vector<double>(ModelWorkspace::kColumnRows);
  };
  std::vector<Scratch> scratch(pool ? static_cast<size_t>(pool->Workers()) : 1);
  struct BlockFailure {
    Eigen::Index observation = -1;  // from 0; -1 when none
    ModelValueResult result;
  };
  std::vector<BlockFailure> failures(static_cast<size_t>(blocks));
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
      for (ModelWorkspace& helper : helpers) helper = ws;
      auto take = [&](Eigen::Index t, double value) {
        if (side == 1)
          plus(t) = value;
        else
          out.values(t, i) = (plus(t) - value) / (up - down);
      };
      // Groups of observations with valid X values at once; a group with
      // another observation, or where the model fails, one at a time.
      const auto work = [&](int block, int worker) {
        ModelWorkspace& own = worker == 0 ? ws : helpers[static_cast<size_t>(worker - 1)];
        Scratch& mine = scratch[static_cast<size_t>(worker)];
        BlockFailure& failed = failures[static_cast<size_t>(block)];
        failed.observation = -1;
        const Eigen::Index from = static_cast<Eigen::Index>(block) * kGroupsPerBlock * ModelWorkspace::kColumnRows;
        const Eigen::Index to = std::min<Eigen::Index>(n, from + kGroupsPerBlock * ModelWorkspace::kColumnRows);
        for (Eigen::Index first = from; first < to; first += ModelWorkspace::kColumnRows) {
          const Eigen::Index last = std::min<Eigen::Index>(n, first + ModelWorkspace::kColumnRows) - 1;
          const int m = static_cast<int>(last - first + 1);
          bool allValid = true;
          for (Eigen::Index t = first; t <= last; ++t) allValid = allValid && flags[static_cast<size_t>(t)].a == 1;
          if (allValid && EvaluateModelAtRows(program, x, static_cast<int>(first) + 1, m, shifted, own,
                                              std::span<double>(mine.group))) {
            for (Eigen::Index t = first; t <= last; ++t) take(t, mine.group[static_cast<size_t>(t - first)]);
            continue;
          }
          for (Eigen::Index t = first; t <= last; ++t) {
            if (flags[static_cast<size_t>(t)].a != 1) continue;
            const ModelValueResult r = EvaluateModelAtValues(program, RowOf(x, t, mine.row), shifted, options, own);
            if (r.status != NumericStatus::Success) {
              failed.observation = t;
              failed.result = r;
              return;
            }
            take(t, r.value);
          }
        }
      };
      if (pool)
        pool->Run(blocks, work);
      else
        for (int block = 0; block < blocks; ++block) work(block, 0);
      for (const BlockFailure& failed : failures) {
        if (failed.observation < 0) continue;
        // The failing row again in the caller's workspace, which then holds
        // the values of that run whichever thread found it.
        (void)EvaluateModelAtValues(program, RowOf(x, failed.observation, scratch.front().row), shifted, options, ws);
        out.status = failed.result.status;
        out.failure = failed.result.failure;
        out.observation = static_cast<int>(failed.observation) + 1;
        return out;
      }
    }
    shifted[static_cast<size_t>(i)] = b[static_cast<size_t>(i)];
  }
  return out;
}

namespace {

// sums(i, j) += (r(s, i) r(s, j)) w(s) over the observations s in order,
// for the k rows i of sums and its `width` columns j (rows of r and sums
// `width` apart, a multiple of four).
void SumOuterProductsPlain(const double* r, const double* w, Eigen::Index n, Eigen::Index k, Eigen::Index width,
                           double* sums) {
  for (Eigen::Index s = 0; s < n; ++s, r += width)
    for (Eigen::Index i = 0; i < k; ++i) {
      double* row = sums + i * width;
      for (Eigen::Index j = 0; j < width; ++j) row[j] += r[i] * r[j] * w[s];
    }
}

#if defined(__x86_64__) && !defined(__AVX__)

// The same, four columns an instruction, each product and sum rounded as
// above (no fused operations).
[[gnu::target("avx")]] void SumOuterProductsAvx(const double* r, const double* w, Eigen::Index n, Eigen::Index k,
                                                Eigen::Index width, double* sums) {
  for (Eigen::Index s = 0; s < n; ++s, r += width) {
    const __m256d weight = _mm256_set1_pd(w[s]);
    for (Eigen::Index i = 0; i < k; ++i) {
      const __m256d a = _mm256_set1_pd(r[i]);
      double* row = sums + i * width;
      for (Eigen::Index j = 0; j < width; j += 4)
        _mm256_storeu_pd(row + j, _mm256_add_pd(_mm256_loadu_pd(row + j),
                                                _mm256_mul_pd(_mm256_mul_pd(a, _mm256_loadu_pd(r + j)), weight)));
    }
  }
}
#endif

void SumOuterProducts(const double* r, const double* w, Eigen::Index n, Eigen::Index k, Eigen::Index width,
                      double* sums) {
#if defined(__x86_64__) && !defined(__AVX__)
  if (kHasAvx) return SumOuterProductsAvx(r, w, n, k, width, sums);
#endif
  SumOuterProductsPlain(r, w, n, k, width, sums);
}

}  // namespace

Eigen::MatrixXd AverageOuterProduct(const Eigen::MatrixXd& d, const std::vector<ObservationFlag>& flags) {
  return AverageScaledOuterProduct(d, Eigen::VectorXd::Ones(d.rows()), flags);
}

Eigen::MatrixXd AverageScaledOuterProduct(const Eigen::MatrixXd& d, const Eigen::VectorXd& u,
                                          const std::vector<ObservationFlag>& flags) {
  const Eigen::Index k = d.cols();
  std::vector<Eigen::Index> rows;
  std::vector<double> weights;
  for (Eigen::Index t = 0; t < d.rows() && static_cast<size_t>(t) < flags.size(); ++t) {
    if (flags[static_cast<size_t>(t)].c != 1) continue;
    rows.push_back(t);
    weights.push_back(u(t) * u(t));
  }
  // Each element summed over the observations in their order. The rows
  // taken are copied side by side first, each padded with zeros to a whole
  // number of fours, so that the products of one observation with d(t,i)
  // lie next to each other and the sums of a row of the matrix, each in its
  // own order, go four at a time; d(t,i) d(t,j) is d(t,j) d(t,i) to the last
  // bit, so the whole square is the upper triangle twice.
  const auto n = static_cast<Eigen::Index>(rows.size());
  const Eigen::Index width = (k + 3) / 4 * 4;
  std::vector<double> taken(static_cast<size_t>(n * width), 0.0), sums(static_cast<size_t>(k * width), 0.0);
  for (Eigen::Index s = 0; s < n; ++s)
    for (Eigen::Index j = 0; j < k; ++j) taken[static_cast<size_t>(s * width + j)] = d(rows[static_cast<size_t>(s)], j);
  SumOuterProducts(taken.data(), weights.data(), n, k, width, sums.data());
  Eigen::MatrixXd M(k, k);
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = i; j < k; ++j) {
      M(i, j) = sums[static_cast<size_t>(i * width + j)];
      M(j, i) = M(i, j);
    }
  if (!rows.empty()) M /= static_cast<double>(rows.size());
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
