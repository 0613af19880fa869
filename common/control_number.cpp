#include "common/control_number.h"

#include <string>

#include "common/number_entry.h"
#include "common/session.h"

namespace tav {

double ControlNumber(ui::Control& control) {
  std::string text = control.text();
  const std::string before = text;
  const NumberEntry e = TextToNum(text);
  if (e.cancelled) EndModule();
  if (text != before) control.setText(text);
  return e.value;
}

}  // namespace tav
