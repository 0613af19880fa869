// PERSTEST run whole under a script on two real series, an annual and a
// quarterly one (tests/reference/unitroot/unitroot_gretl.inp): the
// selection, the main menu and the family menus, the parameter form, the
// tests' numbers against their references, and the output text.
#include <Eigen/Dense>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/support/reference_tables.h"

namespace tav::test {
namespace {

class PerstestRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(MainFolderProgram("PERSTEST"), "PERSTEST");
    WriteResearchGlobals();
  }

  // Series 1 (annual, from 1909) or 2 (quarterly, from 1974:1) as the data set.
  void WriteSeries(int which) {
    std::vector<double> y;
    for (const auto& row : ReferenceNumberRows("unitroot", "unitroot_series.csv"))
      if (row[0] == which) y.push_back(row[1]);
    Eigen::MatrixXd x(static_cast<Eigen::Index>(y.size()), 1);
    for (Eigen::Index t = 0; t < x.rows(); ++t) x(t, 0) = y[static_cast<size_t>(t)];
    DataSetHeader h;
    h.dataType = static_cast<int16_t>(which);
    h.firstYear = which == 1 ? 1909 : 1974;
    h.firstPeriod = 1;
    h.periodsPerYear = static_cast<int16_t>(which == 1 ? 1 : 4);
    h.n = static_cast<int16_t>(x.rows());
    h.k = 1;
    h.missingCode = -99999.99;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {which == 1 ? "lgnp" : "LRM"}, "unit root data"));
  }

  std::string Output() const { return ReadWholeFile(dataFolder + "/OUTPUT.TXT"); }
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The selection of the one series, whole sample, up to the main menu.
std::vector<std::string> ToMenu() {
  return {"form SelVar1",         "mouse-click Command1", "form SELOBS",
          "mouse-click SubsetNo", "mouse-click Continue", "form UnitRMenu"};
}

// The menus lead to their forms and back; a family menu's Cancel leaves the
// main menu in front; Back leads to the selection of another series.
TEST_F(PerstestRun, MenusLeadToTheParameterFormAndBack) {
  WriteSeries(1);
  const auto run =
      Run("PERSTEST",
          Join(ToMenu(), {"equals Label0  Unit root and stationarity tests",
                          "equals Label8 lgnp",
                          "visible Command9 0",
                          "shot /tmp/tavolin-perstest-menu.png",
                          "mouse-click Command1",
                          "form UnitRMenuADF",
                          "shot /tmp/tavolin-perstest-adf-menu.png",
                          "mouse-click Cancel",
                          "form UnitRMenu",
                          "mouse-click Command6",
                          "form UnitRMenuKPSS",
                          "mouse-click Command2",
                          "form URTest1",
                          "equals Label0  KPSS trend stationarity test",
                          "equals Label2 Default value of m: m = [c.n^s], where n = 62, c = 5 and s = .25 -> m = 14",
                          "equals Command1 Use this m",
                          "shot /tmp/tavolin-perstest-urtest1.png",
                          "mouse-click Command4",
                          "form UnitRMenu",
                          "mouse-click Back",
                          "form SelVar1",
                          "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace tav::test
