#include "text/nonlinear/evaluation_messages.h"

#include <array>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

using Kind = EvaluationFailureKind;
using T = Transformation;

constexpr const char* kAbort = "Program will be aborted! ";

std::string Reason(Kind kind) {
  switch (kind) {
    case Kind::LogOfNonPositive:
    case Kind::LogOfOnePlusNonPositive:
      return std::string(" (argument LOG not > 0). ") + kAbort;
    case Kind::LogGammaOfNonPositive:
      return std::string(" (argument of the log-gamma function is not > 0). ") + kAbort;
    case Kind::ReciprocalOfZero:
    case Kind::RatioByZero:
      return std::string(" (division by zero). ") + kAbort;
    case Kind::SquareRootOfNegative:
      return std::string(" (negative argument). ") + kAbort;
    case Kind::PowerFailed:
      return std::string(". ") + kAbort;
    default:
      return std::string(" (overflow). ") + kAbort;
  }
}

// "L(n) = <text>, where a = L(i1), b = L(i2), ..." of the integral steps.
std::string IntegralHead(T code, std::string_view names, std::span<const int32_t> args, int n,
                         const DisplayStyle& style) {
  std::string head = VariableRef(n, style) + " = ";
  if (code == T::IntegralUp) {
    head += "IntegralUp(a[1+x+b.x^c]^(-a-1)dx), where ";
    const char* seps[] = {", ", ", ", ". ", ". ", ". "};
    for (size_t i = 0; i < 5 && i < args.size(); ++i)
      head += std::string(1, names[i]) + " = " + VariableRef(args[i], style) + seps[i];
    return head;
  }
  head += std::string(TransformationText(code)) + ", where ";
  for (size_t i = 0; i < names.size() && i < args.size(); ++i)
    head += std::string(1, names[i]) + " = " + VariableRef(args[i], style) + ", ";
  return head;
}

std::string IntegralProblems(T code, uint32_t bits) {
  static const std::array<const char*, 5> up = {"a is not positive", "b is negative", "c is negative", "d is negative",
                                                "r is negative"};
  static const std::array<const char*, 5> logs = {"a < 0", "a > b", "b > 1", "d is not positive", "e is not positive"};
  static const std::array<const char*, 6> pareto = {"a is not positive", "b is negative",    "p is negative",
                                                    "q is negative",     "q is less that p", "r is negative"};
  std::string out;
  auto add = [&](auto& texts) {
    for (size_t i = 0; i < texts.size(); ++i)
      if (bits & (1u << i)) out += std::string(texts[i]) + kCrLf;
  };
  if (code == T::IntegralUp)
    add(up);
  else if (code == T::ParetoTypeIntegral)
    add(pareto);
  else
    add(logs);
  return out;
}

std::string_view IntegralNames(T code) {
  switch (code) {
    case T::IntegralUp:
      return "abcdr";
    case T::ExpLogPowerIntegral:
      return "abcd";
    case T::ExpExpLogPowerIntegral:
      return "abcdef";
    default:
      return "abcpqr";
  }
}

std::string TreatmentMessage(uint32_t bits, std::span<const int32_t> args, const DisplayStyle& style) {
  static const std::array<const char*, 11> names = {"s1", "s2", "c1", "c2", "x1", "x2", "x3", "a", "L1", "L2", "W"};
  std::string out =
      std::string("Error in transformation ") + kCrLf + "Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)" + kCrLf;
  // Bit i of the problems names argument 0 (s1), 2 (c1), 4..9, 10 (W).
  static const std::array<int, 9> argumentOfBit = {0, 2, 4, 5, 6, 7, 8, 9, 10};
  for (size_t bit = 0; bit < argumentOfBit.size(); ++bit) {
    if (!(bits & (1u << bit))) continue;
    const auto i = static_cast<size_t>(argumentOfBit[bit]);
    const char* why = bit < 2 ? " is negative. " : (bit < 8 ? " is not positive. " : " is not a dummy variable. ");
    out += std::string(names[i]) + "=" + VariableRef(i < args.size() ? args[i] : 0, style) + why + kCrLf;
  }
  return out;
}

}  // namespace

std::string FixedPointProblemText(double code, std::string_view J, std::string_view A, std::string_view B,
                                  std::string_view C) {
  const std::string a(A), b(B), c(C);
  std::string p;
  switch (static_cast<int>(code)) {
    case -1:
      p = a + " <= 0. Only positive values of " + a + " are allowed.";
      break;
    case -2:
      p = a + " < 1, " + b + " * " + c + " > 0. Equation has no unique solution, or no solution at all.";
      break;
    case -3:
      p = a + " < 1, " + b + " = 0, " + c + " < 0. Equation has no solution.";
      break;
    case -4:
      p = a + " < 1, " + b + "  <= 0, " + c + " = 0. Equation has no solution.";
      break;
    case -5:
      p = a + " < 1, " + b + "  > 0, " + c + " = 0. Equation has no unique solution.";
      break;
    case -6:
      p = a + " = 1, " + c + " * (1 - " + b + ") <= 0. Equation has no positive solution.";
      break;
    case -7:
      p = a + " > 1, " + b + " > 0, " + c + " <= 0. Equation has no unique solution.";
      break;
    case -8:
      p = a + " > 1, " + b + " <= 0, " + c + " <= 0. Equation has no solution.";
      break;
    case -9:
      p = "Overflow error.";
      break;
    case -10:
      p = "Programming error.";
      break;
    case -11:
      p = "The bisection did not converge.";
      break;
    default:
      break;
  }
  const std::string j(J);
  return "Fixed point solution " + j + " of " + kCrLf + j + "^" + a + " = " + b + "." + j + " + " + c + kCrLf +
         "Problem: " + p;
}

EvaluationMessage EvaluationFailureMessage(const ModelProgram& program, const EvaluationFailure& failure,
                                           const DisplayStyle& style) {
  EvaluationMessage m;
  m.title = "Transformation error";
  if (failure.step < 0 || failure.step >= static_cast<int>(program.steps.size())) {
    m.text = "The model could not be evaluated with these data.";
    m.logText = m.text;
    return m;
  }
  const ProgramStep& step = program.steps[static_cast<size_t>(failure.step)];
  const auto args32 = program.ArgumentsOf(step);
  std::vector<int> args(args32.begin(), args32.end());
  const int n = failure.variable;
  switch (failure.kind) {
    case Kind::IntegralArguments: {
      m.text = IntegralHead(step.code, IntegralNames(step.code), args32, n, style) +
               "The integral cannot be calculated because " + kCrLf + IntegralProblems(step.code, failure.problems);
      m.logText = m.text;
      return m;
    }
    case Kind::IntegralFailed: {
      m.text = IntegralHead(step.code, IntegralNames(step.code), args32, n, style) +
               (failure.code == -1.0 ? "The integral cannot be calculated because of overflow error!"
                                     : "The integral cannot be calculated because c is below its lowerbound!");
      m.logText = m.text;
      return m;
    }
    case Kind::FixedPointProblem: {
      m.text = FixedPointProblemText(failure.code, VariableRef(n, style), VariableRef(args[0], style),
                                     VariableRef(args[1], style), VariableRef(args[2], style));
      m.logText = m.text;
      return m;
    }
    case Kind::TreatmentArguments:
      m.text = TreatmentMessage(failure.problems, args32, style);
      m.logText = m.text;
      return m;
    case Kind::TreatmentNotAvailable:
      m.text = "The treatment-duration probability cannot be computed in this program.";
      m.logText = m.text;
      return m;
    default:
      break;
  }
  std::string formula = FormulaLine(step.code, step.constant, args, failure.position, n, step.firstParameter, style);
  if (failure.kind == Kind::FactorFailed) {
    const int p = failure.position;
    formula += "(error in factor " + VariableRef(args[static_cast<size_t>(p - 1)], style) + "^b(" +
               Whole(step.firstParameter + p) + ")";
  }
  m.text = "Error in transformation " + formula + Reason(failure.kind);
  m.logText = formula;
  return m;
}

ProgramRefusal ModelProgramRefusal(const PreparedModelProgram& prepared, std::span<const std::string> parts,
                                   std::string_view programName) {
  const size_t s = static_cast<size_t>(prepared.step > 0 ? prepared.step - 1 : 0);
  const std::string part = s < parts.size() ? parts[s] : std::string();
  const std::string step = Whole(prepared.step);
  switch (prepared.problem) {
    case ProgramProblem::UnknownTransformation:
      return {"Transformation " + part + " is not available", "Oops"};
    case ProgramProblem::ArgumentCount:
      return {"Step " + step + " of the model applies " + part +
                  " to a number of variables that this transformation does not take. Respecify your model.",
              UpperCase(programName)};
    case ProgramProblem::ArgumentIndex:
      return {"Step " + step + " of the model uses a variable that is not defined before it. Respecify your model.",
              UpperCase(programName)};
    case ProgramProblem::TreatmentNotAvailable:
      return {"The model uses the treatment-duration transformation " + part +
                  ", which only the maximum likelihood program can evaluate. This model cannot be estimated here.",
              UpperCase(programName)};
    case ProgramProblem::TooManyVariables:
      return {"The model creates more than 32767 variables. Respecify your model.", UpperCase(programName)};
    case ProgramProblem::NoInitialVariables:
      return {"The model has no initial variables.", UpperCase(programName)};
    case ProgramProblem::None:
      break;
  }
  return {};
}

}  // namespace tav
