// Importing a CSV file of the largest size a data set holds: 32767
// observations of 30 variables, checked, read and written as the staged pair.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "data/csv_conversion.h"

namespace {
namespace fs = std::filesystem;

// Writes big.csv only when it is absent, so later benchmarks and runs reuse it; after a change to
// the generator the old file must be deleted for the change to show.
std::string MakeFolder() {
  const fs::path folder = fs::temp_directory_path() / "tavolin-csv-bench";
  fs::create_directories(folder);
  const fs::path csv = folder / "big.csv";
  if (!fs::exists(csv)) {
    std::ofstream out(csv, std::ios::binary);
    for (int j = 1; j <= 30; ++j) out << (j > 1 ? "," : "") << "\"V" << j << "\"";
    out << "\r\n";
    for (int t = 1; t <= 32767; ++t) {
      // The exponent is appended as text, so each number exercises exponent parsing: t = 1, j = 1
      // gives 1.25E-1, which is 0.125. The part before it has at most six digits (8221.75), which
      // the stream's default precision writes in full.
      for (int j = 1; j <= 30; ++j) out << (j > 1 ? "," : "") << t * 0.25 + j << "E-1";
      out << "\r\n";
    }
  }
  return folder.string();
}

// Times the whole conversion, reading and writing together; the input is made before the loop and
// stays out of the timing.
void BM_CsvImport32767x30(benchmark::State& state) {
  const std::string folder = MakeFolder();
  tav::CsvImport import;
  import.csvPath = folder + "/big.csv";
  import.separator = ',';
  import.header.periodsPerYear = 1;
  import.header.firstYear = 1;
  import.missingCode = -99999.99;
  for (auto _ : state) {
    const tav::CsvConversion c = tav::ConvertCsvFile(import, folder);
    if (c.outcome != tav::CsvConversion::Outcome::Written) state.SkipWithError(c.text.c_str());
  }
}
BENCHMARK(BM_CsvImport32767x30)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Reads the same file as BM_CsvImport32767x30 but converts and writes nothing, so the gap between
// the two timings is the cost of the rest of the import.
void BM_CsvCheckAndRead32767x30(benchmark::State& state) {
  const std::string folder = MakeFolder();
  for (auto _ : state) {
    tav::CsvData data;
    const tav::CsvCheck check = tav::ReadCsvFile(folder + "/big.csv", ',', 0, data);
    if (!check.error.empty()) state.SkipWithError(check.error.c_str());
  }
}
BENCHMARK(BM_CsvCheckAndRead32767x30)->Unit(benchmark::kMillisecond);

// Numbers as statistics programs export them: six decimals at most, of
// varying length, about half negative.
void BM_CsvCheckAndReadSixDecimals32767x30(benchmark::State& state) {
  const fs::path csv = fs::temp_directory_path() / "tavolin-csv-bench" / "six.csv";
  if (!fs::exists(csv)) {
    std::ofstream out(csv, std::ios::binary);
    // A fixed seed, so that a file made anew with the same library holds the same numbers.
    std::mt19937_64 random(5);
    std::normal_distribution<double> normal;
    for (int j = 1; j <= 30; ++j) out << (j > 1 ? "," : "") << "\"x" << j << "\"";
    out << "\n";
    char text[32];
    for (int t = 1; t <= 32767; ++t) {
      for (int j = 1; j <= 30; ++j) {
        std::snprintf(text, sizeof text, "%.6f", normal(random) * (j % 3 == 0 ? 100 : 1));
        // Trailing zeros go first, then a bare point: "-0.500000" becomes "-0.5" and "100.000000"
        // becomes "100". The point stops the loop, so zeros of the whole part survive.
        std::string s(text);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        out << (j > 1 ? "," : "") << s;
      }
      out << "\n";
    }
  }
  for (auto _ : state) {
    tav::CsvData data;
    const tav::CsvCheck check = tav::ReadCsvFile(csv.string(), ',', 0, data);
    if (!check.error.empty()) state.SkipWithError(check.error.c_str());
  }
}
BENCHMARK(BM_CsvCheckAndReadSixDecimals32767x30)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// The copy INPUT.CSV that the installation writes of the staged pair.
void BM_CsvCopyOfStagedPair32767x30(benchmark::State& state) {
  const std::string folder = MakeFolder();
  tav::CsvImport import;
  import.csvPath = folder + "/big.csv";
  import.separator = ',';
  import.header.periodsPerYear = 1;
  import.header.firstYear = 1;
  import.missingCode = -99999.99;
  // The pair is produced once, outside the loop, so only the export is timed. The copy goes to
  // COPY.CSV, which leaves big.csv intact for the other benchmarks.
  const tav::CsvConversion c = tav::ConvertCsvFile(import, folder);
  if (c.outcome != tav::CsvConversion::Outcome::Written) state.SkipWithError(c.text.c_str());
  const fs::path values = fs::path(folder) / "INPUT1.RAN", names = fs::path(folder) / "INPUT2.RAN";
  for (auto _ : state)
    if (!tav::ExportCSV(fs::path(folder) / "COPY.CSV", values, names, tav::WriteMode::Scratch))
      state.SkipWithError("the copy was not written");
}
BENCHMARK(BM_CsvCopyOfStagedPair32767x30)->Unit(benchmark::kMillisecond);
}  // namespace
