#pragma once
// Texts that describe data sets to the user before they decide what to do
// with a newly imported one: the description of one data set, and the
// comparison of the staged and the installed data set with the decision
// whether the two may be merged.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/dataset_files.h"
#include "text/core/numtext.h"

namespace tav::ui {
class Form;
}

namespace tav {

// --- Description of one data set -------------------------------------------

// How a description writes its numbers: the common NumToText in the import
// programs, the general form (MainNumToText) in the main program.
using NumberWriter = std::string (*)(double);

struct DataSetDescription {
  int16_t ok = kReadSuccess;  // 0: the files are missing or corrupt
  bool commentRead = true;    // false: the comment records could not be read
  std::string commentCause;   // why not, when known
  std::string failureCause;   // ok 0: the file that failed and why ("INPUT2.RAN: ..."), when known
  DataSetHeader header;       // as stored (zeros when unreadable)
  std::string text;           // CR LF line ends
};

// Builds the description without touching any form: data type and usable
// observations, missing-value code, one line a variable with its range and
// the missing values inside it, the warning about gaps in time series, the
// comment. On a read failure the text ends in the "missing or corrupt"
// paragraph and ok is 0. A comment that cannot be read leaves commentRead
// false and the text without the comment: the caller decides how fatal it is.
DataSetDescription DescribeDataSetText(const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath,
                                       NumberWriter writeNumber = NumToText);

// Writes the description into the multi-line text box Text1 of form and
// gives back the stored header fields and ok (1 when everything could be
// read). A comment that cannot be read comes back as the failure, for the
// form to end on (ReadCommentRecords's message).
[[nodiscard]] std::optional<ReadFailure> DescribeDataSet(const std::filesystem::path& valuesPath,
                                                         const std::filesystem::path& namesPath, int16_t& dataType,
                                                         int16_t& firstYear, int16_t& periodsPerYear,
                                                         int16_t& firstPeriod, int16_t& n, ui::Form& form, int16_t& ok);

// The first line's data-type text ("Data type: Annual time series", ...).
std::string DataTypeDescription(const DataSetHeader& header, NumberWriter writeNumber = NumToText);

// --- Comparison of the staged and the installed data set --------------------

struct DataSetColumn {
  std::string caption;    // Label1 / Label2
  std::string variables;  // Text3 / Text4: the count, then one name a line
  std::string typeLine;   // List3 / List13
  std::string countLine;  // List4 / List14
  std::string firstLine;  // List5 / List15 (hidden for cross-sections)
  std::string lastLine;   // List6 / List16
  bool showRange = true;
  std::string codeCaption;  // List7 / List17
  std::string codeText;     // List8 / List18
};

struct DataSetComparison {
  DataSetColumn newer, older;
  bool mergeAllowed = true;
  // A message for the message frame; empty: no message. ask: Yes and No.
  std::string message, title;
  bool ask = false;
};

// Compares the staged data set (new) with the installed one (old).
DataSetComparison CompareDataSets(const std::filesystem::path& newValues, const std::filesystem::path& newNames,
                                  const std::filesystem::path& oldValues, const std::filesystem::path& oldNames);

}  // namespace tav
