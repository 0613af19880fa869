// VECRANK run whole under a script on the Danish money-demand data
// (quarterly, 1974.1-1987.3; real money, real income and the bond rate):
// the series and the sample, each deterministic option, the order by its
// criteria, the rank tests, the estimation for a chosen rank and the
// results written to the output text.
#include <Eigen/Core>
#include <cstdio>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"

namespace tav::test {
namespace {

class VecrankRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("VECRANK"), "VECRANK");
    const auto rows = ReferenceNumberRows("johansen", "johansen_input.csv");
    Eigen::MatrixXd x(static_cast<Eigen::Index>(rows.size()), 3);
    for (size_t t = 0; t < rows.size(); ++t)
      for (int j = 0; j < 3; ++j) x(static_cast<Eigen::Index>(t), j) = rows[t][j];
    DataSetHeader h;
    h.dataType = 2;
    h.firstYear = 1974;
    h.firstPeriod = 1;
    h.periodsPerYear = 4;
    h.n = static_cast<int16_t>(x.rows());
    h.k = 3;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"LRM", "LRY", "IBO"}, "Danish money demand"));
  }
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The three series over the whole sample, up to the options.
std::vector<std::string> UpToOptions() {
  return {"form SelVar1",           "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-dblclick List2 2",
          "mouse-click Command1",   "form SELOBS",            "mouse-click SubsetNo",   "mouse-click Continue",
          "form SelvarYInfo",       "mouse-click Command1",   "form VECRANK1"};
}

TEST_F(VecrankRun, Sketch) {
  const auto run = Run("VECRANK", Join(UpToOptions(), {"shot /tmp/vecrank1.png", "mouse-dblclick List1 2",
                                                       "mouse-click Command3", "form VECRANKorder", "mouse-click Command2",
                                                       "mouse-click Check1", "mouse-click Command5",
                                                       "shot /tmp/vecrank-order.png", "mouse-click Command5",
                                                       "mouse-click Command4", "form VECRANK2",
                                                       "shot /tmp/vecrank2.png", "mouse-click Command1",
                                                       "mouse-click Command3", "form VECRANK4", "shot /tmp/vecrank4.png",
                                                       "mouse-click Command3", "form VECRANK1", "mouse-click Command4",
                                                       "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::printf("%s", Data("OUTPUT.TXT").c_str());
}

}  // namespace
}  // namespace tav::test
