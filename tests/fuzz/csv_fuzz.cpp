// CSV files come from any spreadsheet or hand: the checks and the reading
// must report, never crash, whatever the bytes; and a file the check passed
// must read into exactly the size the check counted.
#include <cstdlib>
#include <string_view>

#include "data/csv_reader.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(csv) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tav::GuessCsvSeparator(text);
  tav::SplitCsvRecord(text, ',');
  tav::SplitCsvRecord(text, ';');
  const std::string path = tav::test::ScratchFile("fuzz.csv", data, size);
  for (char separator : {',', ';'}) {
    const tav::CsvCheck check = tav::CheckCsvFile(path, separator);
    tav::CsvData values;
    const tav::CsvCheck read = tav::ReadCsvFile(path, separator, -99999.99, values);
    // The check alone and the reading see the same file.
    if (read.error != check.error || read.n != check.n || read.k != check.k) std::abort();
    if (!check.error.empty()) {
      if (values.rows() != 0 || check.fault == tav::CsvFault::None) std::abort();
      continue;
    }
    if (values.rows() != check.n || values.cols() != check.k) std::abort();
    if (static_cast<int>(values.names.size()) != check.k) std::abort();
    if (values.emptyCells < 0 || values.emptyCells > static_cast<int64_t>(check.n) * check.k) std::abort();
  }
  std::vector<std::string> records;
  tav::ReadCsvRecords(path, 5, records);
  return 0;
}
