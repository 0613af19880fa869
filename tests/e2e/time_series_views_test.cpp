// The time-series viewers run whole under a script. ECHOSCAN: one series
// through the lag options, the listings appended to the output text, both
// plots saved as pictures. SPECTRA: the standardized periodogram with its
// F p-values listed, appended, plotted, zoomed and saved. SERIESVIEW: three
// series in one box and one series alone, saved as pictures. Scatter: two
// series with the least-squares line, saved; a pair whose x values are all
// equal gives a message instead of a diagram. They only look
// at the data set: its files and other programs' hand-over files stay.
#include <sys/stat.h>
#include <unistd.h>

#include <Eigen/Dense>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "files/variable_file.h"
#include "tests/e2e/frame_fixture.h"
#include "tests/e2e/selection_script.h"
#include "tests/support/rename_faults.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

// Each test writes a data set into the data folder, plays a script in one or more viewers and then
// compares the files there with what it expects. OUTPUT.TXT and the numbered pictures carry over
// from run to run within a test, so the order of the runs decides which picture number a script
// has to expect.
class TimeSeriesViewRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    // All four programs are installed for each test, so a test can start whichever it needs, and
    // several in turn.
    for (const char* program : {"ECHOSCAN", "SPECTRA", "SERIESVIEW", "Scatter"})
      InstallProgram(MainFolderProgram(program), program);
  }

  // Quarterly series from 1990:1; no missing-value code in the file.
  void WriteSeries(const std::vector<std::string>& names, const Eigen::MatrixXd& x) {
    // names must hold one entry for each column of x, as k is taken from the columns while the
    // names go into a file of their own. ASSERT_TRUE leaves this function alone and not the
    // calling test, and it needs a function that returns void.
    DataSetHeader h;
    h.dataType = 1;
    h.firstYear = 1990;
    h.firstPeriod = 1;
    h.periodsPerYear = 4;
    // The header holds n and k in 16 bits, so a matrix may have at most 32767 rows and as many
    // columns.
    h.n = static_cast<int16_t>(x.rows());
    h.k = static_cast<int16_t>(x.cols());
    h.missingCode = 0;
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", names, "correlogram test data"));
    // A hand-over file that the viewers have no business with. Tests compare it after the run to
    // see that it was neither changed nor deleted.
    WriteWholeFile(dataFolder + "/MODEL.TMP", "\"kept\"\r\n");
  }

  // Forty quarters of a damped wave and a lagged copy with its own wobble,
  // both times scale.
  void WriteWaves(double scale = 1) {
    Eigen::MatrixXd x(40, 2);
    // Rounding to three decimals keeps differences in the last digits of sin and cos out of the
    // data, on which the long listings below depend. For t = 0 the second column is sin(-0.7) +
    // 0.3 = -0.3442, stored as -0.344. One wave takes 2 pi / 0.7, about 8.98 observations, which
    // is why the correlogram peaks at lag 9.
    for (int t = 0; t < 40; ++t) {
      x(t, 0) = std::round(1000 * (std::sin(0.7 * t) + 0.02 * t)) / 1000;
      x(t, 1) = std::round(1000 * (std::sin(0.7 * (t - 1)) + 0.3 * std::cos(1.9 * t))) / 1000;
    }
    // The factor is applied after the rounding. A scaled data set thus holds the same
    // three-decimal values times the factor, and results that do not depend on scale can be
    // compared with those of the plain waves.
    WriteSeries({"Wave", "Echo"}, scale * x);
  }

  // Returns the bytes as they are, with their CR LF line ends, which is why the expected texts
  // spell these out.
  std::string Data(const std::string& name) const { return ReadWholeFile(dataFolder + "/" + name); }
  // Cuts off whatever stands in the output text before the listing that begins with firstLine, and
  // returns everything from there to the end, later picture notes included.
  std::string AppendedText(const std::string& firstLine) const {
    const std::string all = Data("OUTPUT.TXT");
    // The line end in front ties the match to the beginning of a line, so the same words inside a
    // line are passed over. It is part of the result, and the expected texts therefore start with
    // "\r\n". The first match counts.
    const std::size_t at = all.find("\r\n" + firstLine);
    // If the listing is not found, the whole text is returned, so that the failed comparison shows
    // what was written instead.
    return at == std::string::npos ? all : all.substr(at);
  }
};

// Picks the first variable (row 0) and declines a subset of the observations, which leaves the
// whole sample. The script must go on with the first form of the viewer itself.
const std::vector<std::string> kSelectFirst = {"form SelVar1", "mouse-dblclick List2 0", "mouse-click Command1",
                                               "form SELOBS",  "mouse-click SubsetNo",   "mouse-click Continue"};

TEST_F(TimeSeriesViewRun, OneSeriesListsAndPlotsItsCorrelogram) {
  WriteWaves();
  // Read before the run and compared after it: a viewer must leave the data set as it is, byte for
  // byte.
  const std::string dataSet = Data("INPUT1.RAN");
  // Both plots are saved in one run, so the second takes the next number, AC000002.BMP. After a
  // save Command1 is disabled, which keeps the same plot from being saved twice. With one series
  // Command2 on AAUTO2 says Continue, because the partial plot on AAUTO3 still follows.
  const auto run = Run("ECHOSCAN", Join(kSelectFirst, {"form AAUTOSS",
                                                       "equals Label0 Variable in the auto-correlation function",
                                                       "equals List2 10",
                                                       "equals List2 13",
                                                       "enabled Command2 1",
                                                       "shot /tmp/tavolin-echoscan-lags.png",
                                                       "click Check2",
                                                       "mouse-click Command2",
                                                       "form AAUTO1",
                                                       "equals Label0 Auto-correlation functions",
                                                       "shot /tmp/tavolin-echoscan-text.png",
                                                       "mouse-click Command1",
                                                       "form AAUTO2",
                                                       "equals Label0 Plot of the auto-correlation function",
                                                       "equals Command2 Continue",
                                                       "mouse-move Picture1",
                                                       "equals Label0 Mousepointer = lag 5",
                                                       "mouse-dblclick Picture1",
                                                       "enabled Command3 1",
                                                       "mouse-click Command1",
                                                       "equals Label0 Plot saved as TAVOLIN.DAT/AC000001.BMP",
                                                       "enabled Command1 0",
                                                       "shot /tmp/tavolin-echoscan-acf.png",
                                                       "mouse-click Command2",
                                                       "form AAUTO3",
                                                       "equals Label0 Plot of the partial autocorrelation function",
                                                       "mouse-click Command1",
                                                       "equals Label0 Plot saved as TAVOLIN.DAT/AC000002.BMP",
                                                       "shot /tmp/tavolin-echoscan-pacf.png",
                                                       "mouse-click Command2",
                                                       "form SelVar1",
                                                       "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Command2 on SelVar1 leaves the viewer, which starts TAVOLIN again with the work folder.
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(dataFolder + "/AC000001.BMP"));
  EXPECT_TRUE(Exists(dataFolder + "/AC000002.BMP"));
  for (const char* picture : {"/AC000001.BMP", "/AC000002.BMP"}) ExpectClearOfTheRightEdge(dataFolder + picture);
  // The 40 observations are labelled one year each, from 1990 to 1990 + 39 = 2029. For n = 40 the
  // Ljung-Box term at lag m is the Box-Pierce term times 42 / (40 - m): at lag 1, 23.08 x 42 / 39
  // gives about 24.85. Q cannot be recomputed from the listed r(m), as 40 x 0.7873 squared is
  // 24.79 and not 23.08. The critical values are those of the chi-square distribution with m
  // degrees of freedom.
  EXPECT_EQ(
      AppendedText("Auto-correlation functions"),
      std::string("\r\nAuto-correlation functions\r\n\r\nAutocorrelation function of Y(t) = Wave\r\nfor t=1(=1990) to "
                  "40(=2029)\r\nr(m) = Corr(Y(t),Y(t-m))\r\n m              r(m)\r\n 1            0.7873\r\n 2         "
                  "   0.2404\r\n 3           -0.3954\r\n 4           -0.7930\r\n 5           -0.7707\r\n 6           "
                  "-0.3734\r\n 7            0.2314\r\n 8            0.7731\r\n 9            0.9694\r\n10            "
                  "0.7291\r\n\r\nBox-Pierce Q statistics for Y(t), t=1(=1990) to 40(=2029), where\r\nY(t) = "
                  "Wave\r\nQ(1)=23.08\r\n     p-value = 0.00000\r\n     Significance levels:        10%         5%\r\n "
                  "    Critical values:           2.71       3.84\r\n     Conclusions:             reject     "
                  "reject\r\nQ(2)=25.05\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           4.61       5.99\r\n     Conclusions:             reject     "
                  "reject\r\nQ(3)=30.04\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           6.25       7.81\r\n     Conclusions:             reject     "
                  "reject\r\nQ(4)=49.77\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           7.78       9.49\r\n     Conclusions:             reject     "
                  "reject\r\nQ(5)=68.28\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           9.24      11.07\r\n     Conclusions:             reject     "
                  "reject\r\nQ(6)=72.40\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          10.64      12.59\r\n     Conclusions:             reject     "
                  "reject\r\nQ(7)=73.82\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          12.02      14.07\r\n     Conclusions:             reject     "
                  "reject\r\nQ(8)=88.33\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          13.36      15.51\r\n     Conclusions:             reject     "
                  "reject\r\nQ(9)=109.77\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          14.68      16.92\r\n     Conclusions:             reject     "
                  "reject\r\nQ(10)=121.15\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          15.99      18.31\r\n     Conclusions:             reject     "
                  "reject\r\n\r\n\r\nLjung-Box Q statistics for Y(t), t=1(=1990) to 40(=2029), where\r\nY(t) = "
                  "Wave\r\nQ(1)=24.85\r\n     p-value = 0.00000\r\n     Significance levels:        10%         5%\r\n "
                  "    Critical values:           2.71       3.84\r\n     Conclusions:             reject     "
                  "reject\r\nQ(2)=27.03\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           4.61       5.99\r\n     Conclusions:             reject     "
                  "reject\r\nQ(3)=32.69\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           6.25       7.81\r\n     Conclusions:             reject     "
                  "reject\r\nQ(4)=55.72\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           7.78       9.49\r\n     Conclusions:             reject     "
                  "reject\r\nQ(5)=77.93\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:           9.24      11.07\r\n     Conclusions:             reject     "
                  "reject\r\nQ(6)=83.01\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          10.64      12.59\r\n     Conclusions:             reject     "
                  "reject\r\nQ(7)=84.83\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          12.02      14.07\r\n     Conclusions:             reject     "
                  "reject\r\nQ(8)=103.87\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          13.36      15.51\r\n     Conclusions:             reject     "
                  "reject\r\nQ(9)=132.92\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          14.68      16.92\r\n     Conclusions:             reject     "
                  "reject\r\nQ(10)=148.84\r\n     p-value = 0.00000\r\n     Significance levels:        10%         "
                  "5%\r\n     Critical values:          15.99      18.31\r\n     Conclusions:             reject     "
                  "reject\r\n\r\n\r\nPartial autocorrelation function [PAC(m)] of Y(t) = Wave\r\nfor t=1(=1990) to "
                  "40(=2029)\r\n m            PAC(m)   standard error\r\n 1            0.8103           0.1012\r\n 2   "
                  "        -0.9984           0.0364\r\n 3            0.9995           0.0019\r\n 4            0.8372   "
                  "        0.0970\r\n 5            0.7671           0.1308\r\n 6            0.3002           "
                  "0.1772\r\n 7            0.6783           0.1379\r\n 8            0.3347           0.1603\r\n 9      "
                  "      0.2904           0.1654\r\n10            0.0921           0.1805\r\n\r\nInsert picture file "
                  "TAVOLIN.DAT\\AC000001.BMP\r\n\r\nInsert picture file TAVOLIN.DAT\\AC000002.BMP\r\n"));
  // The plot file starts with the number of lags and the quoted title, and ends with one r(m) a
  // line in the digits of a double. The listing shows the same values rounded: .787258803844452 is
  // its 0.7873. Numbers below one are written without a leading zero.
  EXPECT_EQ(Data("ECHOSCAN.TMP"),
            std::string("10\r\n\"Corr(Y(t),Y(t-m)), "
                        "Y(t)=Wave\"\r\n1\r\n.787258803844452\r\n.240386366844177\r\n-.39543604850769\r\n-."
                        "793009638786316\r\n-.770654678344727\r\n-.373416423797607\r\n.231373816728592\r\n."
                        "773096024990082\r\n.969433069229126\r\n.729111194610596\r\n"));
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
}

TEST_F(TimeSeriesViewRun, TwoSeriesGiveTheCrossCorrelationsOnly) {
  WriteWaves();
  // A partial correlogram of an earlier run stays, and is not shown for two series.
  WriteWholeFile(dataFolder + "/PECHOSCAN.TMP", "1\r\n\"old\"\r\n.5,.1\r\n");
  // Two series have no partial correlogram: Text2 stays hidden, and Command2 on AAUTO2 says Done
  // and leads back to the selection instead of to AAUTO3. Unlike the run with one series, this one
  // also clicks Check1, and the result has 13 lags in place of 10.
  const auto run =
      Run("ECHOSCAN",
          Join(WholeSampleOf({0, 1}),
               {"form AAUTOSS", "equals Label0 Variables in the cross-correlation function", "click Check1",
                "equals List2 13", "click Check2", "mouse-click Command2", "form AAUTO1",
                "equals Label0 Cross-correlation function", "visible Text2 0", "mouse-click Command1", "form AAUTO2",
                "equals Label0 Plot of the cross-correlation function", "equals Command2 Done",
                "shot /tmp/tavolin-echoscan-ccf.png", "mouse-click Command2", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string file = Data("ECHOSCAN.TMP");
  // The first line, "13" with its line end, is four characters long. A search from position 4
  // therefore finds the end of the second line, and the two characters added keep that line end in
  // the comparison.
  EXPECT_EQ(file.substr(0, file.find("\r\n", 4) + 2), "13\r\n\"Corr(Y(t),X(t-m)), Y(t)=Wave, X(t)=Echo\"\r\n");
  const std::string text = AppendedText("Cross-correlation function");
  // Just the heading is compared, up to the formula; the correlations themselves are not pinned
  // down here.
  EXPECT_EQ(text.substr(0, text.find("r(m) =")),
            "\r\nCross-correlation function\r\nCross-correlation function of Y(t) and X(t), where\r\nY(t) = "
            "Wave\r\nX(t) = Echo\r\nfor t=1(=1990) to 40(=2029)\r\n");
  // A cross-correlation at lag 0 says something, so this listing starts at 0, while that of the
  // auto-correlations starts at lag 1, lag 0 being 1 by definition.
  EXPECT_NE(text.find("\r\n 0 "), std::string::npos);
  EXPECT_EQ(Data("PECHOSCAN.TMP"), "1\r\n\"old\"\r\n.5,.1\r\n");
}

TEST_F(TimeSeriesViewRun, CorrelogramRefusesMissingValuesAsData) {
  // Cross-section data pass the selection with a missing value inside the
  // sample; the code is no observation, so the correlogram is refused.
  Eigen::MatrixXd x(40, 1);
  // One value in the middle of the sample is the missing-value code itself. Taken as a number,
  // -99999.99 among values between -1 and 1 would swamp every sum of the correlogram.
  for (int t = 0; t < 40; ++t) x(t, 0) = t == 20 ? -99999.99 : std::sin(0.7 * t);
  // The header is filled in here and not by WriteSeries, which sets data type 1 and code 0, while
  // this test needs type 0 and the code -99999.99.
  DataSetHeader h;
  h.dataType = 0;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 1;
  h.n = 40;
  h.k = 1;
  h.missingCode = -99999.99;
  ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"Gappy"}, "correlogram test data"));
  // With a single variable in the data set the script clicks Command1 without picking from List2.
  // The refusal comes up as a message after the lag options, is answered with its first button,
  // and leads back to the variable selection.
  const auto run =
      Run("ECHOSCAN",
          Join({"form SelVar1", "mouse-click Command1", "form SELOBS", "mouse-click SubsetNo", "mouse-click Continue"},
               {"form AAUTOSS", "mouse-click Command2", "answer 1", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The refusal has to come before the results are written, or a plot of earlier or half-finished
  // values could be taken for this series.
  EXPECT_FALSE(Exists(dataFolder + "/ECHOSCAN.TMP"));
  EXPECT_FALSE(Exists(dataFolder + "/PECHOSCAN.TMP"));
}

TEST_F(TimeSeriesViewRun, SpectraListsPlotsAndZoomsTheStandardizedPeriodogram) {
  WriteWaves();
  const std::string dataSet = Data("INPUT1.RAN");
  // Option3 asks for the standardized periodogram. Command4 on SPECTRA1 appends the listing and is
  // then disabled, so it goes into the output text once. On SPECTRA2, Command4 starts the zoom:
  // Command8 appears, two double-clicks follow in the picture, and Command8 ends the zoom and
  // disappears. The readout for k = 9 is the frequency 2 pi x 9 / 39 = 1.44997 with the cycle 39 /
  // 9 = 4.33.
  const auto run = Run("SPECTRA", Join(kSelectFirst, {"form SPECTRA1",
                                                      "shot /tmp/tavolin-spectra-options.png",
                                                      "mouse-click Option3",
                                                      "mouse-click Command2",
                                                      "visible Text1 1",
                                                      "visible Command4 1",
                                                      "shot /tmp/tavolin-spectra-text.png",
                                                      "mouse-click Command4",
                                                      "enabled Command4 0",
                                                      "mouse-click Command1",
                                                      "form SPECTRA2",
                                                      "mouse-move Picture1",
                                                      "equals Label0 Mousepointer: Radius=1.44997, Cycle=4.33, k = 9",
                                                      "shot /tmp/tavolin-spectra-plot.png",
                                                      "mouse-click Command1",
                                                      "equals Label0 Plot saved as TAVOLIN.DAT/PG000001.BMP",
                                                      "mouse-click Command4",
                                                      "visible Command8 1",
                                                      "mouse-dblclick Picture1",
                                                      "mouse-dblclick Picture1",
                                                      "shot /tmp/tavolin-spectra-zoom.png",
                                                      "mouse-click Command8",
                                                      "visible Command8 0",
                                                      "mouse-click Command2",
                                                      "form SelVar1",
                                                      "mouse-click Command2"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(dataFolder + "/PG000001.BMP"));
  ExpectClearOfTheRightEdge(dataFolder + "/PG000001.BMP");
  // An odd number of observations is needed, so 39 of the 40 are used, up to 2028, and k runs to
  // (39 - 1) / 2 = 19. For F(2,36) the p-value is (1 + 2p / 36) to the power -18: 1.073134 at k =
  // 1 gives 0.35262. The row k = 0 is outside that statement. The wave of about 8.98 observations
  // lies between the cycles 39 / 4 = 9.75 and 39 / 5 = 7.80, and so rows 4 and 5 stand out.
  EXPECT_EQ(
      AppendedText("Standardized periodogram of X(t), where"),
      std::string(
          "\r\nStandardized periodogram of X(t), where \r\nX(t) = Wave\r\nfor t=1(=1990) to 39(=2028)\r\nMethod: the "
          "periodogram at the Fourier frequencies of an odd number of observations.\r\np(k) = periodogram, k = "
          "1,..,19, where k is the "
          "gridpoint index.\r\nUnder the null hypothesis that X(t) - E[X(t)] is Gaussian white noise, \r\neach "
          "standardized periodogram ordinate p(k) for k > 0 is F(2,36) distributed.\r\n k            radius     cycle "
          "period             p(k)  p-value\r\n 0           0.00000         Infinity  1.22375461E+001  0.00127 "
          "(**)\r\n 1           0.16111            39.00         1.073134  0.35262\r\n 2           0.32221            "
          "19.50         0.299805  0.74279\r\n 3           0.48332            13.00         0.520770  0.59847\r\n 4    "
          "       0.64443             9.75        22.766073  0.00000 (**)\r\n 5           0.80554             7.80     "
          "    4.892422  0.01320 (**)\r\n 6           0.96664             6.50         0.813036  0.45149\r\n 7         "
          "  1.12775             5.57         0.377714  0.68811\r\n 8           1.28886             4.88         "
          "0.233653  0.79283\r\n 9           1.44997             4.33         0.165568  0.84805\r\n10           "
          "1.61107             3.90         0.127330  0.88084\r\n11           1.77218             3.55         "
          "0.103374  0.90206\r\n12           1.93329             3.25         0.087363  0.91654\r\n13           "
          "2.09440             3.00         0.076498  0.92651\r\n14           2.25550             2.79         "
          "0.068522  0.93389\r\n15           2.41661             2.60         0.062928  0.93911\r\n16           "
          "2.57772             2.44         0.058853  0.94294\r\n17           2.73882             2.29         "
          "0.055725  0.94588\r\n18           2.89993             2.17         0.054223  0.94730\r\n19           "
          "3.06104             2.05         0.053172  0.94829\r\n(*) Significant at the 10% level\r\n(**) Significant "
          "at the 5% level\r\n\r\nInsert picture file TAVOLIN.DAT\\PG000001.BMP\r\n"));
  // The restart deletes the program's own files only.
  EXPECT_FALSE(Exists(dataFolder + "/SPECTRA.TMP"));
  // Of the two .TMP files, SPECTRA.TMP belongs to the program and goes, while this one belongs to
  // another program and has to stay.
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
}

// The waves times 1e200: the partial autocorrelations and the standardized
// periodogram are those of the plain waves (the overflowed sums gave a
// "singularity" and "zero at all frequencies"); the periodogram that is not
// standardized lies beyond the range and is refused as too large.
TEST_F(TimeSeriesViewRun, ExtremeSeriesGiveThePlainCorrelogramAndPeriodogram) {
  // Each value still fits a double, but its square, around 1e400, does not, as the range ends near
  // 1.8e308. Sums of squares therefore work only if the series is scaled down first.
  WriteWaves(1e200);
  // Lags 2 and 3 must show the same figures as for the plain waves in the first test, since a
  // common factor cancels out of a correlation.
  const auto echoscan =
      Run("ECHOSCAN", Join(kSelectFirst, {"form AAUTOSS", "click Check2", "mouse-click Command2", "form AAUTO1",
                                          "equals Text3  2           -0.9984           0.0364",
                                          "equals Text3  3            0.9995           0.0019", "mouse-click Command1",
                                          "form AAUTO2", "mouse-click Command2", "form AAUTO3", "mouse-click Command2",
                                          "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(echoscan.exitCode, 0) << echoscan.err;
  // The row for k = 4 is the same as in the listing of the plain waves: the factor cancels when
  // the periodogram is standardized.
  const auto spectra =
      Run("SPECTRA",
          Join(kSelectFirst, {"form SPECTRA1", "mouse-click Option3", "mouse-click Command2", "visible Text1 1",
                              "equals Text1  4           0.64443             9.75        22.766073  0.00000 (**)",
                              "mouse-click Command1", "form SPECTRA2", "mouse-click Command2", "form SelVar1",
                              "mouse-click Command2"}));
  ASSERT_EQ(spectra.exitCode, 0) << spectra.err;
  // Without standardizing, the ordinates grow with the square of the factor, so there is no number
  // to show. The message has to name the series and lead back to the selection instead of ending
  // the program.
  const auto raw = Run("SPECTRA", Join(kSelectFirst, {"form SPECTRA1", "mouse-click Option1", "mouse-click Command2",
                                                      "form MyMessageBoxFrm",
                                                      "expect Label2 The periodogram ordinates of Wave are too large "
                                                      "(beyond 1.7E+308)",
                                                      "answer 1", "form SelVar1", "mouse-click Command2"}));
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  // A time plot draws the values themselves and needs no squares, so this series is drawn and
  // saved like an ordinary one.
  const auto plot = Run(
      "SERIESVIEW",
      Join(kSelectFirst, {"form Plot1", "mouse-click Command1", "equals Label0 Plot saved as TAVOLIN.DAT/TSP00001.BMP",
                          "shot /tmp/tavolin-seriesview-extreme.png", "mouse-click Command2", "form SelVar1",
                          "mouse-click Command2"}));
  ASSERT_EQ(plot.exitCode, 0) << plot.err;
}

// An output text that cannot take the viewers' texts: with a FIFO in its
// place each viewer's listing or picture note is kept beside it, and the
// message says where. Where nothing takes it (the data folder and the
// user's data home on one full disk, or the data home read-only) every
// viewer shows the text under the message, which names each cause, for
// the user to copy, and goes on once it is closed; no empty kept file is
// left.
TEST_F(TimeSeriesViewRun, EachViewersTextIsKeptBesideTheOutputTextOrShownToCopy) {
  const std::string output = dataFolder + "/OUTPUT.TXT";
  const std::string home = root + "/home";
  const std::string homeKept = home + "/tavolin/OUTPUTKEPT.TXT";
  // The three ways in which the output text cannot be appended to. An empty said marks the first,
  // where the text is kept in a file next to it; in the other two, said lists the lines that the
  // message must contain.
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    std::vector<std::string> said;  // {} : kept beside the output text
  } ways[] = {
      {"kept beside the output text", {}, {}},
      {"on one full disk", OutputTextOnAFullDisk(home),
       Join(SaidOfAFullDisk(), {"Nor in " + homeKept + " (No space left on device)."})},
      {"with the data home read-only",
       [&] {
         // The lambda is there because map::merge returns nothing that could stand in an
         // initializer. merge adds just the keys that are not yet there: a variable set by both
         // helpers would keep the value for the full disk.
         auto both = OutputTextOnAFullDisk(home);
         both.merge(ReadOnlyFolder(home));
         return both;
       }(),
       Join(SaidOfAFullDisk(), {"Nor in " + homeKept + " (its folder could not be made: Read-only file system)."})},
  };
  // Scatter needs a pair, so this selection takes rows 0 and 1 where kSelectFirst takes row 0
  // alone.
  const std::vector<std::string> selectBoth = {
      "form SelVar1", "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1",
      "form SELOBS",  "mouse-click SubsetNo",   "mouse-click Continue"};
  const std::vector<std::string> leave = {"form SelVar1", "mouse-click Command2"};
  // before ends with the click that makes the program append its text, so the message is the next
  // thing to come up. after starts on the form where the program stands once the message is
  // closed. These two must be cut exactly there, because the lines for the message are put in
  // between.
  const struct {
    const char* program;
    std::vector<std::string> before, after;
    const char* keptLine;
  } cases[] = {
      {"ECHOSCAN",
       Join(kSelectFirst,
            {"form AAUTOSS", "click Check2", "mouse-click Command2", "form AAUTO1", "mouse-click Command1"}),
       {"form AAUTO2", "mouse-click Command2", "form AAUTO3", "mouse-click Command2"},
       "Auto-correlation functions"},
      {"SPECTRA",
       Join(kSelectFirst, {"form SPECTRA1", "mouse-click Option3", "mouse-click Command2", "visible Text1 1",
                           "mouse-click Command4"}),
       {"form SPECTRA1", "mouse-click Command1", "form SPECTRA2", "mouse-click Command2"},
       "Standardized periodogram of X(t), where "},
      {"SERIESVIEW",
       Join(kSelectFirst, {"form Plot1", "mouse-click Command1"}),
       {"form Plot1", "mouse-click Command2"},
       "Insert picture file TAVOLIN.DAT\\TSP00001.BMP"},
      {"Scatter",
       Join(selectBoth, {"form AScatter", "mouse-click Command1"}),
       {"form AScatter", "mouse-click Command2"},
       "Insert picture file TAVOLIN.DAT\\SCD00001.BMP"},
  };
  // One data set serves all 3 x 4 = 12 runs, as the viewers do not change it.
  WriteWaves();
  for (const auto& way : ways) {
    const bool beside = way.said.empty();
    // mkfifo fails if the name is taken, and the later ways must not find the FIFO of the first.
    // Removing a file that is not there is no error.
    fs::remove(output);
    if (beside) {
      // A FIFO has the name of the output text but is no regular file, so it cannot hold an
      // appended text.
      ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
    }
    for (const auto& c : cases) {
      // The checks are the same for each run, so a failure can be told apart by the program and
      // the way named here.
      SCOPED_TRACE(std::string(c.program) + ", " + way.what);
      // A text kept by the previous viewer would otherwise meet the check for this one, or break
      // the check that nothing was kept.
      fs::remove(dataFolder + "/OUTPUTKEPT.TXT");
      // The data home is taken away as well, so each run starts without it, and a kept file found
      // there at the end comes from this run. remove_all accepts a folder that does not exist.
      fs::remove_all(home);
      // Each run saves the first picture of its name.
      for (const char* picture : {"TSP00001.BMP", "SCD00001.BMP"}) fs::remove(dataFolder + "/" + picture);
      // A copy, since way is constant and serves four programs. Pointing the data home into the
      // test's own folder keeps the runs out of the real one of whoever runs the tests.
      std::map<std::string, std::string> env = way.env;
      env["XDG_DATA_HOME"] = home;  // the FIFO's run too
      // The kept text needs one answer to a message. Otherwise the message and the text shown
      // under it are checked and closed, with keptLine as the line to be found in that text.
      const std::vector<std::string> said = beside ? AnswerKeptOutputText() : CloseUnappendedText(way.said, c.keptLine);
      // The program must go on after the message, through its remaining forms and back to the
      // selection; a viewer that ended or hung there would not reach the last steps.
      const auto run = Run(c.program, Join(Join(c.before, said), Join(c.after, leave)), {work}, env);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      if (beside) {
        const std::string keptText = Data("OUTPUTKEPT.TXT");
        // keptLine must be a whole line, with a line end on either side. This is why the one for
        // SPECTRA ends in a blank, just as the listing writes it.
        EXPECT_NE(keptText.find("\r\n" + std::string(c.keptLine) + "\r\n"), std::string::npos) << keptText;
      } else {
        // With the text shown on the screen, a kept file would be empty or cut short and would
        // mislead the user, so neither place may have one.
        EXPECT_FALSE(fs::exists(dataFolder + "/OUTPUTKEPT.TXT"));
        EXPECT_FALSE(fs::exists(homeKept)) << "an empty kept file in the data home";
      }
    }
  }
}

TEST_F(TimeSeriesViewRun, SeriesviewPlotsThreeSeriesInOneBoxAndOneAlone) {
  // The three series share one range of values, roughly 100 to 220, and cross each other, so a
  // single box can show them all without flattening one.
  Eigen::MatrixXd x(40, 3);
  for (int t = 0; t < 40; ++t) {
    x(t, 0) = 100 + 3 * t;
    x(t, 1) = 200 - 2 * t + 10 * std::sin(0.5 * t);
    x(t, 2) = 150 + 30 * std::cos(0.3 * t);
  }
  WriteSeries({"Trend", "Fall", "Wave"}, x);
  const std::string dataSet = Data("INPUT1.RAN");
  // PlotOptions comes up for three series; with one series the script goes from the sample
  // straight to Plot1. The double-click in the picture enables Command7, and clicking that
  // disables it again. The selection starts empty the second time, so picking row 2 gives that
  // series alone.
  const auto run = Run("SERIESVIEW", {"form SelVar1",
                                      "mouse-dblclick List2 0",
                                      "mouse-dblclick List2 1",
                                      "mouse-dblclick List2 2",
                                      "mouse-click Command1",
                                      "form SELOBS",
                                      "mouse-click SubsetNo",
                                      "mouse-click Continue",
                                      "form PlotOptions",
                                      "shot /tmp/tavolin-seriesview-options.png",
                                      "mouse-click Option1",
                                      "mouse-click Command1",
                                      "form Plot1",
                                      "equals Label0 Time series plot",
                                      "mouse-move Picture1",
                                      "expect Label0 Mousepointer = observation",
                                      "mouse-dblclick Picture1",
                                      "enabled Command7 1",
                                      "mouse-click Command1",
                                      "equals Label0 Plot saved as TAVOLIN.DAT/TSP00001.BMP",
                                      "shot /tmp/tavolin-seriesview-three.png",
                                      "mouse-click Command7",
                                      "enabled Command7 0",
                                      "mouse-click Command2",
                                      "form SelVar1",
                                      "mouse-dblclick List2 2",
                                      "mouse-click Command1",
                                      "form SELOBS",
                                      "mouse-click SubsetNo",
                                      "mouse-click Continue",
                                      "form Plot1",
                                      "mouse-click Command1",
                                      "equals Label0 Plot saved as TAVOLIN.DAT/TSP00002.BMP",
                                      "shot /tmp/tavolin-seriesview-one.png",
                                      "mouse-click Command2",
                                      "form SelVar1",
                                      "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  EXPECT_TRUE(Exists(dataFolder + "/TSP00001.BMP"));
  EXPECT_TRUE(Exists(dataFolder + "/TSP00002.BMP"));
  // The picture may pass through a temporary file, but none is left once it has its final name.
  EXPECT_FALSE(Exists(dataFolder + "/BMP.TMP"));
  // The whole output text is compared: one note for each saved picture, in the order of saving,
  // and nothing else. The notes use a backslash in the path, while the label on the form uses a
  // slash.
  EXPECT_EQ(Data("OUTPUT.TXT"),
            "\r\nInsert picture file TAVOLIN.DAT\\TSP00001.BMP\r\n"
            "\r\nInsert picture file TAVOLIN.DAT\\TSP00002.BMP\r\n");
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
}

TEST_F(TimeSeriesViewRun, ScatterDrawsThePointsAndTheLineAndRefusesAPairWithoutSpread) {
  Eigen::MatrixXd x(12, 3);
  // The remainder adds a wobble between -2 and 2, so the points do not lie on the fitted line: t =
  // 0, 1, 2, 3 give 48, 47, 46, 40. The third column is constant for the pair that has to be
  // refused.
  for (int t = 0; t < 12; ++t) {
    x(t, 0) = 2 + t;
    x(t, 1) = 50 - 3 * t + ((t * 7) % 5) - 2;
    x(t, 2) = 4;
  }
  WriteSeries({"Price", "Sales", "Fixed"}, x);
  test::WriteWholeFile(dataFolder + "/SCD00001.BMP", "");  // empty, and kept all the same
  const std::string dataSet = Data("INPUT1.RAN");
  // The first pair is drawn and saved. The second includes the constant series: the slope of a
  // least-squares line divides by the spread of the x values, which is zero there. The message
  // takes the place of the picture, and the program can still be left in the normal way.
  const auto run = Run("Scatter", {"form SelVar1",
                                   "mouse-dblclick List2 0",
                                   "mouse-dblclick List2 1",
                                   "mouse-click Command1",
                                   "form SELOBS",
                                   "mouse-click SubsetNo",
                                   "mouse-click Continue",
                                   "form AScatter",
                                   "visible Picture1 1",
                                   "mouse-click Command1",
                                   "equals Label0 Scatter diagram saved as TAVOLIN.DAT/SCD00002.BMP",
                                   "enabled Command1 0",
                                   "shot /tmp/tavolin-scatter.png",
                                   "mouse-click Command2",
                                   "form SelVar1",
                                   "mouse-dblclick List2 2",
                                   "mouse-dblclick List2 0",
                                   "mouse-click Command1",
                                   "form SELOBS",
                                   "mouse-click SubsetNo",
                                   "mouse-click Continue",
                                   "form AScatter",
                                   "equals Label1 The points have no spread to make a scatter diagram!",
                                   "visible Picture1 0",
                                   "mouse-click Command2",
                                   "form SelVar1",
                                   "mouse-click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
  // A file counts as taken even when it is empty: number 1 keeps its zero bytes, and the diagram
  // gets number 2.
  EXPECT_EQ(Data("SCD00001.BMP"), "");
  EXPECT_TRUE(Exists(dataFolder + "/SCD00002.BMP"));
  // One note, for the diagram that was saved; the refused pair leaves no trace in the output text.
  EXPECT_EQ(Data("OUTPUT.TXT"), "\r\nInsert picture file TAVOLIN.DAT\\SCD00002.BMP\r\n");
  EXPECT_EQ(Data("INPUT1.RAN"), dataSet);
  EXPECT_EQ(Data("MODEL.TMP"), "\"kept\"\r\n");
}

// Points times 1e200 across and 1e-300 up: the saved diagram is the plain
// points' one, not every point on one line.
TEST_F(TimeSeriesViewRun, ScatterOfExtremePointsIsThePlainDiagram) {
  Eigen::MatrixXd x(12, 2);
  // The same formulas as the first two columns of the test above, without the constant one.
  for (int t = 0; t < 12; ++t) {
    x(t, 0) = 2 + t;
    x(t, 1) = 50 - 3 * t + ((t * 7) % 5) - 2;
  }
  // Used for both runs without a change, so the two diagrams can differ through the data alone.
  // Each run saves one picture under the next free number.
  const std::vector<std::string> saveOnce = {
      "form SelVar1",         "mouse-dblclick List2 0", "mouse-dblclick List2 1", "mouse-click Command1",
      "form SELOBS",          "mouse-click SubsetNo",   "mouse-click Continue",   "form AScatter",
      "mouse-click Command1", "mouse-click Command2",   "form SelVar1",           "mouse-click Command2"};
  // The names are the same for both data sets, since they may be drawn on the diagram and would
  // then change the picture.
  WriteSeries({"Price", "Sales"}, x);
  const auto plain = Run("Scatter", saveOnce);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  // The squares leave the range on both sides: 1e400 overflows to infinity and 1e-600 becomes
  // zero. A common factor for each axis does not change where the points lie in the box.
  x.col(0) *= 1e200;
  x.col(1) *= 1e-300;
  WriteSeries({"Price", "Sales"}, x);
  const auto extreme = Run("Scatter", saveOnce);
  ASSERT_EQ(extreme.exitCode, 0) << extreme.err;
  ASSERT_TRUE(Exists(dataFolder + "/SCD00002.BMP"));
  // Compared with == inside EXPECT_TRUE, as EXPECT_EQ would print both pictures byte by byte on a
  // failure. Number 1 is the plain diagram and number 2 the extreme one.
  EXPECT_TRUE(Data("SCD00001.BMP") == Data("SCD00002.BMP"));
}

}  // namespace
}  // namespace tav::test
