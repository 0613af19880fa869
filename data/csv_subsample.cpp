/*
 * Makes a smaller CSV file in two passes over the source, both streaming it record by record
 * through ForEachCsvRecord. The counting pass numbers the records and notes which are complete;
 * the caller chooses from those numbers, and the writing pass finds the chosen records again by
 * counting in the same way. The numbers therefore hold only while the source stays unchanged
 * between the passes.
 */
#include "data/csv_subsample.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "data/csv_reader.h"
#include "files/file_replace.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

std::string_view TrimmedRecord(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whether the pass goes on after record n: the progress is asked every
// 4096 records.
bool Goes(const CsvPassProgress& progress, int64_t n) { return !progress || n % 4096 != 0 || progress(n); }

}  // namespace

bool CsvRecordLacksValues(std::string_view record, char separator, int names) {
  const CsvRecordSplit split = SplitCsvRecord(record, separator);
  // Empty fields at the end are dropped from the count, so with three names "1,2," counts 2 and is
  // caught here; "1,,3" counts 3 and is left to the search below, which ignores fields beyond the
  // names.
  if (split.count < 0 || split.count < names) return true;
  return std::any_of(split.fields.begin(), split.fields.begin() + std::min<int>(names, split.count),
                     [](const std::string& f) { return f.empty(); });
}

bool CountCsvRecords(const std::string& path, char separator, CsvRecordCount& count, const CsvPassProgress& progress) {
  count = CsvRecordCount();
  bool first = true, stopped = false;
  const bool read = ForEachCsvRecord(path, [&](std::string_view record) {
    if (first) {
      first = false;
      // Broken quoting in the names record (-1) becomes 0 names; a later record then lacks values
      // only if its own quoting is broken.
      count.names = std::max<int>(SplitCsvRecord(record, separator).count, 0);
      return true;
    }
    ++count.records;
    if (!CsvRecordLacksValues(record, separator, count.names)) count.complete.push_back(count.records);
    stopped = !Goes(progress, count.records);
    return !stopped;
  });
  return read && !first && !stopped;
}

bool WriteCsvSubsample(const std::string& source, const fs::path& target, const CsvSubsample& subsample,
                       std::string* cause, const CsvPassProgress& progress) {
  // At most a data set's worth of records: the text is held whole, and the
  // source read only as far as the last record chosen.
  std::string text;
  // Works only with strictly increasing numbers from 1: for {2, 5}, record 2 moves next to 1,
  // record 5 moves it to 2, and reading ends there. A repeated number would never match. An empty
  // list copies the names record alone.
  std::size_t next = 0;  // the next chosen record, as an index of subsample.records
  int64_t number = -1;   // of the record last read; 0 the names record
  bool stopped = false;
  const auto line = [&](std::string_view record, int64_t n) {
    if (subsample.trimmed) record = TrimmedRecord(record);
    if (subsample.numbered) {
      text += n == 0 ? std::string("OriginalObsNr") : std::to_string(n);
      text += subsample.separator;
    }
    text += record;
    text += "\r\n";
  };
  const bool read = ForEachCsvRecord(source, [&](std::string_view record) {
    ++number;
    if (number == 0) {
      line(record, 0);
    } else if (next < subsample.records.size() && subsample.records[next] == number) {
      line(record, number);
      ++next;
    }
    stopped = !Goes(progress, number);
    return !stopped && next < subsample.records.size();
  });
  // Tested first, since a cancelled pass usually leaves chosen records unread too and would be
  // reported as a short file.
  if (stopped) {
    if (cause) *cause = "cancelled";
    return false;
  }
  if (!read || number < 0 || next < subsample.records.size()) {
    if (cause)
      *cause =
          read ? "the file " + source + " holds fewer records than counted" : "the file " + source + " cannot be read";
    return false;
  }
  // The target is first touched here, so every failure above leaves it as it was.
  return ReplaceFileContents(target, text, {}, cause);
}

std::string FreeSubsampleName(const fs::path& folder, const std::string& fileName) {
  std::set<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened yields no names, and the result is then "SS1" + fileName.
  for (const auto& e : fs::directory_iterator(folder, ec)) names.insert(Upper(e.path().filename().string()));
  for (int k = 1;; ++k) {
    std::string name = "SS" + std::to_string(k) + fileName;
    if (names.count(Upper(name)) == 0) return name;
  }
}

}  // namespace tav
