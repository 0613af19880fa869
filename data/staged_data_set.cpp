#include "data/staged_data_set.h"

#include <system_error>

#include "files/session_file_names.h"
#include "platform/files.h"

namespace tav {
namespace fs = std::filesystem;

NewStagedDataSet::NewStagedDataSet(const std::string& workFolder)
    : workFolder_(workFolder),
      values_(ui::JoinPath(workFolder, std::string(kValuesFileName) + kBeingWrittenSuffix)),
      names_(ui::JoinPath(workFolder, std::string(kNamesFileName) + kBeingWrittenSuffix)),
      csv_(ui::JoinPath(workFolder, std::string(kCsvFileName) + kBeingWrittenSuffix)) {}

NewStagedDataSet::~NewStagedDataSet() {
  std::error_code ec;
  for (const fs::path& p : {values_, names_, csv_}) fs::remove(p, ec);
}

bool NewStagedDataSet::Write(const DataSetHeader& header, const Eigen::Ref<const Eigen::MatrixXd>& values,
                             const std::vector<std::string>& names, const std::string& comment,
                             const ProgressCallback& progress, std::string& error) {
  withCsv_ = false;
  return WriteDataMatrix(values_, header, values, progress, &error, WriteMode::Scratch) &&
         WriteVariableNames(names_, names, comment, &error, WriteMode::Scratch);
}

bool NewStagedDataSet::WriteCsvCopy(std::string& error) {
  withCsv_ = ExportCSV(csv_, values_, names_, WriteMode::Scratch);
  if (!withCsv_) error = "Cannot write " + csv_.string();
  return withCsv_;
}

ReplaceOutcome NewStagedDataSet::Stage(std::string& error) const {
  std::vector<FileReplacement> files = {{values_, kValuesFileName, SourceUse::Move},
                                        {names_, kNamesFileName, SourceUse::Move}};
  if (withCsv_) files.push_back({csv_, kCsvFileName, SourceUse::Move});
  return ReplaceFilesTogether(workFolder_, files, &error);
}

}  // namespace tav
