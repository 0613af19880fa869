// Every critical value the distributions program shows, single or in a
// table, is the exact quantile rounded to the decimals it is shown with
// (tests/reference/tailprob/shown_critical_values.py: mpmath at 40 digits).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "num/distributions/critical_tables.h"
#include "num/distributions/critical_values.h"
#include "num/distributions/f_distribution.h"
#include "tests/support/reference_tables.h"
#include "text/distributions/tailprob_text.h"

namespace tav {
namespace {

// Checks the shown critical values against a reference file, one row at a time. Each row becomes a
// ShownCell, whose level and degrees of freedom go through the same quantile and text functions
// the program uses; the number is then cut out of the finished text and compared as a string. So
// both the quantile and its rounding are tested. Chi-square and t table cells are looked up in
// tables cached by the test itself, while Shown handles the rest.
struct ShownCell {
  std::string distribution;
  int k = 0, m = 0;
  double level = 0;
  bool table = false;
  std::string shown;
};

std::vector<ShownCell> ShownCells() {
  std::vector<ShownCell> rows;
  for (const auto& c : test::ReferenceCells("tailprob", "shown_critical_values.csv")) {
    // Skips comment lines, the header and rows without exactly seven cells, so the conversions
    // below meet data rows only.
    if (c.size() != 7 || c[0].empty() || c[0][0] == '#' || c[0] == "distribution") continue;
    rows.push_back({c[0], std::stoi(c[1]), std::stoi(c[2]), test::ReferenceCellNumber(c[3]), c[4] == "table", c[6]});
  }
  // Without this floor, a missing or mostly skipped file would leave the loop with little to
  // compare and the test would still pass.
  EXPECT_GT(rows.size(), 1800u);
  return rows;
}

// Splitting on white space also drops the "\r" that ShownLines leaves at the end of each line.
std::vector<std::string> ShownWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> ShownLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The cell of row `row` (its first word) and column `column` (from 1) in a
// table text.
std::string ShownTableCell(const std::string& text, int row, size_t column) {
  for (const std::string& line : ShownLines(text)) {
    const std::vector<std::string> w = ShownWords(line);
    // The row number is compared as text, so headings never match. In a line "2 18.5 19.0", row 2
    // and column 1 give 18.5.
    if (w.size() > column && w[0] == std::to_string(row)) return w[column];
  }
  return "(no row " + std::to_string(row) + ")";
}

// What the form or table shows for the cell.
std::string Shown(const ShownCell& c) {
  const std::string crlf = "\r\n";
  if (c.distribution == "normal" || c.distribution == "cauchy") {
    const bool normal = c.distribution == "normal";
    const std::string text = OneLevelResultLines(normal ? OneLevelTest::Normal : OneLevelTest::Cauchy, c.level,
                                                 normal ? NormalCritical(c.level) : CauchyCritical(c.level));
    // The value is the last word of the first line; explanatory sentences may follow on later
    // lines.
    return ShownWords(ShownLines(text)[0]).back();
  }
  if (c.distribution == "f") {
    if (!c.table) return ShownWords(FCriticalOneValueLine(c.k, c.m, c.level, FCritical(c.k, c.m, c.level))).back();
    // Builds a table of a single cell: m is the row looked up and k the only column, hence column
    // 1.
    const std::vector<int> ks = {c.k}, ms = {c.m};
    const CriticalTable t = FCriticalTable(ks, ms, c.level);
    if (t.status != NumericStatus::Success) return "(status)";
    return ShownTableCell(FCriticalTableText(ks, ms, c.level, t.values), c.m, 1);
  }
  const LevelTableTest test = c.distribution == "t" ? LevelTableTest::StudentT : LevelTableTest::ChiSquare;
  if (!c.table) {
    const double value = c.distribution == "t" ? TCritical(c.k, c.level) : ChiSquareCritical(c.k, c.level);
    return ShownWords(ShownLines(LevelTableOneValueText(test, c.k, c.level, value))[0]).back();
  }
  // Table cells of chi-square and t do not come here, as the test handles them first. If one did,
  // this text could equal no number and the comparison would fail.
  return "(table)";
}

TEST(ShownCriticalValues, AreTheQuantileRoundedToTheDigitsShown) {
  // The table cells of the chi-square and t tables come from one table of
  // 100 rows a level, as the form makes it.
  std::map<std::tuple<std::string, double>, std::string> tables;
  for (const ShownCell& c : ShownCells()) {
    SCOPED_TRACE(c.distribution + " k " + std::to_string(c.k) + " m " + std::to_string(c.m) + " level " +
                 std::to_string(c.level) + (c.table ? " table" : " single"));
    if (c.table && c.distribution != "f") {
      // The first cell of a distribution and level builds the whole table; later ones reuse its
      // text, which saves computing it again for every row.
      auto [it, made] = tables.try_emplace({c.distribution, c.level});
      const bool t = c.distribution == "t";
      if (made) {
        const std::vector<double> levels = {c.level};
        const CriticalTable table =
            t ? TCriticalTable(kMaxCriticalTableRows, levels) : ChiSquareCriticalTable(kMaxCriticalTableRows, levels);
        ASSERT_EQ(table.status, NumericStatus::Success);
        it->second = LevelTableText(t ? LevelTableTest::StudentT : LevelTableTest::ChiSquare, levels, table.values);
      }
      // Each cached table holds one level, so the value is in column 1 of row k.
      EXPECT_EQ(ShownTableCell(it->second, c.k, 1), c.shown);
      continue;
    }
    EXPECT_EQ(Shown(c), c.shown);
  }
}

}  // namespace
}  // namespace tav
