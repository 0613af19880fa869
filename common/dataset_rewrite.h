#pragma once
// Changing the current data set as a whole: read it into memory, make the
// new one there (chosen columns in a chosen order, a name or the comment
// changed) and put it in place of the old one. The two files, and the CSV
// copy beside them, are replaced together through the pair commit
// (common/dataset_commit.h), so that a reader sees either the old data set
// or the new one, never names of one beside the values of the other.
//
//   auto set = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
//   if (!set) EndOnReadFailure(set.failure());
//   const auto kept = WithColumns(*set, {3, 1, 2});
//   const DataSetReplacement r = ReplaceDataSet(DataFolderOf(...), S().WorkFolder, *kept);
//   if (!r.replaced()) ShowMessage(r.message, ...);
#include <Eigen/Core>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"
#include "common/read_failure.h"
#include "files/handover_data_set_file.h"

namespace tav {

// One data set in memory.
struct DataSetContents {
  DataSetHeader header;
  Eigen::MatrixXd values;          // n x k
  std::vector<std::string> names;  // as stored: trailing blanks removed, leading ones kept
  std::string comment;
  // The data set it was read from (or that its maker saw, where the user
  // chose the change on an earlier read): a replacement never goes over
  // another. None: put in place over whatever is there.
  std::optional<DataSetStamp> readFrom;
};

// The stamp of the data set a reader reads now from the two files (the new
// files of a pending commit, where one names them); nullopt when either is
// missing.
std::optional<DataSetStamp> DataSetStampNow(const std::filesystem::path& valuesPath,
                                            const std::filesystem::path& namesPath);

// The data set of the two files, whole: the header, every value, the names
// as stored (so that a rewrite keeps them byte for byte), the comment and
// the stamp of the files read.
// The failure names the file that could not be read.
ReadResult<DataSetContents> ReadDataSetContents(const std::filesystem::path& valuesPath,
                                                const std::filesystem::path& namesPath);

// The cause of a failed read for a message, naming the file it concerns;
// empty when no cause is known.
std::string ReadCauseOf(const ReadFailure& failure);

// The data set made of the columns of set at the given positions (1 to k),
// in that order: name and values of each travel together; header, comment
// and observations stay. Nothing when a position lies outside 1 to k or the
// list is empty.
std::optional<DataSetContents> WithColumns(const DataSetContents& set, const std::vector<int>& columns);

struct DataSetReplacement {
  ReplaceOutcome outcome = ReplaceOutcome::Unchanged;
  // Unchanged: why, and that the data set is as it was; Pending: what the
  // user must know of the change that is only partly in place.
  std::string message;
  // A change that went through with a CSV copy that could not follow it,
  // and why (an old copy is then removed, so that it never shows another
  // data set).
  std::string notice;
  // Replaced or Pending: the stamp of the data set now in place.
  std::optional<DataSetStamp> stamp;
  bool replaced() const { return outcome == ReplaceOutcome::Replaced; }
};

// What a replacement says when it does not go through whole. Each program
// names its own change; what is left empty takes the editing programs' words
// (the "new data set" that "could not be written" or "put in place").
struct ReplacementWording {
  // The new files could not be written: the staged file that failed and why
  // (the cause may be empty).
  std::function<std::string(const std::filesystem::path& stagedFile, const std::string& cause)> unwritten;
  // The new files could not be put in place: why.
  std::function<std::string(const std::string& error)> notPlaced;
  // The change as the pending commit's message names it.
  std::string pendingWhat = "new data set";
  // The notice's words for a CSV copy that could not be made; empty: the copy
  // is removed without a notice.
  std::string csvNotMade = "could not be written";
};

// Puts set in place of the data set in dataFolder (its INPUT1.RAN,
// INPUT2.RAN and, when it can be made, INPUT.CSV, as spelled there): the
// new files are written into stagingFolder (the work folder) and committed
// together; the staged files are gone afterwards, whatever happened.
// progress follows the writing of the values. The data folder is held for
// writing from before the staging to the last rename (FolderCommitHold):
// nothing is written, and the message says why, while another program
// holds it throughout the wait, or when the data set there is no longer
// the one set.readFrom names.
DataSetReplacement ReplaceDataSet(const std::filesystem::path& dataFolder, const std::filesystem::path& stagingFolder,
                                  const DataSetContents& set, const ReplacementWording& wording = {},
                                  const ProgressCallback& progress = {});

}  // namespace tav

namespace tav {

// For the forms: tells the user what a replacement left to say (why the data
// set is unchanged, that the change is only partly in place, the CSV copy's
// notice) in the suite's message box under "Tavolin module " + the program's
// name. True when the data set the programs read is the new one (replaced,
// or pending with its journal).
bool ReportDataSetReplacement(const DataSetReplacement& r);
// The CSV copy's notice of a change that went through, in the same box (no
// box when the notice is empty): the one way every program that changes the
// data set tells of a copy that could not follow it.
void ReportCsvCopyNotice(const std::string& notice);

}  // namespace tav
