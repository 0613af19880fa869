#pragma once
// Turning a CSV file into the staged data set: INPUT1.RAN and INPUT2.RAN in
// the work folder, which the installation forms then put in place. Also the
// listing of what was found, as the conversion form shows it, and what the
// user should look at before the data set is installed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  enum class Outcome { Written, FileFault, TooMany, WriteFailed, NoMemory, Cancelled };
  Outcome outcome = Outcome::FileFault;
  // The fault may come from a file written with the other separator: the
  // separator dialog is to be offered.
  bool offerSeparator = false;
  CsvCheck check;  // the check of the file: its fault, record, field and text
  // For the top of the result box, one paragraph each: why nothing was
  // converted, or what to look at before the data set is installed.
  std::vector<std::string> message;
  // The listing of names and first observations, and where the data set
  // went; lines end in CR LF.
  std::string listing;
  // message and listing as one text, lines ending in CR LF.
  std::string text;
  DataSetHeader header;
};

// The data set's comment as typed on the data-type form: trimmed, and cut to
// its first 500 characters (characters, not bytes: a letter written in more
// than one byte is never split).
std::string DataSetCommentFromText(std::string_view text);

// The comment line that records the missing-value code ("The missing value
// code =-99999.99"), appended to the comment after a CR LF.
void AppendMissingCodeLine(std::string& comment, double missingCode);

// What a form shows while the conversion runs, and how it stops it.
struct CsvConversionHooks {
  std::function<void(int32_t record)> reading;  // records read so far, now and then
  // The step begun (" Writing results ......", " Writing to file .....").
  std::function<void(const std::string& step)> step;
  ProgressCallback writing;  // whole percentages of the values written
  // The new pair's files are complete and about to be staged (their names
  // change then, the files stay).
  std::function<void(const std::filesystem::path& values, const std::filesystem::path& names)> written;
  // Asked now and then, at least every few ten thousand values: true stops
  // the conversion, and nothing is changed.
  std::function<bool()> cancelled;
};

// Checks and reads the file and stages the new pair in workFolder through
// the pair commit: the pair is replaced whole or not at all, and a failure
// (a file that cannot be written, too little memory, a cancel) leaves a
// pair staged before as it was.
CsvConversion ConvertCsvFile(const CsvImport& import, const std::string& workFolder,
                             const CsvConversionHooks& hooks = {});

// The listing of names and the first (at most 10) observations.
std::string CsvListing(const std::vector<std::string>& names, const Eigen::Ref<const Eigen::MatrixXd>& values,
                       const DataSetHeader& header);
// The same of n observations, of which head holds the first (at most 10).
std::string CsvListing(const std::vector<std::string>& names, const Eigen::Ref<const Eigen::MatrixXd>& head,
                       Eigen::Index n, const DataSetHeader& header);

}  // namespace tav
