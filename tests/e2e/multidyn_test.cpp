// MULTIDYN run whole under a script on quarterly US growth rates of output,
// consumption and investment: the series and the sample, d(t), the order
// by its criteria, the zero pattern, least squares and the maximum
// likelihood step, and the hub; the hand-over files are checked against
// gretl and the layouts, and the back-ups against the estimate.
#include <Eigen/Dense>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/estimation_handover.h"
#include "files/var_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

class MultidynRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("MULTIDYN"), "MULTIDYN");
    const auto rows = ReferenceNumberRows("var", "var_estimation_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      for (int j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t][j];
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1950;
    h.firstPeriod = 2;
    h.periodsPerYear = 4;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 3;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"g", "c", "i"}, "US growth rates"));
  }
  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
};

std::vector<std::string> UpToOrder() {
  return {"form SelVar1",           "mouse-dblclick List2 0",
          "mouse-dblclick List2 1", "mouse-dblclick List2 2",
          "mouse-click Command1",   "form SELOBS",
          "mouse-click SubsetNo",   "mouse-click Continue",
          "form VARDetermin",       "equals Text1 z(t,3) = i",
          "equals Text1 d(t)=",     "equals Text1 1",
          "mouse-click Command5",   "form VAR2"};
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MultidynRun, AnUnrestrictedVarOfOrderTwoReachesTheHubWithGretlsEstimates) {
  const auto run = Run(
      "MULTIDYN",
      Join(UpToOrder(), {"enabled Check1 0",
                         "mouse-click Command2",
                         "enabled Check1 1",
                         "equals Check1 Compute the Akaike, Hannan-Quinn, and Schwarz information criteria for p = 1,2",
                         "mouse-click Check1",
                         "mouse-click Command5",
                         "equals Text1 Information criteria:",
                         "equals Text1 p =                2                2                1",
                         "enabled Command4 0",
                         "mouse-click Command5",
                         "equals Text1 Chosen VAR(p) order: p = 2",
                         "shot /tmp/tavolin-multidyn-order.png",
                         "mouse-click Command4",
                         "form VAR3",
                         "equals Label3 Zeros in matrices A(1), A(2):",
                         "mouse-click Command1",
                         "form VARSUR",
                         "equals Text1 Zeros in matrices A(1), A(2): (1 = nonzero)",
                         "mouse-click Command3",
                         "equals Text1 the OLS results are also maximum likelihood results.",
                         "enabled Command4 0",
                         "shot /tmp/tavolin-multidyn-ols.png",
                         "mouse-click Command5",
                         "equals Text1 Log-likelihood: 18.720043E+002",
                         "enabled Command1 1",
                         "shot /tmp/tavolin-multidyn-fiml.png",
                         "mouse-click Command1",
                         "form VARSTR1",
                         "equals Text1 The matrices A and C are 3 x 3.",
                         "shot /tmp/tavolin-multidyn-hub.png",
                         "mouse-click Command2",
                         "answer 1",
                         "form VARSTR1",
                         "mouse-click Command4",
                         "form SelVar1",
                         "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(MultidynRun, TheEstimateAndItsBackupsHoldGretlsNumbers) {
  const auto run =
      Run("MULTIDYN",
          Join(UpToOrder(), {"mouse-click Command2", "mouse-click Command5", "mouse-click Command4", "form VAR3",
                             "mouse-click Command1", "form VARSUR", "mouse-click Command3", "mouse-click Command5",
                             "enabled Command1 1", "mouse-click Command1", "form VARSTR1", "mouse-click Command1",
                             "answer 1", "form VARSTR1", "shot /tmp/tavolin-multidyn-back.png"}));
  ASSERT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("script ended"), std::string::npos) << "the script ends on the hub, which stays open";
  EXPECT_EQ(Data("ROUTE.TMP"), "\"NSVARML\"\r\n");
  EXPECT_EQ(Data("VARZERO.TMP"), "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(Data("VARLPAT.TMP"), "1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(Data("BWALDT.TMP"), Data("WALDT.TMP"));
  EXPECT_EQ(Data("BVARL.TMP"), Data("VARL.TMP"));
  EXPECT_EQ(Data("WALDTN.TMP"), Data("WALDT.TMP"));
  const auto wald = ReadWaldInputs(dataFolder + "/WALDT.TMP");
  ASSERT_TRUE(wald);
  ASSERT_EQ(wald->k(), 27);
  EXPECT_EQ(wald->n, 201);
  EXPECT_EQ(wald->labels[0].substr(0, 18), "x(1,1) = LAG1[g]  ");
  EXPECT_EQ(wald->labels[21].substr(0, 6), "L(1,1)");
  // gretl's VAR coefficients: the intercept first, then each series' lags.
  std::map<std::pair<int, int>, double> coef;
  for (const auto& r : ReferenceCells("var", "var_ols.csv"))
    if (r.size() == 4 && r[0] == "coef") coef[{std::stoi(r[1]), std::stoi(r[2])}] = ReferenceCellNumber(r[3]);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 7; ++k) {
      const int gretlRow = k == 6 ? 1 : 2 + (k % 3) * 2 + k / 3;
      EXPECT_CLOSE(wald->estimates(i * 7 + k), (coef[{gretlRow, i + 1}]), Rel(1e-10)) << i << "," << k;
    }
  const auto L = ReadVarFactorFile(dataFolder + "/VARL.TMP");
  ASSERT_TRUE(L);
  const auto fiml = ReferenceCells("var", "var_fiml.csv");
  EXPECT_CLOSE((*L)(2, 1), ReferenceCellNumber(fiml[5][3]), Rel(1e-10));
  const std::string output = Data("OUTPUT.TXT");
  EXPECT_NE(output.find("****************************\r\nNon-structural VAR analysis\r\n"), std::string::npos);
  EXPECT_NE(output.find("Log-likelihood: 18.720043E+002"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
