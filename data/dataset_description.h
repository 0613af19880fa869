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
  // The file of the pair that could not be read, with its reader's cause:
  // the files are missing or corrupt.
  std::optional<ReadFailure> failure;
  // The comment records could not be read (ReadCommentRecords's failure).
  std::optional<ReadFailure> commentFailure;
  DataSetHeader header;  // as stored (zeros when unreadable)
  std::string text;      // CR LF line ends
  bool ok() const { return !failure; }
};

// Builds the description without touching any form: data type and usable
// observations, missing-value code, one line a variable with its range and
// the missing values inside it, the warning about gaps in time series, the
// comment. On a read failure the text ends in the "missing or corrupt"
// paragraph and failure says which file and why. A comment that cannot be
// read leaves commentFailure and the text without the comment: the caller
// decides how fatal it is.
DataSetDescription DescribeDataSetText(const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath,
                                       NumberWriter writeNumber = NumToText);

// The file and the cause of a description's failure as its texts name them
// ("INPUT2.RAN: the file is too short"); empty when the reader gave no cause.
std::string DescriptionFailureText(const ReadFailure& failure);

// Writes the description into the multi-line text box Text1 of form and
// gives back the stored header when everything could be read. Otherwise the
// failure: Kind::Comment when only the comment records could not be read,
// for the form to end on (ReadCommentRecords's message); else the file that
// could not be read.
ReadResult<DataSetHeader> DescribeDataSet(const std::filesystem::path& valuesPath,
                                          const std::filesystem::path& namesPath, ui::Form& form);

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
