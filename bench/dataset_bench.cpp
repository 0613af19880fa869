// Reading the current data set is on every program's start-up road, so a
// large data set must come in at the speed of the disk cache.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "common/dataset_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDataSetObservations = 20000;
constexpr int kVariables = 50;

// One INPUT1.RAN for the whole run, removed at exit.
class LargeDataSet {
 public:
  // The random suffix gives each run its own folder, so the destructor's removal of the whole
  // folder does not hit a concurrent run's file.
  LargeDataSet() {
    folder_ = fs::temp_directory_path() / ("tavolin_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    path_ = folder_ / tav::kValuesFileName;
    tav::DataSetHeader header{.dataType = 0,
                              .firstYear = 1,
                              .firstPeriod = 0,
                              .periodsPerYear = 1,
                              .n = kDataSetObservations,
                              .k = kVariables,
                              .missingCode = -99999.99};
    // Eigen draws these from [-1, 1], so no value can equal the missing code -99999.99.
    const Eigen::MatrixXd values = Eigen::MatrixXd::Random(kDataSetObservations, kVariables);
    if (!tav::WriteDataMatrix(path_, header, values)) throw std::runtime_error("cannot write " + path_.string());
  }
  ~LargeDataSet() {
    // With an error code, a failed removal is ignored; a throw from a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path folder_;
  fs::path path_;
};

const fs::path& LargeDataSetPath() {
  // Built on the first call and kept until exit, so repeated calls of the benchmark reuse one
  // file.
  static const LargeDataSet dataSet;
  return dataSet.path();
}

void BM_ReadDataSet(benchmark::State& state) {
  // Fetched before the loop, which keeps writing the file out of the timing.
  const fs::path& path = LargeDataSetPath();
  for (auto _ : state) {
    const auto header = tav::ReadDataSetHeader(path);
    const auto x = tav::ReadDataMatrix(path);
    if (!header || !x) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(x->data());
  }
  // The 64-bit iteration count comes first, so 3,000 passes give 3,000,000,000 items without int
  // overflow.
  state.SetItemsProcessed(state.iterations() * kDataSetObservations * kVariables);
  // Each pass counts 3 + 20000 * 50 = 1,000,003 records.
  state.SetBytesProcessed(state.iterations() * (3 + kDataSetObservations * kVariables) *
                          static_cast<int64_t>(tav::kValueRecordBytes));
}
BENCHMARK(BM_ReadDataSet)->Unit(benchmark::kMillisecond);

}  // namespace
