// Runs the default road of VOLFIT's estimation form on one series many
// times, one session a seed: the start values of the constant-mean model,
// Start (the lag parameters one at a time, then all together) with the
// default stopping rules, as a user who clicks Start and then Done gets it.
// Sessions differ only in the seed of the start simplices, which the form
// draws afresh when it loads; here the seeds are the sequence seeds of a
// fixed base, so that a count can be repeated. Prints one line a session
// (seed, log-likelihood, ending, parameters, seconds) and then how many
// sessions reached the maximum (within 0.01 of the best log-likelihood seen),
// how many ended below it and how each of those was reported.
//   volfit_sessions CSV_FILE [SESSIONS] [BASE_SEED]
//   volfit_sessions --data-set DATA_FOLDER CSV_FILE
// CSV_FILE: one header line, then one value a line
// (tests/reference/garch/garch_dem2gbp_input.csv, the DM/GBP returns). The
// second form writes the series as the suite's data set INPUT1.RAN and
// INPUT2.RAN (daily data) for the whole-program sessions of
// bench/volfit_sessions.sh.
//
// On the DM/GBP returns, 2000 sessions from the default base seed: when the
// estimate took the runs' end as it was, 1961 reached -1104.2747 and 39 ended
// with a variance parameter on its bound 0 (23 gamma(1) at -1206.59, 15
// beta(1) at -1302.64, 1 d at -1149.45), every one of them reported
// converged; 0.025 s a session on average, 0.076 s the slowest. With the
// restart from the bound all 2000 reach -1104.2747 (those 39 in 0.03-0.07 s),
// 0.025 s a session on average, 0.075 s the slowest. The series times 0.01
// and times 100 give the same picture (981 of 1000, then 1000 of 1000).
//
// The same returns with a crash day (observation 1001 at -20,
// tests/reference/garch/garch_crash_day_input.csv), 60 sessions of one start
// each: 29 reached -1914.3883, 25 ended on the bound gamma(1) = 0 at
// -1950.27 and 6 at the explosive -1962.43 reported converged. With the
// form's seven starts checking each other, 300 sessions from the default
// base all reach -1914.3883, 4 of them said to be unconfirmed (one start
// alone reached it); 0.21 s a session on average, 0.29 s the slowest. With
// the starts side by side (15 processors, under a load of 15 to 20 from
// other work) the same 300 of 300 and 4 unconfirmed, 0.107 s on average,
// 0.244 s the slowest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>

#include "common/dataset_files.h"
#include "common/session.h"
#include "timeseries/garch/garch_road.h"

namespace fs = std::filesystem;

namespace {

std::vector<double> ReadSeries(const char* file) {
  std::ifstream csv(file);
  csv.ignore(std::numeric_limits<std::streamsize>::max(), '\n');  // the heading
  std::vector<double> y;
  for (double v = 0; csv >> v;) y.push_back(v);
  return y;
}

int WriteDataSet(const fs::path& folder, const std::vector<double>& y) {
  Eigen::MatrixXd x = Eigen::Map<const Eigen::VectorXd>(y.data(), static_cast<Eigen::Index>(y.size()));
  // Daily data ("other", 260 a year) from the first period of 1984.
  const tav::DataSetHeader h{.dataType = 4,
                             .firstYear = 1984,
                             .firstPeriod = 1,
                             .periodsPerYear = 260,
                             .n = static_cast<int16_t>(x.rows()),
                             .k = 1,
                             .missingCode = tav::kDefaultMissingValueCode};
  const bool ok = tav::WriteDataMatrix(folder / "INPUT1.RAN", h, x) &&
                  tav::WriteVariableNames(folder / "INPUT2.RAN", {"r"}, "Daily returns");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--data-set") return WriteDataSet(argv[2], ReadSeries(argv[3]));
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CSV_FILE [SESSIONS] [BASE_SEED]\n       %s --data-set DATA_FOLDER CSV_FILE\n",
                 argv[0], argv[0]);
    return 2;
  }
  const int sessions = argc > 2 ? std::stoi(argv[2]) : 100;
  const uint32_t base = argc > 3 ? static_cast<uint32_t>(std::stoul(argv[3])) : 20261228u;
  tav::GarchSeriesChoice c;
  c.name = "r";
  c.y = ReadSeries(argv[1]);
  for (size_t t = 1; t <= c.y.size(); ++t) c.labels.push_back(std::to_string(t));
  c.first = 1;
  c.last = static_cast<int>(c.y.size());
  const fs::path data = fs::temp_directory_path() / ("volfit_sessions_" + std::to_string(base));
  fs::create_directories(data);
  if (tav::WriteConstantMeanModel(data, c) != tav::GarchStartOutcome::Written) return 1;
  const auto sample = tav::LoadConstantMeanSample(data, c.missingCode);
  fs::remove_all(data);
  if (!sample) return 1;
  tav::GarchLags lags;
  lags.groups[tav::GarchLags::Garch] = {1};
  lags.groups[tav::GarchLags::Arch] = {1};
  const tav::GarchModel model = tav::ConstantMeanGarchModel(*sample, lags);
  const std::vector<double> start = tav::ConstantMeanStartValues(*sample, lags);

  struct Session {
    uint32_t seed;
    tav::GarchRun run;
    double seconds;
  };
  std::vector<Session> all;
  for (int i = 0; i < sessions; ++i) {
    tav::GarchRunOptions o;
    o.seed = tav::SimplexSeedOf(base, i + 1);
    const auto t0 = std::chrono::steady_clock::now();
    tav::GarchRun run = tav::EstimateGarch(model, start, o);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%10u %.6f %-12s", o.seed, run.logLikelihood, tav::ToString(run.ending));
    for (double b : run.b) std::printf(" %.6g", b);
    std::printf(" %.3fs runs %d, %d of %d starts%s\n", s, run.runs, run.search.reached, run.search.starts,
                run.search.confirmed() ? "" : " (not confirmed)");
    std::fflush(stdout);
    all.push_back({o.seed, std::move(run), s});
  }
  double best = -1e300, seconds = 0.0, slowest = 0.0;
  for (const Session& s : all) {
    best = std::max(best, s.run.logLikelihood);
    seconds += s.seconds;
    slowest = std::max(slowest, s.seconds);
  }
  int reached = 0, unconfirmed = 0;
  std::map<std::string, int> below;
  for (const Session& s : all) {
    unconfirmed += s.run.search.confirmed() ? 0 : 1;
    if (s.run.logLikelihood > best - 0.01)
      ++reached;
    else
      ++below[tav::ToString(s.run.ending) + std::string(s.run.search.confirmed() ? "" : ", not confirmed")];
  }
  std::printf("best log-likelihood %.6f; %d of %d sessions reached it; mean %.3f s, slowest %.3f s a session\n", best,
              reached, sessions, seconds / sessions, slowest);
  for (const auto& [ending, count] : below) std::printf("  below it, reported %s: %d\n", ending.c_str(), count);
  std::printf("  not confirmed by a second start: %d\n", unconfirmed);
  return 0;
}
