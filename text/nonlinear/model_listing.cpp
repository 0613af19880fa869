#include "text/nonlinear/model_listing.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/nonlinear/evaluation_messages.h"
#include "text/nonlinear/step_text.h"

namespace tav {

namespace {

std::string_view TrimLeadingBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

ModelListingResult Refused(std::string message, const ModelListingInputs& in) {
  ModelListingResult r;
  r.message = std::move(message);
  r.title = UpperCase(in.programName);
  return r;
}

std::string VariablesDescription(int N, const DisplayStyle& s) {
  const std::string l(1, static_cast<char>(s.letter - 'A' + 'a'));
  if (N == 1) return l + " = " + VariableRef(1, s);
  if (N == 2) return l + " = (" + VariableRef(1, s) + "," + VariableRef(2, s) + ")'";
  return l + " = (" + VariableRef(1, s) + ",.." + "," + VariableRef(N, s) + ")'";
}

std::string ParametersDescription(int p) {
  if (p == 1) return "b = b(1)";
  if (p == 2) return "b = (b(1),b(2))'";
  if (p > 2) return "b = (b(1),..,b(" + Whole(p) + "))'";
  return {};
}

}  // namespace

ModelStepSources StepSourcesOf(const ModelFileContent& file) {
  ModelStepSources out;
  for (size_t i = 0; i < file.steps.size(); ++i) {
    const SplitStepText split = SplitTransformationComment(file.steps[i].text);
    const StepConstant c = TransformationConstant(split.transformation);
    if (!c.valid && out.ok) {
      out.ok = false;
      out.badStep = static_cast<int>(i) + 1;
    }
    out.steps.push_back({file.steps[i].arguments, split.transformation, split.comment, c.value});
  }
  return out;
}

ModelListingResult ListModelProgram(const ModelFileContent& file, const ModelListingInputs& in) {
  const int k = static_cast<int>(in.regressorNames.size());
  DisplayStyle style = in.style;
  style.lastInitialVariable = k;
  if (file.initialVariables > 0 && file.initialVariables != k)
    return Refused("The initial number of variables, including the constant 1, on which the model was based is " +
                       NumToText(file.initialVariables) + " while the current number of initial variables is " +
                       NumToText(k) +
                       ". Therefore, this model is incompatible with the current selection of initial variables!",
                   in);
  ModelListingResult result;
  ModelListing& out = result.listing;
  // First pass: the raw values, and no combination of more variables than exist.
  int available = k;
  for (const ModelFileStep& step : file.steps) {
    const int c = static_cast<int>(step.arguments.size());
    out.rawList.push_back(NumToText(c));
    for (int a : step.arguments) out.rawList.push_back(NumToText(a));
    out.rawList.push_back(step.text);
    const std::string part = SplitTransformationComment(step.text).transformation;
    const bool linear = part == "Linear combination";
    if (!linear && part != "Multiplicative combination") {
      available += c;
    } else if (available < c) {
      return Refused(linear ? "Attempt to take a linear combination of more variables than available!"
                            : "Attempt to take a multiplicative combination of more variables than available!",
                     in);
    } else {
      available += 1;
    }
  }
  // What the evaluation could not run is refused now rather than mid-estimation.
  const ModelStepSources sources = StepSourcesOf(file);
  if (!sources.ok)
    return Refused("The constant in step " + Whole(sources.badStep) + " of the model is not a number.", in);
  const PreparedModelProgram prepared =
      PrepareModelProgram(sources.steps, k, {.treatmentAvailable = in.treatmentAvailable});
  if (prepared.status != NumericStatus::Success) {
    std::vector<std::string> parts;
    for (const ModelStepSource& s : sources.steps) parts.push_back(s.transformation);
    const ProgramRefusal refusal = ModelProgramRefusal(prepared, parts, in.programName);
    ModelListingResult r;
    r.message = refusal.text;
    r.title = refusal.title;
    return r;
  }

  for (int i = 1; i <= k; ++i)
    out.displayLines.push_back(VariableRef(i, style) + "=" +
                               std::string(TrimLeadingBlanks(in.regressorNames[static_cast<size_t>(i - 1)])));
  DisplayCounters counters{k, 0};
  int conditional = 0, unconditional = 0;
  for (size_t s = 0; s < file.steps.size(); ++s) {
    const ModelStepSource& step = sources.steps[s];
    if (step.transformation != "Model") {
      StepLines lines = TransformationLines(file.steps[s].text, step.constant, step.arguments, counters, style);
      out.needsIntegrationGrid = out.needsIntegrationGrid || lines.needsIntegrationGrid;
      for (std::string& line : lines.lines) out.displayLines.push_back(std::move(line));
      continue;
    }
    const int j = step.arguments.front();
    if (in.kind != ModelLineKind::Moments) {
      out.variableCount = counters.variables;
      out.parameterCount = counters.parameters;
      const std::string head = in.kind == ModelLineKind::LogLikelihood
                                   ? "ln[f(z|b)] = "
                                   : "g[" + std::string(1, static_cast<char>(style.letter - 'A' + 'a')) + ",b] = ";
      out.displayLines.push_back(head + VariableRef(j, style) + ", where " +
                                 VariablesDescription(counters.variables, style) + " and " +
                                 ParametersDescription(counters.parameters));
      continue;
    }
    ++conditional;
    if (conditional == 1) {
      out.variableCount = counters.variables;
      out.parameterCount = counters.parameters;
    }
    out.displayLines.push_back(" ");
    out.displayLines.push_back("Conditional moment restriction" + NumToText(conditional) + ":");
    out.displayLines.push_back("E[X(" + Whole(j) + ")|b,Z] = 0, ");
    out.displayLines.push_back("with instrumental variables Z:");
    std::string m1 = "Estimated X(" + Whole(j) + ") in conditional moment restriction E[X(" + Whole(j) + ")|b";
    for (size_t i = 1; i < step.arguments.size(); ++i) {
      out.displayLines.push_back("  Z(" + Whole(static_cast<int>(i)) + ")=X(" + Whole(step.arguments[i]) + ")");
      m1 += ",X(" + Whole(step.arguments[i]) + ")";
    }
    if (step.arguments.size() > 1) m1 += "] = 0";
    out.conditionalMoments.push_back(m1);
    out.displayLines.push_back("");
    out.displayLines.push_back("Corresponding unconditional moment restrictions:");
    for (size_t i = 1; i < step.arguments.size(); ++i) {
      ++unconditional;
      const int n = ++counters.variables;
      const std::string M = VariableRef(n, style);
      std::string D = M + "=X(";
      D += Whole(j) + ")*X(";
      D += Whole(step.arguments[i]) + ")";
      std::string display = "E[" + M;
      display += "] = 0, where " + D;
      out.displayLines.push_back(std::move(display));
      std::string moment = "Estimated " + D;
      moment += " in unconditional moment restriction E[" + M;
      moment += "] = 0";
      out.unconditionalMoments.push_back(std::move(moment));
    }
  }
  out.displayLines.push_back("");
  if (in.kind == ModelLineKind::Moments && unconditional < out.parameterCount)
    return Refused("Number of parameters exceeds the number of unconditional moments! Respecify your model.", in);
  result.ok = true;
  return result;
}

}  // namespace tav
