#include "regression/model_review_loading.h"

#include "common/model_files.h"
#include "regression/step_lines.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

// "ln[f(z|b)] = Z(6), where z = (Z(1),..,Z(6))' and b = (b(1),..,b(3))'"
std::string ModelLine(const NonlinearMode& mode, int j, int n, int p) {
  const std::string L(1, mode.createdLetter);
  const std::string l(1, static_cast<char>(mode.createdLetter - 'A' + 'a'));
  auto ref = [&](int i) { return L + "(" + std::to_string(i) + ")"; };
  std::string line = mode.likelihood() ? "ln[f(z|b)] = " : "g[" + l + ",b] = ";
  line += ref(j) + ", where ";
  if (n == 1) line += l + " = " + ref(1);
  if (n == 2) line += l + " = (" + ref(1) + "," + ref(2) + ")'";
  if (n > 2) line += l + " = (" + ref(1) + ",..," + ref(n) + ")'";
  line += " and ";
  if (p == 1) line += "b = b(1)";
  if (p == 2) line += "b = (b(1),b(2))'";
  if (p > 2) line += "b = (b(1),..,b(" + std::to_string(p) + "))'";
  return line;
}

}  // namespace

ModelLoad LoadModelForReview(const std::filesystem::path& file, const NonlinearMode& mode,
                             const std::vector<std::string>& initialNames) {
  ModelLoad load;
  const auto list = ReadModelFile(file);
  if (!list) return load;
  const int k = static_cast<int>(initialNames.size());
  if (list->initialVariables && *list->initialVariables != k) {
    load.message = "The initial number of variables, including the constant 1, on which the model was based is " +
                   NumToText(*list->initialVariables) + " while the current number of initial variables is " +
                   NumToText(k) +
                   ". Therefore, this model is incompatible with the current selection of initial "
                   "variables!";
    return load;
  }
  ReviewedModel m;
  for (int i = 0; i < k; ++i)
    m.lines.push_back(std::string(1, mode.initialLetter) + "(" + std::to_string(i + 1) +
                      ")=" + std::string(TrimBlanks(initialNames[static_cast<size_t>(i)])));
  int variables = k;
  int available = k;
  int parameters = 0;
  bool modelReached = false;
  for (const ModelStep& step : list->steps) {
    const int c = static_cast<int>(step.arguments.size());
    m.fields.push_back(NumToText(c));
    for (int a : step.arguments) m.fields.push_back(NumToText(a));
    m.fields.push_back(StepText(step));
    // A combination may take only as many variables as the steps before
    // made available (every argument of another step counts as one).
    const bool linear = step.transformation == "Linear combination";
    const bool multiplicative = step.transformation == "Multiplicative combination";
    if ((linear || multiplicative) && c > available) {
      load.message = std::string("Attempt to take a ") + (linear ? "linear" : "multiplicative") +
                     " combination of more variables than available!";
      return load;
    }
    available += linear || multiplicative ? 1 : c;
    if (step.transformation == "Model") {
      if (!modelReached) {
        m.variables = variables;
        m.parameters = parameters;
        modelReached = true;
      }
      if (!mode.moments()) m.lines.push_back(ModelLine(mode, step.arguments.front(), variables, parameters));
      continue;
    }
    const StepLines made = LinesOfStep(StepText(step), step.arguments, parameters, variables, mode.createdLetter);
    m.lines.insert(m.lines.end(), made.lines.begin(), made.lines.end());
    m.hasIntegral = m.hasIntegral || made.integral;
    // A step the run-time does not know creates one variable per argument.
    variables = made.variables > variables ? made.variables : variables + c;
    parameters = made.parameters;
  }
  if (!modelReached) {
    m.variables = variables;
    m.parameters = parameters;
  }
  m.lines.push_back("");
  load.model = std::move(m);
  return load;
}

}  // namespace tav
