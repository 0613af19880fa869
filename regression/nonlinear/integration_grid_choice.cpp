#include "regression/nonlinear/integration_grid_choice.h"

#include <limits>

namespace tav {

void IntegrationGridChoice::up() {
  // The count is 16-bit: the last step that fits is kept.
  if (m <= std::numeric_limits<int16_t>::max() - 100) m = static_cast<int16_t>(m + 100);
}

void IntegrationGridChoice::down() { m = static_cast<int16_t>(m - 100 <= 100 ? 100 : m - 100); }

std::string IntegrationGridChoice::defaultCaption() const {
  return "Make m = " + std::to_string(m) + " the default value";
}

std::string IntegrationGridChoice::chooseCaption() const { return "Choose m = " + std::to_string(m); }

std::string IntegrationExplanation(int16_t m) {
  const std::string end = "\r\n";
  std::string t =
      "You have chosen an integral as transformation that has to be computed numerically. The default numerical "
      "integration procedure is the following. ";
  t += "Given the function f(x) to be integrated, the integrant x is replaced by a function h(u) on [0,1] such that "
       "the integral of f(x)dx now becomes ";
  t += "the integral from 0 to 1 of g(u)du, where" + end;
  t += "     g(u) = f(h(u))|h'(u)|," + end;
  t += "with h'(u) the derivative of h(u). For example, if f(x) is integrated from 0 to infinity then " + end;
  t += "     h(u) = u/(1-u) and h'(u) = 1/(1-u)^2. " + end;
  t += "The integral is now approximated by the mean of g(u(j)) for j=1,..,m, where " + end;
  t += "     u(j) =  (j- 0.5)/m." + end;
  t += "The default value of m is: m = 500";
  t += m == 500 ? ", which is the current value. " : ", but the current value is " + std::to_string(m) + ". ";
  t += "You may change m now in steps of 100, with a minimum of 100. " + end;
  return t;
}

}  // namespace tav
