#pragma once
// Labels of the observations of a dated data set ("1959", "1990.01",
// "1990.1"), made from the dating in the data set's header. A header that
// cannot date its observations is reported, not acted on: what the user is
// told, and whether the program goes on, is the caller's decision.
#include <string>

namespace tav {

// The dating fields of a data set's header.
struct ObservationDating {
  int dataType = 0;  // 0 cross-section, 1 annual, 2 quarterly, 3 monthly, 4 other periods per year
  int firstYear = 0;
  int firstPeriod = 0;
  int periodsPerYear = 0;

  // Data type 2 to 4 without periods per year: no label can be made.
  bool broken() const { return dataType >= 2 && dataType <= 4 && periodsPerYear == 0; }
};

struct [[nodiscard]] ObservationLabelResult {
  std::string label;
  bool brokenHeader = false;  // the dating is broken; the label is empty
};

// The label of observation t (counted from 1) of a data set of the given data
// type: "1959" for annual data, "1990.01" for monthly, "1990.1" for
// quarterly, the period padded to the number of digits of periods per year.
// Other data types give the empty label, as does a year beyond 16 bits.
ObservationLabelResult Observation(int t, int dataType, int firstYear, int firstPeriod, int periodsPerYear);

// The same for t as a number of the program's arithmetic: rounded to the
// nearest whole number; t beyond the 16-bit range is read as 0.
ObservationLabelResult ObservationLabelOf(double t, const ObservationDating& dating);

// The label of observation t when it says more than t itself (dated series);
// empty otherwise.
ObservationLabelResult InformativeLabelOf(int t, const ObservationDating& dating);

}  // namespace tav
