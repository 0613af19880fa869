#include "common/observation_label.h"

#include <cmath>

#include "common/numtext.h"
#include "common/session.h"

namespace tav {

std::string ObservationLabel(double t) {
  const Session& s = S();
  const double r = std::nearbyint(t);
  const int whole = (r > 32767 || r < -32768 || std::isnan(r)) ? 0 : static_cast<int>(r);
  return Observation(whole, s.DataType, s.FirstYear, s.FirstPeriod, s.PeriodsPerYear);
}

}  // namespace tav
