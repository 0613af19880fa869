/*
 * Builds two closures over one regression: one yields the errors that the variance recursion
 * consumes, the other the one-step responses. Each call borrows a workspace, evaluates the model
 * program row by row with the first k entries of theta, and passes the resulting errors through
 * the ARMA filter when theta has further entries and the model has ARMA lags. The regression and
 * the pool of workspaces are shared by all copies of a closure, and the pool's list is touched
 * only under its lock.
 */
#include "num/timeseries/garch_mean.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace tav {

namespace {

// The evaluator's workspaces of one residual function: the starts of an
// estimation call it from several threads at once, and a workspace is
// scratch for one evaluation at a time. One is lent to each call and kept
// for the next, so that a thread that calls again finds one made.
class Workspaces {
 public:
  explicit Workspaces(const ModelProgram& program) : program_(program) {}
  // The lock covers only the list. Construction happens outside it, so a thread that needs a new
  // workspace does not hold up the others. The pool grows to the largest number of calls that ran
  // at once and does not shrink.
  std::unique_ptr<ModelWorkspace> Take() {
    {
      const std::lock_guard g(lock_);
      if (!free_.empty()) {
        std::unique_ptr<ModelWorkspace> w = std::move(free_.back());
        free_.pop_back();
        return w;
      }
    }
    return std::make_unique<ModelWorkspace>(program_);
  }
  void Give(std::unique_ptr<ModelWorkspace> w) {
    const std::lock_guard g(lock_);
    free_.push_back(std::move(w));
  }

 private:
  const ModelProgram& program_;
  std::mutex lock_;
  std::vector<std::unique_ptr<ModelWorkspace>> free_;
};

// A workspace for the length of one call.
class Lent {
 public:
  explicit Lent(Workspaces& from) : from_(from), w_(from.Take()) {}
  // Returning the workspace in the destructor covers the early exits too, where the evaluation or
  // the filter fails.
  ~Lent() { from_.Give(std::move(w_)); }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;
  ModelWorkspace& operator*() { return *w_; }

 private:
  Workspaces& from_;
  std::unique_ptr<ModelWorkspace> w_;
};

}  // namespace

GarchResidualFunction RegressionGarchResiduals(GarchRegressionMean mean) {
  auto m = std::make_shared<GarchRegressionMean>(std::move(mean));
  // The pool keeps a reference to the program inside m, so the closure must hold both pointers:
  // dropping m would leave that reference dangling.
  auto workspaces = std::make_shared<Workspaces>(m->program);
  return [m, workspaces](std::span<const double> theta, std::vector<double>& e) {
    Lent workspace(*workspaces);
    const Eigen::Index n = m->data.rows(), nx = m->data.cols() - 1;
    if (static_cast<int>(theta.size()) < m->k) return false;
    const std::span<const double> b = theta.subspan(0, static_cast<size_t>(m->k));
    e.assign(static_cast<size_t>(n), 0.0);
    std::vector<double> x(static_cast<size_t>(nx));
    const EvaluationOptions options;
    for (Eigen::Index t = 0; t < n; ++t) {
      const double y = m->data(t, 0);
      bool missing = m->missingCode != 0.0 && y == m->missingCode;
      for (Eigen::Index j = 0; j < nx; ++j) {
        x[static_cast<size_t>(j)] = m->data(t, j + 1);
        missing = missing || (m->missingCode != 0.0 && x[static_cast<size_t>(j)] == m->missingCode);
      }
      // The zero from assign stays in place, so later rows keep their distance in time and the
      // filter's lags still point at the right observations.
      if (missing) continue;
      const ModelValueResult g = EvaluateModelAtValues(m->program, x, b, options, *workspace);
      if (g.status != NumericStatus::Success) return false;
      e[static_cast<size_t>(t)] = y - g.value;
    }
    const std::span<const double> a = theta.subspan(static_cast<size_t>(m->k));
    if (!a.empty() && m->arma.Count() > 0) return ArmaFilter(e, a, m->arma, m->season).ok();
    return true;
  };
}

GarchResidualFunction RegressionArmaResponses(GarchRegressionMean mean) {
  auto m = std::make_shared<GarchRegressionMean>(std::move(mean));
  auto workspaces = std::make_shared<Workspaces>(m->program);
  return [m, workspaces](std::span<const double> theta, std::vector<double>& r) {
    Lent workspace(*workspaces);
    const Eigen::Index n = m->data.rows(), nx = m->data.cols() - 1;
    if (static_cast<int>(theta.size()) < m->k) return false;
    const std::span<const double> b = theta.subspan(0, static_cast<size_t>(m->k));
    r.assign(static_cast<size_t>(n), 0.0);
    std::vector<double> u(static_cast<size_t>(n), 0.0), x(static_cast<size_t>(nx));
    const EvaluationOptions options;
    // Only y is tested here, since a response is wanted even where y is missing.
    const auto known = [&](Eigen::Index t) { return !(m->missingCode != 0.0 && m->data(t, 0) == m->missingCode); };
    for (Eigen::Index t = 0; t < n; ++t) {
      for (Eigen::Index j = 0; j < nx; ++j) x[static_cast<size_t>(j)] = m->data(t, j + 1);
      const ModelValueResult g = EvaluateModelAtValues(m->program, x, b, options, *workspace);
      if (g.status != NumericStatus::Success) return false;
      r[static_cast<size_t>(t)] = g.value;
      if (known(t)) u[static_cast<size_t>(t)] = m->data(t, 0) - g.value;
    }
    const std::span<const double> a = theta.subspan(static_cast<size_t>(m->k));
    if (!a.empty() && m->arma.Count() > 0 && !ArmaFilter(u, a, m->arma, m->season).ok()) return false;
    for (Eigen::Index t = 0; t < n; ++t) {
      const size_t i = static_cast<size_t>(t);
      // With y = 5, g = 4.2 and a filtered error of 0.5, the response is 4.5. Where y is missing,
      // u entered the filter as 0 and comes out as minus the predicted part, so subtracting it
      // adds the prediction to g.
      r[i] = known(t) ? m->data(t, 0) - u[i] : r[i] - u[i];
      if (!std::isfinite(r[i])) return false;
    }
    return true;
  };
}

}  // namespace tav
