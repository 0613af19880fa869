#pragma once
// The lines the windows for tests of linear restrictions add to their
// transcript: parameter names, hypotheses, restrictions as typed, the
// restrictions in matrix form, and the Wald result blocks. The transcript is
// what a completed test appends to the session text.
#include <Eigen/Core>
#include <string>
#include <vector>

#include "text/core/text_cells.h"

namespace tav {

// A parameter's short name: its label up to and including the first ")";
// empty when the label has none ("b(2)  1.234 (3.1)" gives "b(2)").
std::string ShortParameterName(const std::string& label);

// A list line is marked when it ends in "(*)".
inline constexpr const char* kMark = "(*)";
bool IsMarked(const std::string& line);
// The line right-trimmed with "(*)" behind it; unchanged when it is marked
// already or has three characters or fewer.
std::string Marked(const std::string& line);
// 0-based positions of the marked lines among the first `limit` (all when -1).
std::vector<int> MarkedPositions(const std::vector<std::string>& lines, int limit = -1);

// "b(1) = b(3) = 0".
std::string JointHypothesisLine(const std::vector<std::string>& shortNames);

// The pattern of one restriction and the prompt for its numbers, with the
// letter of the coefficients ('s' in the Wald window, 'c' in the KVB one):
// "Linear restriction: s(0) = s(1)b(1) + s(2)b(3)" and
// "Enter s(0) s(1) s(2) and hit the enter key or click 'OK':".
struct RestrictionPrompt {
  std::string pattern;
  std::string prompt;
};
RestrictionPrompt RestrictionEntryPrompt(const std::vector<std::string>& shortNames, char letter);

// The stored form of a typed restriction: " " + NumToText of each number.
std::string RestrictionStoreLine(const std::vector<double>& numbers);

// "1.b(1)-1.b(2) = 0." from the numbers s0, s1, ..., sp. With wrapWidth above
// 0 the terms are joined into lines no longer than it (the older window's
// layout); one line otherwise.
std::vector<std::string> RestrictionLines(const std::vector<double>& numbers,
                                          const std::vector<std::string>& shortNames, size_t wrapWidth = 0);

// "Null hypothesis in matrix form: Rb = c, where" (no comma with
// oldHeading), "R =", one line per row with every element right-aligned in
// one more than the widest element, "and c =", one line per c(i) likewise.
// maxLead caps the blanks put in front of an element (the KVB window's 20;
// 0 for none).
std::vector<std::string> MatrixFormLines(const Eigen::MatrixXd& R, const Eigen::VectorXd& c, bool oldHeading,
                                         size_t maxLead = 0);

// The label padded to 29 characters and the statistic by the pattern right-
// aligned in 15; "Asymptotic null distribution:" and "Chi-square(df)" likewise;
// then the four lines of WriteTestConclusion, each after two blanks.
std::vector<std::string> WaldResultBlock(const std::string& label, double statistic, const char* pattern, int df);

// Patterns of the two tests: the joint test writes a statistic below 1
// without a leading zero, the restriction test with one.
inline constexpr const char* kJointWaldPattern = "##########.00";
inline constexpr const char* kRestrictionWaldPattern = "############0.00";

}  // namespace tav
