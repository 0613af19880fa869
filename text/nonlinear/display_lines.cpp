#include "text/nonlinear/display_lines.h"

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/nonlinear/step_text.h"

namespace tav {

namespace {

using T = Transformation;

std::string ElementwiseRight(T code, std::string_view part, double c, const std::string& z) {
  switch (code) {
    case T::ConstantTimes:
      return Whole(c) + "*" + z;
    case T::ConstantPower:
      return z + "^" + Whole(c);
    case T::DummyAboveConstant:
      return " Dummy " + z + " > " + Whole(c);
    case T::DummyBelowConstant:
      return " Dummy " + z + " < " + Whole(c);
    case T::DummyEqualConstant:
      return " Dummy " + z + " = " + Whole(c);
    case T::SampleMean:
    case T::SampleSum:
      return std::string(part) + " " + z;
    case T::Negative:
      return "-" + z;
    case T::Reciprocal:
      return "1/" + z;
    case T::IfOneThenZero:
      return "If " + z + " = 1 then next = 0";
    case T::IfZeroThenZero:
      return "If " + z + " = 0 then next = 0";
    case T::IfOneThenOne:
      return "If " + z + " = 1 then next = 1";
    case T::IfZeroThenOne:
      return "If " + z + " = 0 then next = 1";
    case T::Logit:
      return "Logit[" + z + "]";
    case T::Probit:
      return "Probit[" + z + "]";
    case T::NormalDensity:
      return "Normal[" + z + "]";
    case T::DummyPositive:
      return " Dummy " + z + " > 0";
    case T::DummyZero:
      return " Dummy " + z + " = 0";
    case T::DummyNegative:
      return " Dummy " + z + " < 0";
    case T::Exp:
      return "EXP[" + z + "]";
    case T::LogGamma:
      return "LogGamma[" + z + "]";
    case T::Log:
      return "LOG[" + z + "]";
    case T::Sin:
      return "SIN[" + z + "]";
    case T::Cos:
      return "COS[" + z + "]";
    case T::Tan:
      return "TAN[" + z + "]";
    case T::Atn:
      return "ATN[" + z + "]";
    case T::SquareRoot:
      return "SQR[" + z + "]";
    case T::Abs:
      return "ABS[" + z + "]";
    case T::ExpMinusOneRatio:
      return "(EXP[" + z + "]-1)/" + z;
    case T::LogOnePlusRatio:
      return "LOG[" + z + "+1]/" + z;
    case T::SinRatio:
      return "SIN[" + z + "]/" + z;
    case T::CosMinusOneRatio:
      return "(COS[" + z + "]-1)/(" + z + "^2)";
    case T::Square:
      return z + "^2";
    default:
      return {};
  }
}

std::string Joined(std::span<const int> args, const DisplayStyle& style, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += separator;
    out += VariableRef(args[i], style);
  }
  return out;
}

std::string CombiningRight(T code, std::span<const int> args, int parametersBefore, const DisplayStyle& style) {
  auto A = [&](size_t i) { return i <= args.size() ? VariableRef(args[i - 1], style) : std::string(); };
  switch (code) {
    case T::AddUp:
      return Joined(args, style, "+");
    case T::Subtract:
      return Joined(args, style, "-");
    case T::Multiply:
      return Joined(args, style, ".");
    case T::Ratio:
      return Joined(args, style, "/");
    case T::Minimum:
      return "MINIMUM[" + Joined(args, style, ",") + "]";
    case T::Maximum:
      return "MAXIMUM[" + Joined(args, style, ",") + "]";
    case T::LinearCombination: {
      std::string out;
      for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += "+";
        out += "b(" + Whole(parametersBefore + static_cast<int>(i) + 1) + ")";
        if (args[i] != style.lastInitialVariable) out += "." + VariableRef(args[i], style);
      }
      return out;
    }
    case T::MultiplicativeCombination: {
      std::string out;
      for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) out += ".";
        out += VariableRef(args[i], style) + "^b(" + Whole(parametersBefore + static_cast<int>(i) + 1) + ")";
      }
      return out;
    }
    case T::NormalIntegral:
      return "NormalIntegral(" + Joined(args, style, ",") + ")";
    case T::NormalIntegralUp:
      return "NormalIntegralUp(" + Joined(args, style, ",") + ")";
    case T::NormalIntegralDown:
      return "NormalIntegralDown(" + Joined(args, style, ",") + ")";
    case T::FixedPoint:
      return "FixedPoint(" + Joined(args, style, ",") + ")";
    case T::TreatmentProbability:
      return "Prob_T_s_T_c(" + Joined(args, style, ",") + ")";
    case T::IntegralUp:
      return "IntegralUp(" + A(1) + "[1+x+" + A(4) + A(2) + "(x+" + A(3) + ")^" + A(5) + "+(1-" + A(4) + ")" + A(2) +
             "x^" + A(5) + "]^(-" + A(1) + "-1)dx|x>0)";
    case T::ExpLogPowerIntegral:
      return "Integral(exp[-" + A(3) + ".(ln(1/x)^" + A(4) + "]dx|" + A(1) + "<x<" + A(2) + ")";
    case T::ExpExpLogPowerIntegral:
      return "Integral(exp[-" + A(3) + ".exp(" + A(4) + ".(ln(1/x)^" + A(5) + ")(ln(1/x))^" + A(6) + "]dx|" + A(1) +
             "<x<" + A(2) + ")";
    case T::ParetoTypeIntegral:
      return "Integral(" + A(1) + "[" + A(2) + "+x+" + A(3) + "(" + A(5) + "^" + A(6) + "-x^" + A(6) + ")]^(-" + A(1) +
             "-1).dx|" + A(4) + "<x<" + A(5) + ")";
    default:
      return {};
  }
}

}  // namespace

std::string VariableRef(int j, const DisplayStyle& style) {
  return std::string(1, style.letter) + "(" + Whole(j) + ")";
}

std::string FormulaLine(Transformation code, double c, std::span<const int> args, int position, int n,
                        int parametersBefore, const DisplayStyle& style) {
  std::string right;
  if (ShapeOf(code) == StepShape::Elementwise) {
    if (position < 1 || position > static_cast<int>(args.size())) return {};
    right = ElementwiseRight(code, TransformationText(code), c,
                             VariableRef(args[static_cast<size_t>(position - 1)], style));
  } else {
    right = CombiningRight(code, args, parametersBefore, style);
  }
  return VariableRef(n, style) + "=" + right;
}

StepLines TransformationLines(std::string_view stepText, double c, std::span<const int> args, DisplayCounters& counters,
                              const DisplayStyle& style) {
  StepLines out;
  const SplitStepText split = SplitTransformationComment(stepText);
  const auto code = RecogniseTransformation(split.transformation);
  if (!code || *code == T::Model || args.empty()) return out;
  out.needsIntegrationGrid = NeedsIntegrationGrid(*code);
  if (ShapeOf(*code) == StepShape::Elementwise) {
    for (int p = 1; p <= static_cast<int>(args.size()); ++p) {
      const int n = ++counters.variables;
      std::string line =
          VariableRef(n, style) + "=" +
          ElementwiseRight(*code, split.transformation, c, VariableRef(args[static_cast<size_t>(p - 1)], style));
      out.lines.push_back(AppendStepComment(line, split.comment));
    }
    return out;
  }
  const int n = ++counters.variables;
  out.lines.push_back(AppendStepComment(
      FormulaLine(*code, c, args, static_cast<int>(args.size()), n, counters.parameters, style), split.comment));
  if (UsesParameters(*code)) counters.parameters += static_cast<int>(args.size());
  return out;
}

}  // namespace tav
