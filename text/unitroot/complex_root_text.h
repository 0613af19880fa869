#pragma once
// The texts of the complex unit root program: the listing of the
// standardized periodogram, the result of the complex unit root test and the
// tables of the AR(p) tests at the chosen cycles. Every line ends in CR LF.
// Columns are right-aligned to their width, and a number longer than its
// column pushes the row out instead of losing its leading digits.
#include <string>
#include <vector>

namespace tav {

struct PeriodogramListingHead {
  std::string variable;
  std::string firstLabel;  // the date labels of the first and last observation
  std::string lastLabel;
  int n = 0;
  int gridPoints = 0;  // 0 for the cycle grid k = 1..n
};

// The lines above the rows, the column heads included.
std::string PeriodogramListingHeader(const PeriodogramListingHead& head);
// Row k of the listing.
std::string PeriodogramListingRow(const PeriodogramListingHead& head, int k, double radius, double rhoHat);

// A cycle period as the results write it: two decimals, none when they are
// both 0 (12 and 12.50).
std::string CyclePeriodText(double period);

struct ComplexRootTestReport {
  std::string variable;
  std::vector<double> periods;
  std::vector<double> radius;
  std::vector<float> rhoOverN;
  float statistic = 0;
  float critical10 = 0;
  float critical5 = 0;
  float pValue = 0;
  bool scalesUnequal = false;  // the scale check of num/unitroot/complex_unit_root.h
};
// For two or more cycles the text states that the critical values take the
// components of equal scale, and, where the check finds them unequal, that
// the level is not guaranteed.
std::string ComplexRootTestText(const ComplexRootTestReport& report);

// The AR(p) tests for p = pFrom..pMax: joint[p - pFrom] the joint statistic
// over all periods; separate[j][p - pFrom] that of period j alone (empty for
// a single period, whose separate test is the joint one).
struct ArCycleTestReport {
  std::vector<double> periods;
  int pFrom = 0;
  int pMax = 0;
  std::vector<double> joint;
  std::vector<std::vector<double>> separate;
};
std::string ArCycleTestsText(const ArCycleTestReport& report);

}  // namespace tav
