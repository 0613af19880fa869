#pragma once
// The texts that describe a data set and a variable when variables are
// stored in the database: the description shown beside the variables, and
// the data information kept with each stored variable.
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "data/database_files.h"

namespace tav {

// The observations of a variable that hold a value: first and last (from 1;
// 0 when none does) and the missing ones between them.
struct AvailableRange {
  int first = 0;
  int last = 0;
  int gaps = 0;
};
AvailableRange FindAvailableRange(const std::vector<double>& values, double missingCode);

// Lines joined by CR LF, the last without a line break.
std::string DataSetHeaderText(const DataSetHeader& header);

// The data information of one variable of the data set: its type, size,
// first and last dates and what is missing. labels[t - 1] is the label of
// observation t.
std::string VariableInformation(const DataSetHeader& header, const std::vector<double>& values,
                                const std::vector<std::string>& labels);

// The labels of observations 1 to n as the database stores them.
std::vector<std::string> StoredObservationLabels(const DataSetHeader& header);

// What the database keeps as a variable's information: each line of the
// variable's information trimmed and ended by CR LF, then the general
// comment, trimmed.
std::string StoredInformation(const std::string& information, const std::string& comment);

// Variable values of a data set with header, as the database stores them
// (first and last record are set when the variable is added).
StoredVariable MakeStoredVariable(const DataSetHeader& header, const std::string& name, const std::string& information,
                                  const std::vector<double>& values);

}  // namespace tav
