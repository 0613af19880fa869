#pragma once
// What the descriptive programs share: they only look at the data set, so
// their restart of the variable selection deletes no file of the data folder,
// and their values come from the selection store with the missing-value
// code skipped as each program asks.
#include <Eigen/Core>
#include <functional>
#include <string>
#include <vector>

namespace tav {

// Makes the variable selection restart without deleting hand-over files and
// run setSettings first, so the selection gets the program's settings again.
void StartViewingProgram(std::function<void()> setSettings);

// The selection road of a program that takes variables and then a range of
// observations before its own first form.
struct ViewingSelection {
  int minimum = 1;
  int maximum = 1;  // -1: as many as the data set holds
  std::string variablesTitle;
  std::string observationsTitle;
  std::string firstForm;  // the program's form after the observations
  std::string observationsForm = "SELOBS";
};

// StartViewingProgram with these selection settings; `before` runs first at
// each start, e.g. to delete the program's own pictures.
void StartViewingProgram(const ViewingSelection& selection, std::function<void()> before = {});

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
