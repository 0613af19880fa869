#include "text/core/observation_label.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "text/core/numtext.h"

namespace tav {

ObservationLabelResult Observation(int t, int dataType, int firstYear, int firstPeriod, int periodsPerYear) {
  // The label's year is a 16-bit number in the data set's header; a year
  // beyond that range cannot be labelled and gets the empty label.
  auto yearText = [](long year) {
    if (year < std::numeric_limits<int16_t>::min() || year > std::numeric_limits<int16_t>::max()) return std::string();
    return std::to_string(year);
  };
  if (dataType == 0 || dataType == 1) return {yearText(static_cast<long>(firstYear) + t - 1)};
  if (dataType < 2 || dataType > 4) return {};
  if (periodsPerYear == 0) return {{}, true};

  const long ppy = periodsPerYear;
  long year = 0, period = 0;
  if (t <= ppy - firstPeriod + 1) {
    year = firstYear;
    period = static_cast<long>(firstPeriod) + t - 1;
  } else {
    const long d = static_cast<long>(t) + firstPeriod - ppy - 2;
    year = firstYear + 1 + d / ppy;
    period = d % ppy + 1;
  }
  std::string label = yearText(year);
  if (label.empty()) return {};
  const size_t width = std::to_string(ppy).size();
  std::string digits = std::to_string(period < 0 ? -period : period);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return {label + "." + (period < 0 ? "-" : "") + digits};
}

ObservationLabelResult ObservationLabelOf(double t, const ObservationDating& dating) {
  const double r = std::nearbyint(t);
  const int whole = (r > 32767 || r < -32768 || std::isnan(r)) ? 0 : static_cast<int>(r);
  return Observation(whole, dating.dataType, dating.firstYear, dating.firstPeriod, dating.periodsPerYear);
}

ObservationLabelResult InformativeLabelOf(int t, const ObservationDating& dating) {
  ObservationLabelResult r = ObservationLabelOf(t, dating);
  if (r.label.empty()) return r;
  // A label is made of digits, "." and "-" only, so it always reads as a
  // number; "1959" for observation 1959 says nothing more than the index.
  const NumberReading value = ReadNumber(r.label);
  if (value.valid && value.value == t) r.label.clear();
  return r;
}

}  // namespace tav
