#pragma once
// A subsample of a CSV file too large for a data set: its records counted,
// those without missing values found, and the chosen ones written to a new
// file beside it. Records are numbered from 1, the first after the names
// record, in the chosen file itself, so that a record keeps its number
// whether or not the records with missing values are left out.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// Whether a record lacks values the names record (of `names` fields) asks
// for: an empty field among them (a leading one, two separators in a row,
// one at the end, an empty quoted text), fewer fields than names, or
// quoting the CSV reader cannot follow. A separator inside quotes parts no
// fields.
bool CsvRecordLacksValues(std::string_view record, char separator, int names);

struct CsvRecordCount {
  int names = 0;                  // fields of the names record
  int64_t records = 0;            // every record after the names record
  std::vector<int64_t> complete;  // the numbers of those that lack no value, in order
};
// Told the number of records read every few thousand; an answer of false
// stops the pass there (the user cancelled), which then fails.
using CsvPassProgress = std::function<bool(int64_t records)>;

// false when the file cannot be read, holds no names record or the pass
// was stopped.
bool CountCsvRecords(const std::string& path, char separator, CsvRecordCount& count,
                     const CsvPassProgress& progress = {});

struct CsvSubsample {
  char separator = ',';
  std::vector<int64_t> records;  // numbers of the records written, increasing
  // A random subsample: each line begins with the record's number in a
  // column "OriginalObsNr"; the first records are copied without it.
  bool numbered = false;
  // The records, and the names record, trimmed of blanks at either end.
  bool trimmed = false;
};
// The names record and the chosen records of source, each line ending in
// CR LF, written beside target and renamed into place; false, with cause,
// when not.
bool WriteCsvSubsample(const std::string& source, const std::filesystem::path& target, const CsvSubsample& subsample,
                       std::string* cause = nullptr, const CsvPassProgress& progress = {});

// "SS" + k + fileName for the smallest k = 1, 2, ... that names no file
// of the folder (in any case).
std::string FreeSubsampleName(const std::filesystem::path& folder, const std::string& fileName);

}  // namespace tav
