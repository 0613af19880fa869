#pragma once
// The texts of the KVB test window: the header (the test, its reference,
// the model, the estimates, the statistic; the matrix B follows it, written
// by the window), the parameter lines, and the result lines of a test.
#include <Eigen/Core>
#include <string>
#include <vector>

namespace tav {

// One line per parameter, all of one length (trailing blanks included):
// "b(1)=  1.234567 X(1)=income".
std::vector<std::string> KvbParameterLines(const std::vector<std::string>& names, const Eigen::VectorXd& b);
// The same lines as the list shows them: lines longer than 70 characters are
// cut to 66 and end in "... " when the cut part holds more than blanks, else
// in four blanks.
std::vector<std::string> KvbListLines(const std::vector<std::string>& lines);

// The header up to the line that introduces B, each line ended by CR LF.
std::string KvbHeaderText(const std::string& yName, const std::vector<std::string>& names, const Eigen::VectorXd& b,
                          double n);

// "KVB test statistic: " and F, then the decisions at 10 % and 5 % for
// m up to 30, or the line that there are no critical values beyond.
std::vector<std::string> KvbResultLines(double F, int m);

// The restrictions in matrix form as the KVB window writes them.
std::vector<std::string> KvbMatrixFormLines(const Eigen::MatrixXd& R, const Eigen::VectorXd& c);

}  // namespace tav
