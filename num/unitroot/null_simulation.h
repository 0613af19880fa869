#pragma once
// Simulated small-sample p-values of unit root tests: an AR(q) model for the
// differences of the actual series (with a drift for the tests against trend
// stationarity) is fitted by least squares, series are generated from it
// with normal or wild-bootstrap errors, and the share of replications whose
// statistic lies below the actual one is counted. Each replication draws
// from a stream of its own seed, so a run gives the same counts on one
// thread and on many; replications whose statistic fails are counted apart.
// z(t) is z[t - 1] throughout.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tav {

struct ArNullModel {
  int q = 0;
  bool drift = false;
  std::vector<double> b;             // b[j - 1] of dz(t - j), j = 1..q; then the drift when there is one
  double sigma = 0;                  // sqrt(SSR / (n - q - 1)), or over the residual degrees of freedom
  std::vector<double> absResiduals;  // |u(t)| at t - 1 for t = q+2..n; 0 below
};
// Nothing when n < q + 3 or the moment matrix is singular. sigma divides by
// the number of residuals, or by their degrees of freedom (the residuals less
// the coefficients) when `degreesOfFreedom`.
std::optional<ArNullModel> FitArNullModel(const std::vector<double>& z, int q, bool drift,
                                          bool degreesOfFreedom = false);

enum class SimulatedErrors {
  Normal,         // scale sigma at every t
  WildBootstrap,  // scale |u(t)| of the actual series at the same t
};

// The ADF t-value of the lagged level (num/unitroot/adf.h) for type 1 (no
// deterministic term), 2 (constant) or 3 (constant and trend); nothing when
// that regression fails.
std::optional<double> AdfTStatistic(const std::vector<double>& z, int type, int p);

// The statistics of a test on a series, computed together (several come
// from one regression): values holds one entry per statistic, nothing for
// one that cannot be computed.
using SeriesStatistics = std::function<void(const std::vector<double>& z, std::vector<std::optional<double>>& values)>;
// One statistic alone.
using SeriesStatistic = std::function<std::optional<double>(const std::vector<double>&)>;
SeriesStatistics OneStatistic(SeriesStatistic statistic);

struct PValueSimulation {
  std::vector<double> series;  // the actual series: its first q + 1 values start every path
  ArNullModel model;
  SimulatedErrors errors = SimulatedErrors::WildBootstrap;
  SeriesStatistics statistics;  // computed on every simulated series
  std::vector<double> actual;   // the actual value of each statistic
  bool countTies = false;       // count replications at the actual value as below it
  int replications = 0;
  uint32_t seed = 0;
  int workers = 1;
};

struct SimulatedCount {
  long below = 0;   // replications below (or at) the actual value
  long valid = 0;   // replications with a finite statistic
  long failed = 0;  // replications whose statistic could not be computed
  double PValue() const { return valid > 0 ? static_cast<double>(below) / static_cast<double>(valid) : 0; }
};

struct [[nodiscard]] PValueSimulationResult {
  std::vector<SimulatedCount> counts;  // one per statistic
  long done = 0;                       // replications run (fewer than asked when cancelled)
  bool cancelled = false;
};

// The counts of a batch while it runs, for a display that shows the
// p-values after every replication.
struct LiveCounts {
  explicit LiveCounts(size_t statistics) : below(statistics), valid(statistics), failed(statistics) {}
  std::vector<std::atomic<long>> below, valid, failed;
};

// Runs the replications on `workers` threads (at least 1). `cancel` is read
// between replications; `done`, when given, counts finished replications
// for a progress display, and `live` their counts.
PValueSimulationResult SimulatePValues(const PValueSimulation& run, const std::atomic<bool>* cancel = nullptr,
                                       std::atomic<long>* done = nullptr, LiveCounts* live = nullptr);

// Overwrites z(q+2..n) with a path of the model; z(1..q+1) stay. `normal`
// gives one standard normal number a call.
void SimulateArSeries(std::vector<double>& z, const ArNullModel& model, SimulatedErrors errors,
                      const std::function<double()>& normal);

}  // namespace tav
