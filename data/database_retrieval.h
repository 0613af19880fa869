#pragma once
// A new data set from variables of the database: the chosen variables are
// put side by side on their observation labels, one row a label from the
// earliest first label to the latest last one, with -99999.99 where a
// variable has no observation.
#include <Eigen/Dense>

#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "data/database_files.h"

namespace tav {

inline constexpr double kRetrievedMissingCode = -99999.99;

struct RetrievedDataSet {
  enum class Status {
    Built,
    Nothing,               // no variable chosen
    DifferentFrequencies,  // periods per year differ
    TooManyRows,           // the rows would pass 32767: cut there
  } status = Status::Nothing;
  std::vector<std::string> rowLabels;  // n labels
  // n x (m + 1): column 0 the label's number, then the variables in order.
  Eigen::MatrixXd values;
  std::vector<std::string> names;  // m + 1: the label variable's name, then the variables'
  DataSetHeader header;            // of the new data set
};

// The name of the label variable of a data type ("Year", "Quarter", ...).
std::string LabelVariableName(int dataType);

// The successor of a row label in a data type's dating ("1990.4" -> "1991.1"
// with 4 periods a year, "1959" -> "1960"); empty when label is none.
std::string NextObservationLabel(const std::string& label, int dataType, int periodsPerYear);

// Aligns the variables, all of one data type, in the order given. A row's
// label is the label that follows the current one in a variable that holds
// both; where no chosen variable holds the next label (their spans leave a
// gap or only touch), the next label is the successor in the dating, so
// the rows go on to the latest last label and a gap's rows hold missing
// values only. The first year and period are those of the first variable
// with the earliest first label.
RetrievedDataSet AlignVariables(const std::vector<StoredVariable>& variables);

}  // namespace tav
