// Interim display lines until the run-time's own display lines land: the
// counts follow the catalogue, the right-hand sides are generic.
#include "regression/step_lines.h"

#include "common/model_files.h"
#include "num/nonlinear/transformation_catalogue.h"

namespace tav {

StepLines LinesOfStep(std::string_view stepText, const std::vector<int>& arguments, int parameters, int variables,
                      char letter) {
  StepLines out;
  out.parameters = parameters;
  out.variables = variables;
  const ModelStep step = StepOfText(stepText);
  const auto code = RecogniseTransformation(step.transformation);
  if (!code) return out;
  const std::string L(1, letter);
  auto ref = [&](int j) { return L + "(" + std::to_string(j) + ")"; };
  const std::string comment = step.comment.empty() ? "" : " {= " + step.comment + "}";
  out.integral = NeedsIntegrationGrid(*code);
  if (ShapeOf(*code) == StepShape::Elementwise) {
    for (int j : arguments)
      out.lines.push_back(ref(++out.variables) + "=" + step.transformation + "[" + ref(j) + "]" + comment);
  } else if (ShapeOf(*code) == StepShape::Combining) {
    std::string rhs;
    for (size_t i = 0; i < arguments.size(); ++i) {
      if (i > 0) rhs += ",";
      rhs += UsesParameters(*code)
                 ? "b(" + std::to_string(parameters + static_cast<int>(i) + 1) + ")" + ref(arguments[i])
                 : ref(arguments[i]);
    }
    out.lines.push_back(ref(++out.variables) + "=" + step.transformation + "[" + rhs + "]" + comment);
    if (UsesParameters(*code)) out.parameters += static_cast<int>(arguments.size());
  }
  return out;
}

}  // namespace tav
