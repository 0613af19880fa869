// The writers' files as products of their options (tests/reference/import:
// R's write.csv, write.csv2 and write.table, pandas' to_csv, the
// spreadsheet program's conversion), each beside what its writer's own
// reader reads back from it, or what its sheet holds. Each file is read as
// the import reads it (the reader alone: the conversion stages what it
// reads, as its own tests show) on a desktop with a decimal point and on
// one with a decimal comma: it is stored as its writer's reader reads it,
// directly or with the separator the import offers (row names read as
// such, where the file shows them to be row names); or it is refused by
// its cause (an encoding the import does not read, tabs between fields,
// texts where the sheet has numbers, the mark NA for a missing value, which
// the import's advice names). No file is stored other than it means.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_advice.h"
#include "data/csv_reader.h"
#include "data/stored_names.h"
#include "tests/support/comma_locale.h"
#include "tests/support/reference_tables.h"

// A namespace of its own: the unity build compiles the folder's tests in
// batches, and the other tests' helpers have such names too.
namespace tav::exported_product {
namespace {

struct Reading {
  std::string file, encoding, separator;
  // What the file holds: "values"; "shown", texts where the sheet has
  // numbers; "na_marks", the text NA for a missing value.
  std::string holds;
  std::vector<std::string> names;
  std::vector<std::vector<double>> rows;  // NaN where missing
};

std::vector<std::string> Tabbed(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream is(line);
  for (std::string cell; std::getline(is, cell, '\t');) cells.push_back(cell);
  return cells;
}

// The readings a generator wrote: "file", "names" and "row" lines.
std::vector<Reading> Readings(const std::string& name) {
  std::ifstream in(test::ReferencePath("import", name));
  EXPECT_TRUE(in) << name;
  std::vector<Reading> readings;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells = Tabbed(line);
    const std::string kind = cells[0];
    cells.erase(cells.begin());
    if (kind == "file") {
      readings.push_back({cells.at(0), cells.at(1), cells.at(2), cells.at(3), {}, {}});
    } else if (kind == "names") {
      readings.back().names = cells;
    } else {
      std::vector<double>& row = readings.back().rows.emplace_back();
      for (const std::string& cell : cells)
        row.push_back(cell == "NA" ? std::numeric_limits<double>::quiet_NaN() : test::ReferenceCellNumber(cell));
    }
  }
  return readings;
}

constexpr double kMissing = -99;

// The values as the import stores them, and what the reading means.
void ExpectReadAs(const CsvData& data, const Reading& r) {
  EXPECT_EQ(MakeStoredNames(data.names).names, MakeStoredNames(r.names).names);
  ASSERT_EQ(data.rows(), static_cast<Eigen::Index>(r.rows.size()));
  ASSERT_EQ(data.cols(), static_cast<Eigen::Index>(r.names.size()));
  for (size_t t = 0; t < r.rows.size(); ++t)
    for (size_t j = 0; j < r.names.size(); ++j)
      EXPECT_EQ(data.values()(t, j), std::isnan(r.rows[t][j]) ? kMissing : r.rows[t][j])
          << "observation " << t + 1 << ", variable " << j + 1;
}

// The separator the import takes on a desktop of each number setting: the
// point desktop is the tests' own; the comma desktop's session names a
// decimal-comma locale, and the program runs in a decimal-comma world too
// (where no such locale is installed, the test runs with the semi-colon and
// is reported skipped).
std::vector<char> DesktopSeparators() {
  std::vector<char> separators = {CsvSeparator("")};
  if (const auto comma = test::CommaLocaleOrSkip("the desktop with a decimal comma")) {
    const test::ScopedEnvironment desktop("LC_ALL", comma->c_str());
    const test::CommaLocaleScope program;
    separators.push_back(CsvSeparator(""));
  } else {
    separators.push_back(';');
  }
  EXPECT_EQ(separators, (std::vector<char>{',', ';'}));
  return separators;
}

TEST(ExportedFilesProduct, EachIsStoredAsItsWritersReaderReadsItOrRefusedByItsCause) {
  const std::vector<char> desktops = DesktopSeparators();
  int files = 0;
  for (const char* readings : {"r_readings.txt", "pandas_readings.txt", "calc_readings.txt"})
    for (const Reading& r : Readings(readings)) {
      ++files;
      const std::string path = test::ReferencePath("import", "files/" + r.file);
      for (const char desktop : desktops) {
        SCOPED_TRACE(r.file +
                     (desktop == ',' ? " on a desktop with a decimal point" : " on a desktop with a decimal comma"));
        CsvData data;
        CsvCheck check = ReadCsvFile(path, desktop, kMissing, data);
        if (r.encoding.starts_with("UTF-16")) {
          EXPECT_EQ(check.fault, CsvFault::Encoding) << check.error;
          EXPECT_NE(check.error.find("UTF-16"), std::string::npos) << check.error;
          continue;
        }
        if (r.separator == "tab") {
          EXPECT_EQ(check.fault, CsvFault::TabSeparated) << check.error;
          continue;
        }
        // The user takes the separator the import offers; where that fails
        // too, the reason that names a field of the data is the one met.
        if (check.fault != CsvFault::None && check.separatorSuspect) {
          CsvData other;
          const CsvCheck offered = ReadCsvFile(path, OtherCsvSeparator(desktop), kMissing, other);
          const bool cutWrongly = check.fault != CsvFault::TextField ||
                                  check.faultText.find(OtherCsvSeparator(desktop)) != std::string::npos;
          if (offered.fault == CsvFault::None || (offered.fault == CsvFault::TextField && cutWrongly)) {
            check = offered;
            data = std::move(other);
          }
        }
        if (r.holds == "shown" || r.holds == "na_marks") {
          EXPECT_EQ(check.fault, CsvFault::TextField) << check.error;
          // The advice the form adds names a mark of a missing value so.
          EXPECT_EQ(MarksMissingValue(check.faultText), r.holds == "na_marks") << check.error;
          EXPECT_EQ(data.rows(), 0);
          continue;
        }
        ASSERT_EQ(check.fault, CsvFault::None) << check.error;
        ExpectReadAs(data, r);
      }
    }
  // The tables are all there.
  EXPECT_GE(files, 36 + 32 + 28);
}

}  // namespace
}  // namespace tav::exported_product
