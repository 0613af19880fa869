#pragma once
// The three files in which CROSSTAB shows the selected data: a table for
// reading (columns numbered, aligned on their decimals, "N.A." for missing
// values), a data file in the suite's space-delimited text format, and a CSV
// file with the separator and decimal mark of the system. Lines end in CR LF.
#include <Eigen/Core>

#include <string>
#include <vector>

namespace tav {

struct DataTableInput {
  std::vector<std::string> names;   // k trimmed variable names
  Eigen::MatrixXd values;           // n x k
  double missingCode = 0;           // 0: no value is missing
  bool observationColumn = true;    // the labels first, headed by labelKind
  std::vector<std::string> labels;  // n observation labels
  std::string labelKind;            // "Observation", "Year", "Quarter" or "Month"
  bool decimalComma = false;        // the system writes a decimal comma
};

// "Observation" for data types 0 and 4, "Year", "Quarter", "Month" for 1 to 3.
std::string LabelKindName(int dataType);

// The value with 9 decimals, "." as mark, trimmed (-3.25 -> "-3.250000000").
std::string NineDecimals(double value);
// The number of "0" at the end of the text.
int CountTrailingZeros(const std::string& text);

std::string DataTableText(const DataTableInput& in);       // CROSSTAB.TMP
std::string SpaceDelimitedText(const DataTableInput& in);  // SDT_DATA.TMP
std::string DataTableCsv(const DataTableInput& in);        // TMP.CSV

}  // namespace tav
