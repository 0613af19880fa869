#pragma once
// The data of a nonlinear model, read from the hand-over files of the model
// specification (Y.TMP, X.TMP and OBS.TMP in the data folder): one row per
// observation of the estimation sample (the third flag of OBS.TMP is 1), in
// the data set's order; column 0 the dependent variable, columns 1..k the
// columns of X.TMP (the initial variables X(1)..X(k) of the model).
#include <Eigen/Core>
#include <filesystem>

#include "files/observation_flags_file.h"
#include "files/read_failure.h"
#include "files/variable_file.h"

namespace tav {

// The three files as read and found to agree, for a caller that needs the
// whole series beside the model data (the estimation's results use every
// observation, not only the sample's).
struct ModelDataFiles {
  ObservationFlagsFile observations;
  SeriesSet y;  // one series
  SeriesSet x;  // at least one
};

// A failure names the file at fault: missing or damaged, holding another
// number of observations than OBS.TMP, a Y.TMP with other than one column,
// an X.TMP without columns, or an empty estimation sample.
ReadResult<ModelDataFiles> ReadModelDataFiles(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                              const std::filesystem::path& observationsFile);

// The model data of files that ReadModelDataFiles accepted.
Eigen::MatrixXd ModelDataOf(const ModelDataFiles& files);

// ReadModelDataFiles, then ModelDataOf.
ReadResult<Eigen::MatrixXd> LoadModelData(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                          const std::filesystem::path& observationsFile);

// The same for the files of the running program's data folder.
ReadResult<Eigen::MatrixXd> LoadModelData();
ReadResult<ModelDataFiles> ReadModelDataFiles();

}  // namespace tav
