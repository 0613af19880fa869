// IVFIT run whole under a script: the model, the choice of the endogenous
// regressor and the excluded instrument, the estimation and the hand-over to
// the post-estimation menu; the files it leaves are compared with stored
// fixtures byte for byte.
#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/market_table.h"

namespace tav::test {
namespace {

class IvfitRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallEstimationProgram("IVFIT");
    WriteMarket();
  }

  // Fourteen markets: quantity, price (endogenous), income and a cost
  // shifter that moves the price but not the demand.
  void WriteMarket() {
    ASSERT_TRUE(WriteCrossSection(MarketTable(), {"Quantity", "Price", "Income", "Cost"}, "IVFIT test"));
  }

  std::string Fixture(const std::string& name) const {
    return ReadWholeFile(std::string(TAVOLIN_TEST_DATA) + "/ivfit/" + name);
  }
};

// The model (quantity on price, income, cost and the intercept) up to the
// choice window.
std::vector<std::string> MarketModel() {
  return SelectWholeSample(
      4, {"form SelVarY1", "mouse-dblclick List1 0", "mouse-click Command1", "form SelvarYInfo", "mouse-click Command1",
          "form SelVarX", "mouse-click Command1", "form SelectConstants", "mouse-click Command4", "form ModelForY1",
          "equals Text1 X(4) = 1", "mouse-click Command2", "form F2SLS3", "equals Label4 Quantity",
          "equals List2 Price", "equals List2 Cost", "equals List3 1"});
}

TEST_F(IvfitRun, PriceInstrumentedByCostHandsOverToThePostEstimationMenu) {
  const auto run =
      Run("IVFIT",
          Join(MarketModel(),
               {// Price is endogenous: it leaves the instruments.
                "dblclick List2 0", "equals List2 * Price", "dblclick List2 0", "equals List2 * Price",
                "click Command1", "equals Label2 Endogenous X variables:",
                "equals Label3 Double click at least one variable to be removed from the list of exogenous X "
                "variables below. The chosen variables are indicated by *.",
                "equals Command1 Exogenous variables OK", "equals List3 Income", "equals List3 Cost",
                // Cost is an instrument only.
                "dblclick List3 1", "equals List3 * Cost", "shot /tmp/tavolin-f2sls3.png", "click Command1",
                "equals Label3 Endogenous and exogenous X variables:", "equals List3 Price", "equals Command1 Continue",
                "click Command1", "form F2SLS5", "equals Text1 2SLS estimation results for Y = Quantity",
                "equals Text1 Y*=Price", "equals Text1 X*(1)=Income", "equals Text1 X*(2)=1",
                "shot /tmp/tavolin-f2sls5.png", "click Command1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("POSTFIT", {work}));
  for (const char* name :
       {"XX.TMP", "ZZ.TMP", "ZTMP.TMP", "Z.TMP", "U.TMP", "G.TMP", "MODEL.TMP", "WALDT.TMP", "OUTPUT.TMP", "ROUTE.TMP"})
    EXPECT_EQ(Data(name), Fixture(name)) << name;
  EXPECT_EQ(Data("DG.TMP"), Data("X.TMP"));
  EXPECT_EQ(Data("Z.TMP"), Data("ZTMP.TMP"));
}

TEST_F(IvfitRun, TooFewInstrumentsAreAskedForAndCancelKeepsTheSession) {
  const auto run =
      Run("IVFIT",
          Join(MarketModel(),
               {"dblclick List2 0", "dblclick List2 1", "click Command1",
                "equals Label3 Double click at least 2 variables to be removed from the list of exogenous X variables "
                "below. The chosen variables are indicated by *.",
                "equals List3 Cost", "dblclick List3 0", "click Command1",
                "equals Label3 Double click at least 1 variables more to be removed from the list of exogenous X "
                "variables below. The chosen variables are indicated by *.",
                // Oops starts the choice again; no endogenous variable means OLS.
                "click Command2", "form F2SLS3", "equals List2 Price", "click Command1",
                "equals Label0 Estimate this model by OLS!", "enabled Command1 0", "click Command3"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // The first attempt wrote the instruments; the order condition kept the
  // regressors from being written, and nothing was estimated.
  EXPECT_TRUE(Exists(dataFolder + "/ZTMP.TMP"));
  EXPECT_TRUE(Exists(dataFolder + "/ZZ.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/XX.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/WALDT.TMP"));
}

TEST_F(IvfitRun, CancelAfterTheResultsAppendsTheSessionToTheOutputText) {
  const auto run =
      Run("IVFIT", Join(MarketModel(), {"dblclick List2 0", "click Command1", "dblclick List3 1", "click Command1",
                                        "click Command1", "form F2SLS5", "click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_EQ(ReadWholeFile(dataFolder + "/OUTPUT.TXT"), "\r\n" + Data("OUTPUT.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/ROUTE.TMP"));
}

// An output text that cannot be appended to is never rewritten: the user is
// told why, and the session text waits beside it for the next append.
TEST_F(IvfitRun, CancelKeepsTheSessionTextWhenTheOutputTextCannotBeWritten) {
  std::filesystem::create_directory(dataFolder + "/OUTPUT.TXT");
  const auto run =
      Run("IVFIT", Join(MarketModel(), {"dblclick List2 0", "click Command1", "dblclick List3 1", "click Command1",
                                        "click Command1", "form F2SLS5", "click Command2", "form MyMessageBoxFrm",
                                        "expect Label2 could not be written to TAVOLIN.DAT/OUTPUT.TXT", "answer 1"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(dataFolder + "/OUTPUTKEPT.TXT"), "\r\n" + Data("OUTPUT.TMP"));
}

}  // namespace
}  // namespace tav::test
