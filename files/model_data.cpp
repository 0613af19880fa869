#include "files/model_data.h"

#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"

namespace tav {

namespace {

ReadFailure Refused(const std::filesystem::path& path, const std::string& cause) {
  return ReadFailure::OfFile(path, cause);
}

}  // namespace

ReadResult<Eigen::MatrixXd> LoadModelData(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                          const std::filesystem::path& observationsFile) {
  const auto flags = ReadObservationFlagsFile(observationsFile);
  if (!flags) return Refused(observationsFile, "the file is missing or not in its layout");
  const int n = static_cast<int>(flags->flags.size());
  const auto y = ReadVariableFile(yFile, n);
  if (!y) return Refused(yFile, "the file is missing, damaged or holds another number of observations");
  if (y->names.size() != 1) return Refused(yFile, "the file does not hold exactly one series");
  const auto x = ReadVariableFile(xFile, n);
  if (!x) return Refused(xFile, "the file is missing, damaged or holds another number of observations");
  if (x->names.empty()) return Refused(xFile, "the file holds no series");
  Eigen::Index rows = 0;
  for (const ObservationFlag& f : flags->flags) rows += f.c == 1 ? 1 : 0;
  if (rows == 0) return Refused(observationsFile, "the estimation sample holds no observation");
  const Eigen::Index k = x->values.cols();
  Eigen::MatrixXd data(rows, k + 1);
  Eigen::Index r = 0;
  for (int t = 0; t < n; ++t) {
    if (flags->flags[static_cast<size_t>(t)].c != 1) continue;
    data(r, 0) = y->values(t, 0);
    data.row(r).tail(k) = x->values.row(t);
    ++r;
  }
  return data;
}

ReadResult<Eigen::MatrixXd> LoadModelData() {
  return LoadModelData(DataFolderFile(kYFile), DataFolderFile(kXFile), DataFolderFile(kObservationFlagsFile));
}

}  // namespace tav
