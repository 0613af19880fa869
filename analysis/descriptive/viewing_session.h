#pragma once
// What the descriptive programs share: they only look at the data set, so
// their restart of the variable selection deletes no file of the data folder,
// and their values come from the selection store with the missing-value
// code skipped as each program asks.
#include <Eigen/Core>
#include <functional>
#include <vector>

namespace tav {

// Makes the variable selection restart without deleting hand-over files and
// run setSettings first, so the selection gets the program's settings again.
void StartViewingProgram(std::function<void()> setSettings);

// How missing values of a selected variable are skipped.
enum class MissingValueSkip {
  OwnValues,         // each variable its own missing values
  WholeObservation,  // an observation at which any selected variable is missing
};

// The usable values of selected variable j (from 1) at the observations
// first..last (from 1), in observation order.
std::vector<double> UsableValues(int j, int first, int last, MissingValueSkip skip);

// The complete observations of first..last as rows, one column a selected variable.
Eigen::MatrixXd CompleteObservations(int first, int last);

}  // namespace tav
