#include "text/svar/svar_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/distributions/test_conclusion.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

constexpr const char* kEnd = "\r\n";

std::string LTrim(const std::string& s) { return s.substr(std::min(s.find_first_not_of(' '), s.size())); }

std::string Signed(double v) {
  return (v >= 0 ? "+" : "-") + LTrim(FormatNumFourSignificant(std::fabs(v), "###########0.0000"));
}
// A t-value of NaN stands for a variance not above 0.
std::string TLine(double t) {
  if (std::isnan(t)) return RightAligned("(variance <= 0)", 20) + kEnd;
  return RightAligned("(" + LTrim(FormatNum(t, "#########0.0000")) + ")", 20) + kEnd;
}
std::string PLine(double t) {
  if (std::isnan(t)) return {};
  return RightAligned("[" + FormatNum(NormalTwoSidedP(std::fabs(t)), "0.00000") + "]", 20) + kEnd;
}

}  // namespace

std::string StructuralEquationsText(const std::vector<std::string>& names, const Eigen::MatrixXi& A,
                                    const StructuralVariance& v, StructuralVarianceMethod method) {
  const StructuralCoefficients& s = v.coefficients;
  const bool likelihood = method == StructuralVarianceMethod::Likelihood;
  std::string out = std::string(kEnd) + "Structural model:" + kEnd + kEnd;
  Eigen::Index k = 0;
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    out += std::string(kEnd) + names[static_cast<size_t>(i)] + " =" + kEnd;
    for (Eigen::Index j = 0; j < A.cols(); ++j) {
      if (j == i || A(i, j) == 0) continue;
      out += RightAligned(Signed(s.a(k)), 20) + " x " + names[static_cast<size_t>(j)] + kEnd + TLine(v.tA(k));
      if (likelihood) out += PLine(v.tA(k));
      ++k;
    }
    out += RightAligned(Signed(s.c(i)), 20) + " x Innovation" + kEnd + TLine(v.tC(i)) + PLine(v.tC(i)) + kEnd;
  }
  out += std::string("(t-values in parentheses)") + kEnd +
         "[p-values in square brackets (two-sided, based on the normal approximation)]" + kEnd;
  if (!likelihood)
    out += std::string(kEnd) + "The t-values and p-values have been calculated on the basis of the" + kEnd +
           " limiting normal distribution of the nonzero elements of the matrix" + kEnd +
           " L, ignoring overidentifying restrictions. " + kEnd;
  return out;
}

std::string StructuralWaldLabel(int i, int h, const std::string& name, double a, double t) {
  std::string lab = "x(" + Whole(i) + "," + Whole(h) + ")=" + name;
  if (lab.size() > 30) lab = lab.substr(0, 28) + "..";
  return (lab + std::string(30, ' ')).substr(0, 30) + " x " + RightAligned(Signed(a), 20) + " " +
         RightAligned("(" + LTrim(FormatNum(t, "#####0.0000")) + ")", 20);
}

std::vector<std::string> StructuralWaldLabels(const std::vector<std::string>& names, const Eigen::MatrixXi& A,
                                              const Eigen::VectorXd& a, const Eigen::VectorXd& tA) {
  std::vector<std::string> labels;
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    int h = 0;
    for (Eigen::Index j = 0; j < A.cols(); ++j) {
      if (j == i || A(i, j) == 0) continue;
      const auto k = static_cast<Eigen::Index>(labels.size());
      labels.push_back(StructuralWaldLabel(static_cast<int>(i) + 1, ++h, names[static_cast<size_t>(j)], a(k), tA(k)));
    }
  }
  return labels;
}

std::string BInverseWaldLabel(int i, int j, double element, double t, StructuralVarianceMethod method) {
  std::string name = "B^-1(" + Whole(i) + "," + Whole(j) + ")";
  if (method == StructuralVarianceMethod::Likelihood) return name;
  return (name + std::string(30, ' ')).substr(0, 31) + RightAligned(FormatNum(element, "00.00000E+00"), 15) +
         RightAligned(FormatNum(t, "########0.00"), 15);
}

std::string MomentCheckText(const Eigen::MatrixXd& BtB, const Eigen::MatrixXd& sigmaInverse) {
  const auto rows = [](const Eigen::MatrixXd& M) {
    std::string out;
    for (Eigen::Index i = 0; i < M.rows(); ++i) {
      for (Eigen::Index j = 0; j < M.cols(); ++j)
        out += RightAligned(FormatNum(static_cast<double>(static_cast<float>(M(i, j))), "00.00000E+000"), 15);
      out += kEnd;
    }
    return out;
  };
  return std::string(kEnd) + kEnd + "Recall that the following matrices should be approximately equal: " + kEnd +
         "B'B:" + kEnd + rows(BtB) + "Inverse of Var(u):" + kEnd + rows(sigmaInverse) + kEnd;
}

std::string VarianceMethodsText(int unusedRestrictions) {
  static const char* const kLines[] = {
      "There are two methods available to compute the standard errors of the ",
      "nonzero elements of the matrix B^-1:",
      "(1) Compute these standard errors on the basis of the limiting normal",
      "    distribution of the nonzero elements of the matrix L, ignoring",
      "    overidentifying restrictions. This method has been used to compute",
      "    the t-values of the nonzero elements of the structural model above.",
      "(2) Compute these standard errors on the basis of the limiting normal",
      "    distribution of the maximum likelihood estimators of the nonzero",
      "    elements of the matrix B. However, if the structural model is",
      "    overidentified you may get slightly different results if you",
      "    re-estimate the model with the same options. If so, this may be ",
      "    due to the build-up of the start simplex via random variation of ",
      "    the start values. ",
  };
  std::string out = kEnd;
  for (const char* line : kLines) out += std::string(line) + kEnd;
  if (unusedRestrictions == 0)
    out += std::string("Since your model is just-identified, methods 1 and 2 are asymptotically") + kEnd +
           "equivalent. Therefore method 1 is recommended." + kEnd;
  else
    out += std::string("Since your model is over-identified, method 2 is recommended.") + kEnd;
  return out + kEnd;
}

std::string StructuralCoefficientVarianceText(const Eigen::MatrixXd& VA) {
  if (VA.size() == 0) return {};
  std::string out = std::string("Asymptotic variance matrix of the structural parameters in A:") + kEnd;
  for (Eigen::Index i = 0; i < VA.rows(); ++i) {
    for (Eigen::Index j = 0; j < VA.cols(); ++j) out += FormatNum(VA(i, j), "0.00000E+00") + " ";
    out += kEnd;
  }
  return out;
}

std::string StructuralMatrixRows(const Eigen::MatrixXd& M) {
  std::string out;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) out += RightAligned(FormatNum(M(i, j), "0.0000000E+00"), 15);
    out += kEnd;
  }
  return out;
}

std::string SvarSimplexProgressLine(double iteration, double logLikelihood, std::span<const double> b) {
  std::string out = "Iteration " + FormatNum(iteration, "####0") +
                    " Log-Likelihood:" + FormatNum(logLikelihood, "00.000000E+000") + " Parameters:  ";
  for (const double v : b) out += FormatNum(v, "00.0000000E+000 ");
  return out;
}

std::string StructuralSolutionText(const Eigen::VectorXd& b, double ll, double nonstructuralLl) {
  std::string out = std::string("Maximum Likelihood solution for b:") + kEnd;
  for (Eigen::Index i = 0; i < b.size(); ++i)
    out += "b(" + Whole(static_cast<int>(i) + 1) + ") = " + LTrim(FormatNum(b(i), "0.0000000E+00")) + kEnd;
  out += "Log-Likelihood: " + FormatNum(ll, "0.0000000E+00") + kEnd;
  out += "Log-Likelihood of the nonstructural VAR: " + FormatNum(nonstructuralLl, "0.0000000E+00") + kEnd;
  return out;
}

}  // namespace tav

namespace tav {
namespace {

std::string Rows(const Eigen::MatrixXd& M, const char* pattern) {
  std::string out;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) out += RightAligned(FormatNum(M(i, j), pattern), 15);
    out += kEnd;
  }
  return out;
}

std::string Unknown(int p) { return "b(" + Whole(p + 1) + ")"; }

std::string TermsText(const std::vector<MomentTerm>& terms) {
  if (terms.empty()) return "0";
  std::string out;
  for (const MomentTerm& t : terms) {
    if (!out.empty())
      out += t.coefficient < 0 ? "-" : "+";
    else if (t.coefficient < 0)
      out += "-";
    if (std::fabs(t.coefficient) != 1.0) out += LTrim(NumToText(std::fabs(t.coefficient))) + ".";
    out += Unknown(t.p) + Unknown(t.q);
  }
  return out;
}

std::string Single(double v) { return LTrim(SingleToText(static_cast<float>(v))); }
std::string Value(double v) { return LTrim(NumToText(v)); }

// The names of B, one row a line, each in 6 characters: b(k) at an unknown,
// "0" where A has a zero, "fixed" at an element the model gives.
std::string NamesRows(const StructuralModel& model) {
  std::string out;
  int k = 0;
  for (int i = 0; i < model.m; ++i) {
    for (int j = 0; j < model.m; ++j) {
      const StructuralEntry e = model.entry(i, j);
      out += RightAligned(e == StructuralEntry::Zero ? "0" : e == StructuralEntry::Free ? Unknown(k++) : "fixed", 6);
    }
    out += kEnd;
  }
  return out;
}

// B'B as text, both triangles: each cell a blank and the element padded to
// the longest of its column.
std::string MomentMatrixRows(const MomentSystem& s) {
  const auto m = static_cast<size_t>(s.m);
  std::vector<std::string> cells(m * m);
  for (const MomentEquation& e : s.equations) {
    const auto r = static_cast<size_t>(e.row), c = static_cast<size_t>(e.col);
    cells[(r * m) + c] = cells[(c * m) + r] = TermsText(e.terms);
  }
  std::vector<size_t> width(m, 0);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < m; ++j) width[j] = std::max(width[j], cells[(i * m) + j].size());
  std::string out;
  for (size_t i = 0; i < m; ++i) {
    for (size_t j = 0; j < m; ++j) {
      const std::string& cell = cells[(i * m) + j];
      out += " " + cell + std::string(width[j] - cell.size(), ' ');
    }
    out += kEnd;
  }
  return out;
}

// The system as it stands after a step: the unknowns found, in the order
// found, then the equations left.
std::string NewSystemText(const MomentSolverStep& step) {
  std::string out = std::string("New system:") + kEnd;
  for (const SolvedUnknown& u : step.solved) out += Unknown(u.unknown) + " = " + Value(u.value) + kEnd;
  for (const MomentLine& line : step.lines) out += TermsText(line.terms) + " = " + Value(line.rhs) + kEnd;
  return out + kEnd;
}

}  // namespace

std::string SvarModelIntroText(const std::vector<std::string>& names, const Eigen::MatrixXd& sigma,
                               const Eigen::MatrixXd& L) {
  std::string out = std::string("Structural model:") + kEnd + "A.u = C.e," + kEnd +
                    "where C is a diagonal matrix, u is the vector with components" + kEnd;
  for (size_t i = 0; i < names.size(); ++i) out += "u(" + Whole(static_cast<int>(i) + 1) + ") = " + names[i] + kEnd;
  out += std::string("and e is a vectors of innovations.") + kEnd;
  out += std::string("Variance matrix of u =") + kEnd + Rows(sigma, "0.00000E+00") + kEnd + "= LL', where L =" + kEnd +
         Rows(L, "0.00000E+00") + kEnd;
  return out;
}

std::string SvarPatternText(const StructuralModel& model, const SvarIdentification& check) {
  const MomentSystem& s = check.system;
  std::string out = std::string("(C^-1)A = B is a matrix with elements") + kEnd + NamesRows(model) + kEnd +
                    "Identification of the structural model can be verified" + kEnd +
                    "from the moment conditions: " + kEnd + "B'B =" + kEnd + MomentMatrixRows(s) + "=" + kEnd +
                    Rows(check.sigmaInverse, "0.00000E+00") + "= inverse of the variance matrix of u(t)" + kEnd + kEnd +
                    "This is a system of quadratic equations in the non-zero elements of B:" + kEnd;
  for (const MomentEquation& e : s.equations)
    out += TermsText(e.terms) + " = " + Single(check.sigmaInverse(e.row, e.col)) + (e.zero ? " (*)" : "") + kEnd;
  const int zeros = s.zeroCount();
  if (zeros > 0)
    out += std::string(zeros == 1 ? "(*) This moment restriction cannot be used for identification, "
                                  : "(*) These moment restrictions cannot be used for identification, ") +
           kEnd + "    but will be tested." + kEnd + kEnd;
  return out;
}

std::string UnusedRestrictionText(const UnusedRestrictionTest& test, int restrictions) {
  switch (test.failure) {
    case UnusedRestrictionFailure::None:
      break;
    case UnusedRestrictionFailure::NoRestrictions:
      return {};
    case UnusedRestrictionFailure::NeedsFimlVariance:
      return std::string("However, this test needs the variance of L, which only the maximum likelihood") + kEnd +
             "estimate of the VAR gives: it cannot be conducted after OLS or SUR." + kEnd;
    case UnusedRestrictionFailure::SingularFactor:
    case UnusedRestrictionFailure::SingularVariance:
      return std::string("However, this test cannot be conducted, due to singularity.") + kEnd;
  }
  std::string out = std::string("Wald test of the hypothesis that the moment restriction") +
                    (restrictions > 1 ? "s" : "") + " (*) hold" + (restrictions == 1 ? "s" : "") + ":" + kEnd;
  out += "Chi-square(" + Whole(test.df) +
         ") test statistic: " + LTrim(FormatNum(test.statistic, "#############0.000")) + kEnd;
  const TestConclusionLines c = WriteTestConclusion(test.statistic, test.df);
  out += c.pLine + kEnd + c.levelLine + kEnd + c.criticalLine + kEnd + c.conclusionLine + kEnd;
  return out;
}

std::string SvarVerdictText(const StructuralModel& model, const SvarIdentification& check) {
  switch (check.verdict) {
    case IdentificationVerdict::InvalidModel:
      return check.problem + kEnd;
    case IdentificationVerdict::SingularVariance:
      return std::string("Variance matrix of u is near-singular!") + kEnd;
    case IdentificationVerdict::PatternNotInvertible:
      return std::string("Matrix B of structural coefficients:") + kEnd + NamesRows(model) + kEnd +
             "However, this specification does not link the non-structural " + kEnd +
             "VAR errors uniquely to the innovations of the structural VAR, " + kEnd +
             "and is therefore invalid. Respecify your structural model!" + kEnd;
    case IdentificationVerdict::Underidentified:
      return std::string("Structural model is underidentified. There are more parameters than ") + kEnd +
             "moment restrictions. Try again." + kEnd + kEnd;
    case IdentificationVerdict::JustIdentified:
      return std::string("Structural model seems just identified, since the number of unknown ") + kEnd +
             "parameters is equal to the number of moment conditions. However, " + kEnd +
             "the latter is no guarantee that the system is solvable!" + kEnd + kEnd;
    case IdentificationVerdict::Overidentified:
      return std::string("Structural model is overidentified.") + kEnd + kEnd;
  }
  return {};
}

std::string MomentSystemText(const MomentSystem& system, const Eigen::MatrixXd& sigmaInverse) {
  std::string out = std::string("System of equations:") + kEnd;
  for (const MomentEquation& e : system.equations)
    if (!e.zero) out += TermsText(e.terms) + " = " + Single(sigmaInverse(e.row, e.col)) + kEnd;
  return out + kEnd;
}

std::string MomentTraceText(const MomentSystem& system, const Eigen::MatrixXd& sigmaInverse,
                            const MomentSolution& solution) {
  std::string out = MomentSystemText(system, sigmaInverse);
  for (const MomentSolverStep& step : solution.trace) {
    switch (step.kind) {
      case MomentSolverStep::Kind::Square:
        out += "Solve " + TermsText(step.left) + " = " + Value(step.rhs) + ":" + kEnd;
        break;
      case MomentSolverStep::Kind::SquareNotPositive:
        out += "Solve " + TermsText(step.left) + " = " + Value(step.rhs) + kEnd +
               "However, the right-hand side is not positive!" + kEnd;
        break;
      case MomentSolverStep::Kind::Substitute:
        out += "Substitute " + Unknown(step.p) + "." + Unknown(step.q) + " = " + Value(step.value) +
               " and solve the system" + kEnd;
        break;
      case MomentSolverStep::Kind::Linear:
        out += "Solve " + Unknown(step.q) + kEnd;
        break;
      case MomentSolverStep::Kind::Stalled:
        out += std::string("System could not be solved completely!") + kEnd;
        break;
    }
    if (step.showsSystem) out += NewSystemText(step);
  }
  if (solution.solved()) return out + kEnd;
  if (solution.failure == MomentSolveFailure::DivisionByZero || solution.failure == MomentSolveFailure::ZeroDiagonal)
    out += std::string("An element of B solved as 0 would be divided by: the solution stops here.") + kEnd;
  if (solution.failure == MomentSolveFailure::NoSquareEquation)
    out += std::string("No equation holds a single square to start from.") + kEnd;
  return out;
}

std::string MomentSolutionText(const MomentSolution& solution, const std::string& trace) {
  if (!solution.solved())
    return std::string(kEnd) + trace + kEnd +
           "System cannot be solved analytically, probably due to lack of identification! " + kEnd;
  std::string out = std::string(kEnd) + "Solution:" + kEnd;
  for (Eigen::Index k = 0; k < solution.b.size(); ++k)
    out += Unknown(static_cast<int>(k)) + " = " + Value(solution.b(k)) + kEnd;
  return out;
}

}  // namespace tav
