#include "common/dataset_rewrite.h"

#include <system_error>
#include <utility>

#include "common/dialogs.h"
#include "common/session.h"
#include "files/folder_write_hold.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "platform/files.h"

namespace tav {

namespace fs = std::filesystem;

std::optional<DataSetStamp> DataSetStampNow(const fs::path& valuesPath, const fs::path& namesPath) {
  return StampOfDataSet(DataSetFileToRead(valuesPath), DataSetFileToRead(namesPath));
}

ReadResult<DataSetContents> ReadDataSetContents(const fs::path& valuesPath, const fs::path& namesPath) {
  DataSetContents set;
  // Taken first: a change made while the files are read makes the stamp
  // differ from the one found at the commit, and the commit is refused.
  set.readFrom = DataSetStampNow(valuesPath, namesPath);
  const auto header = ReadDataSetHeader(valuesPath);
  if (!header) return header.failure();
  set.header = *header;
  auto values = ReadDataMatrix(valuesPath);
  if (!values) return values.failure();
  set.values = std::move(*values);
  auto names = ReadStoredVariableNames(namesPath, set.header.k);
  if (!names) return names.failure();
  set.names = std::move(*names);
  auto comment = ReadComment(namesPath);
  if (!comment) return comment.failure();
  set.comment = std::move(*comment);
  return set;
}

std::string ReadCauseOf(const ReadFailure& failure) {
  return failure.cause.empty() ? failure.cause : failure.path.filename().string() + ": " + failure.cause;
}

std::optional<DataSetContents> WithColumns(const DataSetContents& set, const std::vector<int>& columns) {
  const int k = static_cast<int>(set.names.size());
  if (columns.empty() || set.values.cols() != k) return std::nullopt;
  DataSetContents out;
  out.header = set.header;
  out.comment = set.comment;
  out.readFrom = set.readFrom;
  out.values.resize(set.values.rows(), static_cast<Eigen::Index>(columns.size()));
  out.names.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const int j = columns[i];
    if (j < 1 || j > k) return std::nullopt;
    out.values.col(static_cast<Eigen::Index>(i)) = set.values.col(j - 1);
    out.names.push_back(set.names[static_cast<std::size_t>(j - 1)]);
  }
  out.header.k = static_cast<int16_t>(columns.size());
  return out;
}

DataSetReplacement ReplaceDataSet(const fs::path& dataFolder, const fs::path& stagingFolder, const DataSetContents& set,
                                  const ReplacementWording& wording, const ProgressCallback& progress) {
  DataSetReplacement r;
  const fs::path values = ui::ResolveCase((dataFolder / kValuesFileName).string());
  const fs::path names = ui::ResolveCase((dataFolder / kNamesFileName).string());
  const fs::path csv = ui::ResolveCase((dataFolder / kCsvFileName).string());
  const fs::path newValues = stagingFolder / kNewValuesFile, newNames = stagingFolder / kNewNamesFile,
                 newCsv = stagingFolder / kNewCsvFile;
  const auto removeStaged = [&] {
    std::error_code ec;
    fs::remove(newValues, ec);
    fs::remove(newNames, ec);
    fs::remove(newCsv, ec);
  };
  // One writer of the data folder from the check below to the last rename,
  // so that no other program's change comes in between.
  const FolderCommitHold committing(dataFolder);
  if (!committing.held()) {
    r.message = committing.holder().empty()
                    ? "The data set cannot be changed: " + committing.busyCause() + ". Nothing has been written."
                    : "The data set in " + dataFolder.string() + " is being changed by another program (" +
                          committing.holder() + "). Nothing has been written: try again once it has finished.";
    return r;
  }
  if (set.readFrom && DataSetStampNow(values, names) != set.readFrom) {
    r.message = "The data set in " + dataFolder.string() +
                " has been changed by another program since this program read it. Nothing has been written, so "
                "that the other change stays whole: start this program again to make the change on the data set "
                "as it is now.";
    return r;
  }
  std::string cause;
  fs::path failed = newNames;
  bool written = WriteVariableNames(newNames, set.names, set.comment, &cause, WriteMode::Scratch);
  if (written) {
    failed = newValues;
    written = WriteDataMatrix(newValues, set.header, set.values, progress, &cause, WriteMode::Scratch);
  }
  if (!written) {
    removeStaged();
    r.message = wording.unwritten ? wording.unwritten(failed, cause)
                                  : "The new data set could not be written (" + cause + "). The data set is unchanged.";
    return r;
  }
  std::vector<FileReplacement> files = {{newValues, values.filename().string(), SourceUse::Move},
                                        {newNames, names.filename().string(), SourceUse::Move}};
  // The CSV copy follows the data set, or goes: it never shows another one.
  std::string csvCause;
  const bool csvMade = ExportCSV(newCsv, newValues, newNames, WriteMode::Scratch, &csvCause);
  if (csvMade) files.push_back({newCsv, csv.filename().string(), SourceUse::Move});
  std::string error;
  r.outcome = ReplaceFilesTogether(dataFolder, files, &error);
  removeStaged();
  if (r.outcome == ReplaceOutcome::Unchanged) {
    r.message = wording.notPlaced
                    ? wording.notPlaced(error)
                    : "The new data set could not be put in place (" + error + "). The data set is unchanged.";
    return r;
  }
  if (!csvMade) {
    std::error_code ec;
    const std::string notMade = "The CSV copy of the data set, " + dataFolder.filename().string() + "/" + kCsvFileName +
                                ", " + wording.csvNotMade + CauseSuffix(csvCause);
    if (!fs::exists(fs::symlink_status(csv, ec))) {
      if (!wording.csvNotMade.empty()) r.notice = notMade + ".";
    } else {
      const bool removed = fs::remove(csv, ec);
      if (!wording.csvNotMade.empty())
        r.notice = removed ? notMade + " and has been removed, so that it does not show the data set as it was."
                           : notMade + ", nor removed (" + ec.message() + "): it shows the data set as it was.";
    }
  }
  if (r.outcome == ReplaceOutcome::Pending) r.message = PendingCommitMessage(dataFolder, error, wording.pendingWhat);
  r.stamp = DataSetStampNow(values, names);
  return r;
}

}  // namespace tav

namespace tav {

bool ReportDataSetReplacement(const DataSetReplacement& r) {
  const std::string title = "Tavolin module " + ProgramName();
  if (!r.message.empty()) ShowMessage(r.message, 0, title);
  ReportCsvCopyNotice(r.notice);
  return r.outcome != ReplaceOutcome::Unchanged;
}

void ReportCsvCopyNotice(const std::string& notice) {
  if (!notice.empty()) ShowMessage(notice, 0, "Tavolin module " + ProgramName());
}

}  // namespace tav
