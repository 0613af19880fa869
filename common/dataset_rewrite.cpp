#include "common/dataset_rewrite.h"

#include <system_error>
#include <utility>

#include "common/dialogs.h"
#include "common/session.h"
#include "platform/files.h"

namespace tav {

namespace fs = std::filesystem;

ReadResult<DataSetContents> ReadDataSetContents(const fs::path& valuesPath, const fs::path& namesPath) {
  DataSetContents set;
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

std::optional<DataSetContents> WithColumns(const DataSetContents& set, const std::vector<int>& columns) {
  const int k = static_cast<int>(set.names.size());
  if (columns.empty() || set.values.cols() != k) return std::nullopt;
  DataSetContents out;
  out.header = set.header;
  out.comment = set.comment;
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

DataSetReplacement ReplaceDataSet(const fs::path& dataFolder, const fs::path& stagingFolder,
                                  const DataSetContents& set) {
  DataSetReplacement r;
  const fs::path values = ui::ResolveCase((dataFolder / kValuesFileName).string());
  const fs::path names = ui::ResolveCase((dataFolder / kNamesFileName).string());
  const fs::path csv = ui::ResolveCase((dataFolder / kCsvFileName).string());
  const fs::path newValues = stagingFolder / "INPUT1.TMP", newNames = stagingFolder / "INPUT2.TMP",
                 newCsv = stagingFolder / "INPUTCSV.TMP";
  const auto removeStaged = [&] {
    std::error_code ec;
    fs::remove(newValues, ec);
    fs::remove(newNames, ec);
    fs::remove(newCsv, ec);
  };
  std::string cause;
  if (!WriteVariableNames(newNames, set.names, set.comment, &cause, WriteMode::Scratch) ||
      !WriteDataMatrix(newValues, set.header, set.values, {}, &cause, WriteMode::Scratch)) {
    removeStaged();
    r.message = "The new data set could not be written (" + cause + "). The data set is unchanged.";
    return r;
  }
  std::vector<FileReplacement> files = {{newValues, values.filename().string(), SourceUse::Move},
                                        {newNames, names.filename().string(), SourceUse::Move}};
  // The CSV copy follows the data set, or goes: it never shows another one.
  const bool csvMade = ExportCSV(newCsv, newValues, newNames, WriteMode::Scratch);
  if (csvMade) files.push_back({newCsv, csv.filename().string(), SourceUse::Move});
  std::string error;
  r.outcome = ReplaceFilesTogether(dataFolder, files, &error);
  removeStaged();
  if (r.outcome == ReplaceOutcome::Unchanged) {
    r.message = "The new data set could not be put in place (" + error + "). The data set is unchanged.";
    return r;
  }
  if (!csvMade) {
    std::error_code ec;
    const std::string shown = dataFolder.filename().string() + "\\" + kCsvFileName;
    if (fs::exists(fs::symlink_status(csv, ec))) {
      r.notice = fs::remove(csv, ec) ? "The CSV copy of the data set, " + shown +
                                           ", could not be made anew and has been removed, so that it does not "
                                           "show the data set as it was."
                                     : "The CSV copy of the data set, " + shown + ", could not be made anew, nor " +
                                           "removed (" + ec.message() + "): it shows the data set as it was.";
    }
  }
  if (r.outcome == ReplaceOutcome::Pending) r.message = PendingCommitMessage(dataFolder, error, "new data set");
  return r;
}

}  // namespace tav

namespace tav {

bool ReportDataSetReplacement(const DataSetReplacement& r) {
  const std::string title = "Tavolin module " + ProgramName();
  if (!r.message.empty()) ShowMessage(r.message, 0, title);
  if (!r.notice.empty()) ShowMessage(r.notice, 0, title);
  return r.outcome != ReplaceOutcome::Unchanged;
}

}  // namespace tav
