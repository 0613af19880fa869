#pragma once
// Breitung's nonparametric rank test of k series (2 to 8): the generalized
// eigenvalues of the moment matrix of the demeaned (no drift) or detrended
// (drift) series with respect to that of their partial sums, the statistics
// n^2 (c(1) + ... + c(k - r)) for r = 0..k-1, the estimates of r at 10 and
// 5 %, and p-values and actual sizes simulated under Gaussian random walks.
//
// Nothing here writes text; the printers are the program's. A sample
// shorter than the series are many, a constant series or a singular
// partial-sum matrix is refused with an issue; no NaN is passed on.
#include <Eigen/Core>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

enum class BreitungFailure {
  None,
  BadInput,                     // k outside 1..8 or a non-finite value
  FewerObservationsThanSeries,  // n <= k: the partial-sum matrix cannot be positive definite
  ConstantSeries,               // `series` is constant (demeaned) or exactly linear (detrended)
  SingularPartialSums,          // the partial-sum matrix is not positive definite (collinear series)
  NoConvergence,                // a Jacobi run needed more than its sweeps
};
struct BreitungIssue {
  BreitungFailure failure = BreitungFailure::None;
  int series = -1;  // from 0, where one series is the cause
};
// A sentence for the user, series named from `names` (numbered from 1 when
// the list is short).
std::string BreitungIssueMessage(const BreitungIssue& issue, const std::vector<std::string>& names);

struct [[nodiscard]] BreitungEigenResult {
  Eigen::VectorXd c;  // ascending
  BreitungIssue issue;
};
// y: n x k, a column per series. The columns are demeaned, or detrended
// when `drift`, before L = (1/n) sum z z' and P = (1/n) sum Z Z' are formed.
BreitungEigenResult BreitungEigenvalues(const Eigen::MatrixXd& y, bool drift);

struct BreitungRankLine {
  int r = 0;
  double statistic = 0;  // n^2 times the sum of the k - r smallest eigenvalues
  double critical10 = 0;
  double critical5 = 0;
};
struct [[nodiscard]] BreitungCase {
  bool drift = false;
  int n = 0;
  int k = 0;
  Eigen::VectorXd eigenvalues;          // ascending
  std::vector<BreitungRankLine> lines;  // r = 0..k-1
  int r10 = 0;                          // first r whose statistic <= the 10 % value; k when none
  int r5 = 0;
  BreitungIssue issue;  // when set, nothing above is to be shown
};
BreitungCase BreitungRankTest(const Eigen::MatrixXd& y, bool drift);

struct BreitungSimulation {
  int n = 0;                                    // observations of every simulated walk
  int k = 0;                                    // series of the test: r runs over 0..k-1, q = k - r
  std::vector<bool> cases;                      // in order: false = no drift, true = drift
  std::array<std::vector<double>, 2> observed;  // the actual statistic of r, [0] no drift, [1] drift
  int replications = 10000;
  uint32_t seed = 0;
  int workers = 1;
};
struct BreitungSimulatedCell {
  bool drift = false;
  int r = 0;
  long aboveObserved = 0;  // simulated statistics strictly above the actual one
  long above10 = 0;        // strictly above the 10 % critical value
  long above5 = 0;
  long valid = 0;   // replications with a statistic
  long failed = 0;  // replications whose partial-sum matrix was refused
  double PValue() const { return Share(aboveObserved); }
  double Size10() const { return Share(above10); }
  double Size5() const { return Share(above5); }
  double Share(long count) const { return valid > 0 ? static_cast<double>(count) / static_cast<double>(valid) : 0; }
};
struct [[nodiscard]] BreitungSimulationResult {
  std::vector<BreitungSimulatedCell> cells;  // the cases in order, r ascending within each
  long done = 0;                             // replications run over all cells
  bool cancelled = false;                    // the stop flag ended the run early; counts are partial
};
// The statistic of each cell is that of q = k - r independent walks of n
// steps from standard normal numbers (all q eigenvalues). Replication i of
// the cell (drift, r) draws from a stream of its own seed, so the counts do
// not depend on `workers`, nor on which other cases run. `stop` is read
// between replications; `done` counts finished replications; `progress`,
// when given, is called with (done, total) from the worker threads after
// every block of replications.
BreitungSimulationResult SimulateBreitungPValues(const BreitungSimulation& run, const std::atomic<bool>* stop = nullptr,
                                                 std::atomic<long>* done = nullptr,
                                                 const std::function<void(long, long)>& progress = {});

}  // namespace tav
