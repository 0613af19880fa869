// The Tobit program's texts: the results table's columns and labels, the
// explanation of the variance matrix, the lines that close the iteration and
// the stop at a variance entry that is not positive.
#include "text/censored/tobit_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tav {
namespace {

TobitResultsInputs Inputs(int k) {
  TobitResultsInputs in;
  in.b = Eigen::VectorXd::LinSpaced(k, 0.5, -1.25);
  in.s = 1.3383198;
  in.V = Eigen::MatrixXd::Identity(k + 1, k + 1) * 2.5;
  in.n = 200;
  in.logLikelihood = -250.0915177;
  in.tss = 400;
  in.ssr = 300;
  for (int i = 0; i < k; ++i) in.regressorNames.push_back("\"x" + std::to_string(i + 1) + "\"");
  return in;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(TobitText, ResultsTable) {
  TobitResultsInputs in = Inputs(3);
  in.regressorNames[2] = "\"a name much longer than the column allows\"";
  const TobitResultsText r = WriteTobitResults(in);
  ASSERT_EQ(r.failedParameter, -1);
  const auto& L = r.lines;
  EXPECT_EQ(L[2], "Y* = b(1)X(1) + b(2)X(2) + b(3)X(3) + u,");
  // Header and rows share one width; "(t-value)" and "[p-value]" end it.
  const std::string& head = L[r.tablePosition];
  const std::string& row1 = L[r.tablePosition + 2];
  EXPECT_EQ(head.substr(0, 8), "Variable");
  EXPECT_EQ(head.size(), row1.size());
  EXPECT_EQ(head.substr(head.size() - 9), "(t-value)");
  EXPECT_EQ(L[r.tablePosition + 1], std::string(row1.size() - 9, ' ') + "[p-value]");
  // sqrt(200) 0.5 / sqrt(2.5) = 4.4721...
  EXPECT_EQ(row1, "x(1)=x1                        b(1)=   0.5000000   (4.4721)");
  EXPECT_EQ(L[r.tablePosition + 3], std::string(row1.size() - 9, ' ') + "[0.00001]");
  EXPECT_EQ(L[r.tablePosition + 6].substr(0, 37), "x(3)=a name much longer than.. b(3)= ");
  EXPECT_EQ(L[r.tablePosition + 8].substr(0, 36), "standard error of u            s=   ");
  ASSERT_EQ(r.waldLabels.size(), 3u);
  EXPECT_EQ(r.waldLabels[0], row1);
  EXPECT_TRUE(Has(L, "Pseudo R^2:                      0.25000"));
  EXPECT_TRUE(Has(L, "Sample size (n):                     200"));
  EXPECT_TRUE(Has(L, "Log likelihood:      -2.50091517700E+002"));
  EXPECT_TRUE(Has(L, "     Akaike:               2.540915177"));
  EXPECT_FALSE(
      Has(L, "WARNING: the Newton iteration did not converge; these are the estimates of its last iteration."));
  EXPECT_EQ(L.back(), "");
  // The variance block: the coefficients only, 3 rows.
  EXPECT_EQ(L[L.size() - 2].substr(0, 14), " 0.00000000E+0");
}

TEST(TobitText, VarianceExplanationAndWideIndex) {
  struct Case {
    int k;
    const char* names;  // how the explanation names the estimators
    const char* sLabel;
  } cases[] = {{1, "b(1),..,b(1),", "s=    "}, {2, "b(1),b(2),", "s=    "}, {10, "b(1),..,b(10),", "s=     "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const TobitResultsText r = WriteTobitResults(Inputs(c.k));
    std::string text;
    for (const std::string& line : r.lines) text += line + " ";
    EXPECT_NE(text.find(c.names), std::string::npos);
    const std::string& sRow = r.lines[r.tablePosition + 2 * c.k + 2];
    EXPECT_EQ(sRow.substr(31, std::string(c.sLabel).size()), c.sLabel);
  }
  EXPECT_EQ(WriteTobitResults(Inputs(5)).lines[2], "Y* = b(1)X(1) + ... + b(5)X(5) + u,");
}

TEST(TobitText, NotConvergedAndFailedTValue) {
  TobitResultsInputs in = Inputs(2);
  in.converged = false;
  const TobitResultsText last = WriteTobitResults(in);
  EXPECT_TRUE(Has(last.lines,
                  "WARNING: the Newton iteration did not converge; these are the estimates of its last iteration."));
  // The last estimates alone: no t-value or p-value reads as a result.
  EXPECT_EQ(last.lines[last.tablePosition], "Variable                       Last estimates");
  EXPECT_TRUE(Has(last.lines,
                  "[No standard errors, t-values or p-values: they hold at the maximum only, which was not reached]"));
  EXPECT_EQ(last.lines[last.tablePosition + 3], last.lines[last.tablePosition + 3].substr(0, 50));
  EXPECT_EQ(last.lines[last.tablePosition + 1], "x(1)=x1                        b(1)=   0.5000000");
  EXPECT_EQ(last.lines[last.tablePosition + 4].substr(0, 4), "[No ");
  ASSERT_EQ(last.waldLabels.size(), 2u);
  EXPECT_EQ(last.waldLabels[0], last.lines[last.tablePosition + 1]);
  // Nor a variance matrix, which describes the estimator at the maximum.
  for (const std::string& line : last.lines) EXPECT_EQ(line.find("variance matrix"), std::string::npos) << line;
  EXPECT_EQ(last.lines.back(), "");
  in.V(1, 1) = 0;
  EXPECT_EQ(WriteTobitResults(in).failedParameter, -1) << "no variance is read away from the maximum";
  in.converged = true;
  const TobitResultsText r = WriteTobitResults(in);
  EXPECT_EQ(r.failedParameter, 1);
  EXPECT_EQ(r.lines.back(), "Error while calculating t-value");
  EXPECT_TRUE(r.waldLabels.empty());

  const auto limit = TobitIterationEndLines(false, 20, 0.00123, 0.5);
  EXPECT_EQ(limit[0], "WARNING:");
  EXPECT_EQ(limit[1], "Newton iteration aborted after 20 iterations");
  EXPECT_EQ(limit.back(), "Last percentage change of the likelihood = 0.5000");
  for (const std::string& line : limit) EXPECT_EQ(line.find("successfully"), std::string::npos);
  // After a limit of one iteration the change of the likelihood from its
  // start can be astronomically large: an exponent, not dozens of digits.
  EXPECT_EQ(TobitIterationEndLines(false, 1, 0.5, 8.223e38).back(),
            "Last percentage change of the likelihood = 8.2230E+38");
  const auto done = TobitIterationEndLines(true, 5, 0.00001, 0.0);
  EXPECT_EQ(done[0], "Newton iteration successfully completed after 5 iterations");
  EXPECT_EQ(done[1], "Last absolute parameter change = 0.0000");
  EXPECT_EQ(TobitZeroFrequencyLines(3, 12), (std::vector<std::string>{"Frequency of Y = 0: 25.00%", "(3 out of 12)"}));
}

}  // namespace
}  // namespace tav
