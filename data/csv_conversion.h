#pragma once
// Turning a checked CSV file into the staged data set: INPUT1.RAN and
// INPUT2.RAN in the work folder, which the installation forms then put in
// place. Also the listing of what was found, as the conversion form shows it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/dataset_files.h"
#include "data/csv_reader.h"

namespace tav {

struct CsvImport {
  std::string csvPath;
  char separator = ',';
  // Data type, first year, first period and periods per year as chosen;
  // n, k and the missing-value code are filled in by the conversion.
  DataSetHeader header;
  double missingCode = 0;
  std::string comment;
};

struct CsvConversion {
  enum class Outcome { Written, FileFault, TooMany, WriteFailed };
  Outcome outcome = Outcome::FileFault;
  // A data record holds a field that is no number: the file may use the other separator.
  bool textField = false;
  std::string text;  // for the result box, lines ending in CR LF
  DataSetHeader header;
};

// The data set's comment as typed on the data-type form: trimmed, and cut to
// its first 500 characters (characters, not bytes: a letter written in more
// than one byte is never split).
std::string DataSetCommentFromText(std::string_view text);

// The comment line that records the missing-value code ("The missing value
// code =-99999.99"), appended to the comment after a CR LF.
void AppendMissingCodeLine(std::string& comment, double missingCode);

// What a form shows while the conversion runs: records checked and read, and
// the step begun (" Writing results ......", " Writing to file .....").
struct CsvConversionHooks {
  CsvProgress checking;
  CsvProgress reading;
  std::function<void(const std::string& step)> step;
  ProgressCallback writing;  // whole percentages of the values written
};

// Checks and reads the file and writes the staged pair into workFolder. The
// pair is written whole or not at all: when either file cannot be written
// both staged files are removed and the outcome says so.
CsvConversion ConvertCsvFile(const CsvImport& import, const std::string& workFolder,
                             const CsvConversionHooks& hooks = {});

// The listing of names and the first (at most 10) observations.
std::string CsvListing(const CsvData& data, const DataSetHeader& header);

}  // namespace tav
