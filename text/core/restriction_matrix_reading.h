#pragma once
// A matrix H of restrictions on cointegrating vectors as a user types it in
// a text box, read for the tests of restrictions of the cointegration
// programs.
#include <Eigen/Core>
#include <string>
#include <vector>

namespace tav {

// H as typed: one line a series, the numbers of a line separated by
// blanks, "." or "," as decimal mark, quotes around a line and empty lines
// ignored. Corrupt: more lines than series or more numbers on a line than
// series; incorrect: fewer lines, lines of unequal length, as many columns
// as series (H would restrict nothing), or a word that is no number.
struct RestrictionMatrixReading {
  enum class Problem { None, Corrupt, Incorrect } problem = Problem::None;
  Eigen::MatrixXd H;         // k x s
  int rows = 0;              // the lines read, whatever the problem: k when there is none
  std::vector<int> lengths;  // the count of numbers on each line read
  std::string notNumber;     // the first word that is no number; empty when every word is one
};
RestrictionMatrixReading ReadRestrictionMatrix(const std::string& text, int k);

// What a reading of other than k lines is told ("Matrix H below has 2 rows,
// but it needs 3 rows: one for each series. Try again", what naming H);
// empty for a reading without a problem or of k lines.
std::string RestrictionRowsProblem(const RestrictionMatrixReading& h, int k, const std::string& what = "Matrix H");

// What every program that reads H tells of a reading it cannot test: the
// rows above, then a word that is no number, then the columns H has and
// needs (1 up to fewer than k and at most maxColumns: "Matrix H below has 3
// columns, but it needs 1 to 2 columns. Try again", or the row whose
// numbers are too many for that or unlike the first row's); empty for H
// read.
std::string RestrictionReadingProblem(const RestrictionMatrixReading& h, int k, int maxColumns,
                                      const std::string& what = "Matrix H");

}  // namespace tav
