#pragma once
// The data of a nonlinear model, read from the hand-over files of the model
// specification (Y.TMP, X.TMP and OBS.TMP in the data folder): one row per
// observation of the estimation sample (the third flag of OBS.TMP is 1), in
// the data set's order; column 0 the dependent variable, columns 1..k the
// columns of X.TMP (the initial variables X(1)..X(k) of the model).
#include <Eigen/Core>
#include <filesystem>

#include "files/read_failure.h"

namespace tav {

// A failure names the file at fault: missing or damaged, holding another
// number of observations than OBS.TMP, a Y.TMP with other than one column,
// an X.TMP without columns, or an empty estimation sample.
ReadResult<Eigen::MatrixXd> LoadModelData(const std::filesystem::path& yFile, const std::filesystem::path& xFile,
                                          const std::filesystem::path& observationsFile);

// The same for the files of the running program's data folder.
ReadResult<Eigen::MatrixXd> LoadModelData();

}  // namespace tav
