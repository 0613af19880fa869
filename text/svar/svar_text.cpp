#include "text/svar/svar_text.h"

#include <algorithm>
#include <cmath>

#include "num/distributions/distributions.h"
#include "text/core/numtext.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

constexpr const char* kEnd = "\r\n";

std::string LTrim(const std::string& s) { return s.substr(std::min(s.find_first_not_of(' '), s.size())); }

std::string Signed(double v) { return (v >= 0 ? "+" : "-") + LTrim(FormatNum(std::fabs(v), "###########0.0000")); }
std::string TLine(double t) { return RightAligned("(" + LTrim(FormatNum(t, "#########0.0000")) + ")", 20) + kEnd; }
std::string PLine(double t) {
  return RightAligned("[" + FormatNum(NormalTwoSidedP(std::fabs(t)), "0.00000") + "]", 20) + kEnd;
}
std::string Whole(int v) { return LTrim(NumToText(v)); }

}  // namespace

std::string StructuralEquationsText(const std::vector<std::string>& names, const Eigen::MatrixXi& A,
                                    const StructuralCoefficients& s, StructuralVarianceMethod method) {
  const bool likelihood = method == StructuralVarianceMethod::Likelihood;
  std::string out = std::string(kEnd) + "Structural model:" + kEnd + kEnd;
  Eigen::Index k = 0;
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    out += std::string(kEnd) + names[static_cast<size_t>(i)] + " =" + kEnd;
    for (Eigen::Index j = 0; j < A.cols(); ++j) {
      if (j == i || A(i, j) == 0) continue;
      out += RightAligned(Signed(s.a(k)), 20) + " x " + names[static_cast<size_t>(j)] + kEnd + TLine(s.tA(k));
      if (likelihood) out += PLine(s.tA(k));
      ++k;
    }
    out += RightAligned(Signed(s.c(i)), 20) + " x Innovation" + kEnd + TLine(s.tC(i)) + PLine(s.tC(i)) + kEnd;
  }
  out += std::string("(t-values in parenthesis)") + kEnd +
         "[p-values in parenthesis (two-sided, based on the normal approximation)]" + kEnd;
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
  const std::string name = "B^-1(" + Whole(i) + "," + Whole(j) + ")";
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

std::string StructuralMatrixRows(const Eigen::MatrixXd& M) {
  std::string out;
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = 0; j < M.cols(); ++j) out += RightAligned(FormatNum(M(i, j), "0.0000000E+00"), 15);
    out += kEnd;
  }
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
