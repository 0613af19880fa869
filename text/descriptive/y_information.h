#pragma once
// The lines of the dependent-variable information: the observations used,
// the range and mean, and the advice and refusals that follow from the
// variable's kind and the program.
#include <string>
#include <vector>

#include "num/descriptive/y_characteristics.h"
#include "text/core/observation_label.h"

namespace tav {

// How the advice adapts to the program that asks (one of its selection
// traits).
enum class YAdvice { General, DiscreteChoice, Poisson, Tobit };

// The observation lines of one variable: the short form when the chosen
// sample (f, l) equals the valid range of the dependent variables
// (validFirst, validLast), else the six lines of the subsample. Dated series
// (data type above 0) show the labels that say more than the index. A broken
// dating (ObservationDating::broken) gives the lines without labels; callers
// report it before.
std::vector<std::string> ObservationLines(int f, int l, int validFirst, int validLast, int n,
                                          const ObservationDating& dating);

// Minimum, maximum and mean in exponent form, right-aligned to one column.
std::vector<std::string> StatisticsLines(const YCharacteristics& c);

struct [[nodiscard]] YVerdict {
  std::vector<std::string> lines;
  bool refused = false;    // Continue stays disabled
  bool tobitInfo = false;  // the Tobit program refused an integer variable with minimum 0
};

// The advice for dependent variable of k (advice for k = 1 only; the
// discrete-choice refusal for any k).
YVerdict AdviseY(const YCharacteristics& c, int k, YAdvice program);

}  // namespace tav
