#include "text/regression/restriction_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/distributions/test_conclusion.h"

namespace tav {
namespace {

constexpr const char* kRestrictionNumber = "#######0.#######";
constexpr size_t kResultLabelWidth = 29;
constexpr size_t kResultValueWidth = 15;

std::string RightTrimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string Formatted(double v, const char* pattern) { return Trimmed(FormatNum(v, pattern)); }

}  // namespace

std::string ShortParameterName(const std::string& label) {
  const size_t close = label.find(')');
  return close == std::string::npos ? std::string() : label.substr(0, close + 1);
}

bool IsMarked(const std::string& line) { return line.size() >= 3 && line.compare(line.size() - 3, 3, kMark) == 0; }

std::string Marked(const std::string& line) {
  if (line.size() <= 3 || IsMarked(line)) return line;
  return RightTrimmed(line) + kMark;
}

std::vector<int> MarkedPositions(const std::vector<std::string>& lines, int limit) {
  std::vector<int> positions;
  const int end = limit < 0 ? static_cast<int>(lines.size()) : std::min(limit, static_cast<int>(lines.size()));
  for (int i = 0; i < end; ++i)
    if (IsMarked(lines[static_cast<size_t>(i)])) positions.push_back(i);
  return positions;
}

std::string JointHypothesisLine(const std::vector<std::string>& shortNames) {
  std::string line;
  for (const std::string& name : shortNames) line += name + " = ";
  return line + "0";
}

RestrictionPrompt RestrictionEntryPrompt(const std::vector<std::string>& shortNames, char letter) {
  const std::string s(1, letter);
  const size_t p = shortNames.size();
  RestrictionPrompt r;
  r.pattern = "Linear restriction: " + s + "(0) = ";
  for (size_t j = 0; j < p; ++j) {
    if (j > 0) r.pattern += " + ";
    r.pattern += s + "(" + std::to_string(j + 1) + ")" + shortNames[j];
  }
  if (p == 1)
    r.prompt = "Enter " + s + "(0) " + s + "(1)";
  else if (p == 2)
    r.prompt = "Enter " + s + "(0) " + s + "(1) " + s + "(2)";
  else
    r.prompt = "Enter " + s + "(0) " + s + "(1) .... " + s + "(" + std::to_string(p) + ")";
  r.prompt += " and hit the enter key or click 'OK':";
  return r;
}

std::string RestrictionStoreLine(const std::vector<double>& numbers) {
  std::string line;
  for (double v : numbers) line += " " + NumToText(v);
  return line;
}

std::vector<std::string> RestrictionLines(const std::vector<double>& numbers,
                                          const std::vector<std::string>& shortNames, size_t wrapWidth) {
  std::vector<std::string> terms;
  for (size_t j = 0; j < shortNames.size() && j + 1 < numbers.size(); ++j) {
    const double v = numbers[j + 1];
    std::string term = (j > 0 && v >= 0) ? "+" : "";
    terms.push_back(term + Formatted(v, kRestrictionNumber) + shortNames[j]);
  }
  terms.push_back(" = " + Formatted(numbers.empty() ? 0.0 : numbers[0], kRestrictionNumber));

  std::vector<std::string> lines;
  std::string current;
  for (const std::string& term : terms) {
    if (wrapWidth > 0 && !current.empty() && current.size() + term.size() > wrapWidth) {
      lines.push_back(current);
      current.clear();
    }
    current += term;
  }
  lines.push_back(current);
  return lines;
}

std::vector<std::string> MatrixFormLines(const Eigen::MatrixXd& R, const Eigen::VectorXd& c, bool oldHeading,
                                         size_t maxLead) {
  auto field = [maxLead](const std::string& text, size_t width) {
    const size_t lead = width > text.size() ? width - text.size() : 0;
    return std::string(maxLead > 0 ? std::min(lead, maxLead) : lead, ' ') + text;
  };
  std::vector<std::string> lines;
  lines.push_back(oldHeading ? "Null hypothesis in matrix form: Rb = c where"
                             : "Null hypothesis in matrix form: Rb = c, where");
  lines.push_back("R =");
  size_t widest = 0;
  for (Eigen::Index i = 0; i < R.rows(); ++i)
    for (Eigen::Index j = 0; j < R.cols(); ++j) widest = std::max(widest, Formatted(R(i, j), "######0.###").size());
  for (Eigen::Index i = 0; i < R.rows(); ++i) {
    std::string row;
    for (Eigen::Index j = 0; j < R.cols(); ++j) row += field(Formatted(R(i, j), "######0.###"), widest + 1);
    lines.push_back(row);
  }
  lines.push_back("and c =");
  widest = 0;
  for (Eigen::Index i = 0; i < c.size(); ++i) widest = std::max(widest, Formatted(c(i), "########0.###").size());
  for (Eigen::Index i = 0; i < c.size(); ++i) lines.push_back(field(Formatted(c(i), "########0.###"), widest + 1));
  return lines;
}

std::vector<std::string> WaldResultBlock(const std::string& label, double statistic, const char* pattern, int df) {
  std::vector<std::string> lines;
  lines.push_back(PadRight(label, kResultLabelWidth) + RightAligned(FormatNum(statistic, pattern), kResultValueWidth));
  lines.push_back(PadRight("Asymptotic null distribution:", kResultLabelWidth) +
                  RightAligned("Chi-square(" + std::to_string(df) + ")", kResultValueWidth));
  const TestConclusionLines c = WriteTestConclusion(statistic, df);
  for (const std::string* s : {&c.pLine, &c.levelLine, &c.criticalLine, &c.conclusionLine}) lines.push_back("  " + *s);
  return lines;
}

}  // namespace tav
