#include "text/regression/kvb_test_text.h"

#include <algorithm>

#include "num/regression/kvb_test.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

constexpr size_t kListWidth = 70;
constexpr size_t kListCut = 66;

std::vector<std::string> PadAllRight(std::vector<std::string> texts) {
  size_t w = 0;
  for (const std::string& t : texts) w = std::max(w, t.size());
  for (std::string& t : texts) t = PadRight(t, w);
  return texts;
}
std::vector<std::string> PadAllLeft(std::vector<std::string> texts) {
  size_t w = 0;
  for (const std::string& t : texts) w = std::max(w, t.size());
  for (std::string& t : texts) t = PadLeft(t, w);
  return texts;
}

// The label and estimate part of each line ("b(1)=  1.234567").
std::vector<std::string> FirstParts(const Eigen::VectorXd& b) {
  std::vector<std::string> labels, estimates;
  for (Eigen::Index j = 0; j < b.size(); ++j) {
    labels.push_back("b(" + std::to_string(j + 1) + ")");
    estimates.push_back(Trimmed(FormatNum(b(j), "######################0.000000")));
  }
  labels = PadAllRight(labels);
  estimates = PadAllLeft(estimates);
  std::vector<std::string> parts;
  for (size_t j = 0; j < labels.size(); ++j) parts.push_back(labels[j] + "=" + estimates[j]);
  return parts;
}

}  // namespace

std::vector<std::string> KvbParameterLines(const std::vector<std::string>& names, const Eigen::VectorXd& b) {
  const std::vector<std::string> first = FirstParts(b);
  std::vector<std::string> xs;
  for (size_t j = 0; j < names.size(); ++j) xs.push_back("X(" + std::to_string(j + 1) + ")");
  xs = PadAllRight(xs);
  for (size_t j = 0; j < xs.size(); ++j) xs[j] += "=" + names[j];
  xs = PadAllRight(xs);
  std::vector<std::string> lines;
  for (size_t j = 0; j < first.size() && j < xs.size(); ++j) lines.push_back(first[j] + " " + xs[j]);
  return lines;
}

std::vector<std::string> KvbListLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.size() <= kListWidth) {
      out.push_back(line);
      continue;
    }
    const bool cutHoldsText = line.find_first_not_of(' ', kListCut) != std::string::npos;
    out.push_back(line.substr(0, kListCut) + (cutHoldsText ? "... " : "    "));
  }
  return out;
}

std::string KvbHeaderText(const std::string& yName, const std::vector<std::string>& names, const Eigen::VectorXd& b,
                          double n) {
  const int k = static_cast<int>(b.size());
  std::string t;
  auto line = [&t](const std::string& s) { t += s + kCrLf; };
  line("KVB test of linear parameter restrictions.");
  line("The test needs no estimate of the long-run variance of the errors: it");
  line("standardizes by the partial sums of the residuals instead.");
  line("");
  line("Linear regression model: ");
  std::string model = "Y = b(1)X(1) +";
  if (k == 2 || k == 3) model += " b(2)X(2) +";
  if (k == 3) model += " b(3)X(3) +";
  if (k > 3) model += "...+ b(" + std::to_string(k) + ")X(" + std::to_string(k) + ") +";
  line(model + " U,");
  line("where Y = " + yName);
  line("and");
  const std::vector<std::string> first = FirstParts(b);
  const size_t w = first.empty() ? 0 : first.front().size();
  const std::string heading = PadRight(k == 1 ? "OLS estimate" : "OLS estimates", w).substr(0, w);
  line(heading + " " + (k == 1 ? "X-variable" : "X-variables"));
  for (const std::string& l : KvbParameterLines(names, b)) line(l);
  line("");
  line("Effective sample size: n =" + NumToText(n));
  line("");
  line("Given an m x " + Whole(k) + " matrix R of rank m, and an m-vector c, the test statistic ");
  line("of the KVB test is:");
  line("F = n(Rb-c)'[(RBR')^-1](Rb-c)/m,");
  line("where b is the vector of OLS estimators, and B is the \"B hat\" matrix:");
  return t;
}

std::vector<std::string> KvbResultLines(double F, int m) {
  std::vector<std::string> lines;
  lines.push_back("KVB test statistic: " + RightAligned(FormatNumSignificant(F, "#########0.00"), 15));
  if (m > kKvbTableRestrictions) {
    lines.push_back("Critical values are not available for more than " + std::to_string(kKvbTableRestrictions) +
                    " restrictions!");
    return lines;
  }
  lines.push_back("Significance level: Critical value: Conclusion:");
  for (int level : {10, 5}) {
    const double cv = KvbCriticalValue(level, m);
    lines.push_back(PadRight(std::to_string(level) + "%", 19) + " " + RightAligned(FormatNum(cv, "#######0.00"), 15) +
                    " " + RightAligned(KvbRejects(F, cv) ? "Reject" : "Accept", 11));
  }
  return lines;
}

std::vector<std::string> KvbMatrixFormLines(const Eigen::MatrixXd& R, const Eigen::VectorXd& c) {
  return MatrixFormLines(R, c, false, 20);
}

}  // namespace tav
