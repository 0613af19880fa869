#include "text/optim/simplex_explanation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

std::vector<std::string> ExplanationLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SimplexExplanation, FollowsTheDirectionOfTheOptimization) {
  const std::string max = SimplexExplanation({true, "OPTLIK", 0.001, 10000, true});
  EXPECT_TRUE(Has(max, "Suppose the function to be maximized is bivariate, say f(x,y). "));
  EXPECT_TRUE(Has(max, "f(x1,y) is maximized to y"));
  EXPECT_TRUE(Has(max, "f1 is the lowest function value"));
  EXPECT_TRUE(Has(max, "is higher than f1"));
  EXPECT_FALSE(Has(max, "minimize"));

  const std::string min = SimplexExplanation({false, "CURVFIT", 0.001, 10000, false});
  EXPECT_TRUE(Has(min, "Suppose the function to be minimized is bivariate"));
  EXPECT_TRUE(Has(min, "f1 is the highest function value"));
  EXPECT_TRUE(Has(min, "is lower than f1"));
  EXPECT_FALSE(Has(min, "maximize"));
}

TEST(SimplexExplanation, RulesProgramAndRestarts) {
  const std::string withRestarts = SimplexExplanation({true, "OPTLIK", 0.001, 10000, true});
  const std::vector<std::string> lines = ExplanationLines(withRestarts);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Has(lines[0], "This procedure is repeated until "));
  EXPECT_EQ(lines[1], "      (fmax-fmin)/(max[|fmax|,|fmin|]+1) < r,");
  EXPECT_TRUE(Has(lines[2], "When you start up module OPTLIK the default values are r = .001 and m = 10000. "));
  EXPECT_TRUE(Has(lines[2], "different random start values, or if after restarting"));
  EXPECT_TRUE(Has(lines[2], "you get a substantial different solution. "));
  EXPECT_TRUE(Has(lines[2],
                  "restarted from its best point with a new start simplex, until a restart makes the "
                  "function value higher by less than r"));
  EXPECT_TRUE(Has(lines[2], "the same seed repeats the runs"));

  const std::string plain = SimplexExplanation({false, "CURVFIT", 0.25, 200, false});
  EXPECT_TRUE(Has(plain, "r = .25 and m = 200."));
  EXPECT_TRUE(Has(plain, "A possible indication of the latter is if after restarting"));
  EXPECT_FALSE(Has(plain, "random"));
}

TEST(SimplexExplanation, OutputTextIsWrappedUnderItsHeading) {
  const std::string out = SimplexExplanationOutput(SimplexExplanation({true, "OPTLIK", 0.001, 10000, true}));
  const std::vector<std::string> lines = ExplanationLines(out);
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(lines[1], "THE SIMPLEX METHOD: HOW IT WORKS, AND STOPPING RULES");
  EXPECT_EQ(lines.back(), "");
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 75u) << lines[i];
    EXPECT_FALSE(lines[i].empty()) << "line " << i;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      (fmax-fmin)/(max[|fmax|,|fmin|]+1) < r,"), lines.end());
  // Nothing is lost in the wrapping.
  std::string words, original;
  for (size_t i = 2; i + 1 < lines.size(); ++i) words += lines[i];
  for (char c : SimplexExplanation({true, "OPTLIK", 0.001, 10000, true}))
    if (c != ' ' && c != '\r' && c != '\n') original += c;
  std::string packed;
  for (char c : words)
    if (c != ' ') packed += c;
  EXPECT_EQ(packed, original);
}

}  // namespace
}  // namespace tav
