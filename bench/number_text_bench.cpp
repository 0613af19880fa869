// The two number routines a CSV import runs for every value: reading a field
// of the file and writing the number text of the CSV copy. Values as a
// spreadsheet saves them: six decimals, sizes around one. Then the text of
// the hand-over files' numbers, by the suite's digits and by the standard
// library's shortest form with the same rules applied to its digits, on
// draws of full precision (as X.TMP of simulated or transformed data holds)
// and on the spreadsheet's values.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "text/core/numtext.h"
#include "text/core/numtext_reference.h"

namespace {

std::vector<std::string> SpreadsheetTexts() {
  std::mt19937_64 random(1);
  std::normal_distribution<double> normal(0, 1.5);
  std::vector<std::string> texts;
  char buf[32];
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(buf, sizeof buf, "%.6f", normal(random));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    texts.push_back(s);
  }
  return texts;
}

void BM_CsvFieldValue(benchmark::State& state) {
  const std::vector<std::string> texts = SpreadsheetTexts();
  for (auto _ : state) {
    double sum = 0, v = 0;
    for (const std::string& t : texts) {
      tav::CsvFieldValue(t, v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_CsvFieldValue);

void BM_NumToChars(benchmark::State& state) {
  std::vector<double> values;
  for (const std::string& t : SpreadsheetTexts()) {
    double v = 0;
    tav::CsvFieldValue(t, v);
    values.push_back(v);
  }
  char text[tav::kNumTextChars];
  for (auto _ : state) {
    size_t length = 0;
    for (double v : values) length += static_cast<size_t>(tav::NumToChars(text, v) - text);
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_NumToChars);

std::vector<double> FullPrecisionDraws() {
  std::mt19937_64 random(2);
  std::normal_distribution<double> normal;
  std::vector<double> values(100000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = normal(random) + 0.1 * static_cast<double>(i % 30);
  return values;
}

std::vector<double> SpreadsheetValues() {
  std::vector<double> values;
  for (const std::string& t : SpreadsheetTexts()) {
    double v = 0;
    tav::CsvFieldValue(t, v);
    values.push_back(v);
  }
  return values;
}

template <char* (*Write)(char*, double)>
void FileNumberText(benchmark::State& state, const std::vector<double>& values) {
  char text[tav::kFileNumberTextMax];
  for (auto _ : state) {
    size_t length = 0;
    for (double v : values) length += static_cast<size_t>(Write(text, v) - text);
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_FileNumberTextOfDraws(benchmark::State& state) {
  FileNumberText<tav::WriteNumToFileText>(state, FullPrecisionDraws());
}
BENCHMARK(BM_FileNumberTextOfDraws);
void BM_FileNumberTextOfDrawsByLibrary(benchmark::State& state) {
  FileNumberText<tav::WriteNumToFileTextByLibrary>(state, FullPrecisionDraws());
}
BENCHMARK(BM_FileNumberTextOfDrawsByLibrary);
void BM_FileNumberTextOfSpreadsheetValues(benchmark::State& state) {
  FileNumberText<tav::WriteNumToFileText>(state, SpreadsheetValues());
}
BENCHMARK(BM_FileNumberTextOfSpreadsheetValues);
void BM_FileNumberTextOfSpreadsheetValuesByLibrary(benchmark::State& state) {
  FileNumberText<tav::WriteNumToFileTextByLibrary>(state, SpreadsheetValues());
}
BENCHMARK(BM_FileNumberTextOfSpreadsheetValuesByLibrary);

}  // namespace
