#include "forms/estimation_form_support.h"

#include <cmath>

#include "common/dialogs.h"
#include "text/core/numtext.h"

namespace tav {

bool CheckNewtonStoppingRules(ui::Control& change, ui::Control& iterations, const std::string& defaultChange,
                              const std::string& defaultIterations) {
  bool ok = true;
  const NumberReading stop = ReadNumber(change.text());
  if (!stop.valid || !(stop.value > 0)) {
    ShowMessage("Maximum absolute change of the parameters must be positive. Try again", 0, "Error in stopping rule");
    change.setText(defaultChange);
    change.setFocus();
    ok = false;
  }
  const NumberReading limit = ReadNumber(iterations.text());
  const double rounded = limit.valid ? std::nearbyint(limit.value) : 0;
  if (!limit.valid || !(rounded > 0) || rounded > 32767) {
    ShowMessage("Maximum number of iterations must be positive. Try again", 0, "Error in stopping rule");
    iterations.setText(defaultIterations);
    iterations.setFocus();
    ok = false;
  } else {
    iterations.setText(std::to_string(static_cast<int>(rounded)));
  }
  return ok;
}

}  // namespace tav
