/*
 * Reads the three hand-over files and joins the observations of the estimation sample into one
 * matrix. The observations file is read first, because its number of flags is the length demanded
 * of the two variable files. ReadModelDataFiles does the checking and ModelDataOf relies on it
 * without testing again, so the matrix is to be built from a result that was accepted. The
 * overloads without arguments supply the paths of the data folder.
 */
#include "files/model_data.h"

#include <utility>

#include "files/handover_lines.h"

namespace tav {

namespace {

ReadFailure Refused(const std::filesystem::path& path, const std::string& cause) {
  return ReadFailure::OfFile(path, cause);
}

}  // namespace

ReadResult<ModelDataFiles> ReadModelDataFiles(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                              const std::filesystem::path& observationsFile) {
  auto flags = ReadObservationFlagsFile(observationsFile);
  if (!flags) return Refused(observationsFile, "the file is missing or not in its layout");
  const int n = static_cast<int>(flags->flags.size());
  auto y = ReadVariableFile(yFile, n);
  if (!y) return Refused(yFile, "the file is missing, damaged or holds another number of observations");
  // ModelDataOf takes column 0 of this set and no other, so a second series would go unused
  // without a word.
  if (y->names.size() != 1) return Refused(yFile, "the file does not hold exactly one series");
  auto x = ReadVariableFile(xFile, n);
  if (!x) return Refused(xFile, "the file is missing, damaged or holds another number of observations");
  if (x->names.empty()) return Refused(xFile, "the file holds no series");
  // Files can agree in length and still have no flag c equal to 1; the matrix would then have no
  // rows, so this is refused here.
  bool anyInSample = false;
  for (const ObservationFlag& f : flags->flags) anyInSample = anyInSample || f.c == 1;
  if (!anyInSample) return Refused(observationsFile, "the estimation sample holds no observation");
  return ModelDataFiles{std::move(*flags), std::move(*y), std::move(*x)};
}

Eigen::MatrixXd ModelDataOf(const ModelDataFiles& files) {
  const std::vector<ObservationFlag>& flags = files.observations.flags;
  // The sample is counted before the matrix is made, so that it is allocated once at its final
  // size.
  Eigen::Index rows = 0;
  for (const ObservationFlag& f : flags) rows += f.c == 1 ? 1 : 0;
  const Eigen::Index k = files.x.values.cols();
  Eigen::MatrixXd data(rows, k + 1);
  Eigen::Index r = 0;
  // t runs over the whole data set and r over the rows filled so far. With c = 1, 0, 1 and two
  // columns in x, the matrix is 2 by 3, and observations 0 and 2 go to rows 0 and 1.
  for (size_t t = 0; t < flags.size(); ++t) {
    if (flags[t].c != 1) continue;
    const auto row = static_cast<Eigen::Index>(t);
    data(r, 0) = files.y.values(row, 0);
    data.row(r).tail(k) = files.x.values.row(row);
    ++r;
  }
  return data;
}

ReadResult<Eigen::MatrixXd> LoadModelData(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                          const std::filesystem::path& observationsFile) {
  const auto files = ReadModelDataFiles(yFile, xFile, observationsFile);
  if (!files) return files.failure();
  return ModelDataOf(*files);
}

ReadResult<Eigen::MatrixXd> LoadModelData() {
  return LoadModelData(DataFolderFile(kYFile), DataFolderFile(kXFile), DataFolderFile(kObservationFlagsFile));
}

ReadResult<ModelDataFiles> ReadModelDataFiles() {
  return ReadModelDataFiles(DataFolderFile(kYFile), DataFolderFile(kXFile), DataFolderFile(kObservationFlagsFile));
}

}  // namespace tav
