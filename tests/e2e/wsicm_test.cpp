// The WSICM test of a GARCH model run whole through the test program
// WSICMTEST, which stands in for the GARCH program's menu: the explanation,
// the options and their checks, the statistic and the bootstrap, the text
// appended to OUTPUT.TMP (its numbers those of the test computed directly,
// on one thread and on three alike), and the refusal of unusable hand-over
// files.
#include <Eigen/Core>
#include <algorithm>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/dataset_files.h"
#include "files/variable_file.h"
#include "num/icm/wsicm_bootstrap.h"
#include "num/random/polar_normal.h"
#include "num/random/uniform_random.h"
#include "tests/e2e/frame_fixture.h"
#include "text/core/numtext.h"

namespace tav::test {
namespace {

constexpr int kN = 60;
constexpr uint32_t kSeed = 424242;

// A GARCH(1,1) series; only an input, so it is made here.
std::vector<double> Series() {
  ShuffledStream u(7);
  PolarNormal z;
  std::vector<double> y;
  double v = .5, e2 = .5;
  for (int t = 0; t < kN; ++t) {
    v = .1 + .2 * e2 + .6 * v;
    y.push_back(std::round((.05 + std::sqrt(v) * z(u)) * 1e6) / 1e6);
    e2 = (y.back() - .05) * (y.back() - .05);
  }
  return y;
}

std::string Fixed(double value, const char* pattern) { return FormatNum(value, pattern); }

class WsicmRun : public SuiteFolders {
 protected:
  void SetUp() override {
    SuiteFolders::SetUp();
    InstallProgram(std::string(TAVOLIN_TEST_BIN) + "/WSICMTEST", "WSICMTEST");
    DataSetHeader h;
    h.dataType = 0;
    h.firstYear = 1;
    h.firstPeriod = 1;
    h.periodsPerYear = 1;
    h.n = kN;
    h.k = 1;
    Eigen::MatrixXd x(kN, 1);
    const auto y = Series();
    for (int t = 0; t < kN; ++t) x(t, 0) = y[static_cast<std::size_t>(t)];
    ASSERT_TRUE(WriteDataMatrix(dataFolder + "/INPUT1.RAN", h, x));
    ASSERT_TRUE(WriteVariableNames(dataFolder + "/INPUT2.RAN", {"Returns"}, "WSICM test data"));
    std::string data = " 1  0 \r\nReturns\r\n";
    for (double v : y) data += NumToText(v) + "\r\n";
    WriteWholeFile(dataFolder + "/GARCHDATA.TMP", data);
    // GARCH(2,1) with its second ARCH lag left out.
    WriteWholeFile(dataFolder + "/GARCHMODEL.TMP", ".05\r\n.1\r\n1\r\n.6\r\n2\r\n.2\r\n0\r\n");
    WriteWholeFile(dataFolder + "/OUTPUT.TMP", "GARCH estimation results\r\n");
  }

  void Settings(int workers) {
    WriteWholeFile(work + "/WSICMTEST.CFG", std::to_string(kSeed) + "\r\n" + std::to_string(workers) + "\r\n");
  }

  std::vector<std::string> TestScript(const std::string& shots) {
    return {"timeout 60", "form WsicmTest1", "mouse-click Command1", "form WSICM0",
            "expect Text1 whether the GARCH(2,1) model under review is correct",
            "expect Text1 downloadable from URL https://tavolin.example.org/ICM_TS.PDF", "shot " + shots + "0.png",
            "mouse-click Command1", "form WSICM1", "equals Text1 Number of observations: n = 60",
            "equals Text1 beta(2) =  0.000000 [Skipped lag]", "equals Text1 gamma(1) = 0.600000",
            // A text that is no number (never its leading digits) brings up
            // the suite's dialogue, whose Cancel puts the first text back.
            "keyboard alphaweight 0,9x", "mouse-click Command8", "form MyMessageBoxFrm",
            "expect Label2 is not a valid number!", "answer 2", "form WSICM1", "equals alphaweight 0.9",
            // Refused options: "?" for a, b and c, 500 again for the count;
            // a decimal comma, as a German keypad types it, is read whole.
            "keyboard alphaweight 1,5", "mouse-click Command8", "equals alphaweight ?", "keyboard alphaweight 0,9",
            "keyboard Lagpower 1", "mouse-click Command8", "equals Lagpower ?", "keyboard Lagpower 0,5",
            "keyboard integrationrange 5,0",
            // A count with a point or comma ("1.000": a thousand or one?)
            // is refused with a word and kept to be mended.
            "keyboard bootstrapsamples 1.000", "mouse-click Command8", "form MyMessageBoxFrm",
            "expect Label2 is not a whole number!", "answer 1", "form WSICM1", "equals bootstrapsamples 1.000",
            "keyboard bootstrapsamples 0", "mouse-click Command8", "equals bootstrapsamples 500", "visible Command2 0",
            "keyboard bootstrapsamples 40000", "mouse-click Command8", "equals bootstrapsamples 500",
            "keyboard bootstrapsamples 30", "shot " + shots + "1.png", "mouse-click Command8", "visible TestOptions 0",
            "equals Text1 Maximum lag: Ln = n^.5 = 8", "mouse-click Command2", "equals Command3 Done",
            "shot " + shots + "2.png", "mouse-click Command3", "form WsicmTest1",
            "expect Text1 WSICM test:", "click Command2"};
  }

  // The statistic, p-value and samples left out of the same test computed here.
  std::tuple<double, double, int> Expected(int samples = 30) {
    const auto y = Series();
    Eigen::VectorXd v = Eigen::Map<const Eigen::VectorXd>(y.data(), kN);
    WsicmBootstrap test(v, {.05, .1, {.2, 0}, {.6}}, {8, .9, 5}, kSeed);
    EXPECT_EQ(test.PrepareAndTest(), NumericStatus::Success);
    std::vector<double> w(static_cast<std::size_t>(samples) + 1, 0.0);
    std::vector<std::atomic<int>> state(w.size());
    test.Run(samples, nullptr, nullptr, w, state);
    const WsicmTally t = TallyWsicm(test.W0(), w, state);
    EXPECT_EQ(t.finished, samples);
    return {test.W0(), t.pValue(), t.leftOut};
  }
};

TEST_F(WsicmRun, ConductsTheTestAndAppendsItsTextAlikeOnOneThreadAndOnThree) {
  const auto [w0, p, leftOut] = Expected();
  std::string outputs[2];
  const int workers[2] = {1, 3};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(workers[i]);
    WriteWholeFile(dataFolder + "/OUTPUT.TMP", "GARCH estimation results\r\n");
    Settings(workers[i]);
    const auto run = Run("WSICMTEST", TestScript("/tmp/tavolin-wsicm" + std::to_string(i) + "-"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    outputs[i] = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  const std::string expected =
      "GARCH estimation results\r\n"
      "WSICM test:\r\n"
      "\r\n"
      "Time series:\r\n"
      "Returns\r\n"
      "Number of observations: n = 60\r\n"
      "Model: GARCH(2,1)\r\n"
      "ML estimates:\r\n"
      "mu =       0.050000\r\n"
      "delta =    0.100000\r\n"
      "beta(1) =  0.200000\r\n"
      "beta(2) =  0.000000 [Skipped lag]\r\n"
      "gamma(1) = 0.600000\r\n"
      "\r\n"
      "WSICM test options:\r\n"
      "Weights: w(m) = .9^m\r\n"
      "Maximum lag: Ln = n^.5 = 8\r\n"
      "Integration range: [-c,c] with c = 5\r\n"
      "Number of bootstrap samples = 30\r\n"
      "\r\n"
      "WSICM test statistic = " +
      Fixed(w0, "0.0000") +
      "\r\n"
      "Bootstrap p-value = " +
      Fixed(p, "0.00000") + "\r\n" +
      (leftOut > 0 ? "Bootstrap samples left out (no admissible quasi-Newton step) =" + NumToText(leftOut) + "\r\n"
                   : std::string()) +
      "Seed of the bootstrap's random numbers = 424242\r\n"
      "\r\n"
      "The paper on the test:\r\n"
      "Vanter's weighted simulated integrated conditional moment test\r\n"
      "of the conditional distribution of a stationary time series,\r\n"
      "downloadable from https://tavolin.example.org/ICM_TS.PDF\r\n"
      "\r\n";
  EXPECT_EQ(outputs[0], expected);
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

// The frame closed on the results appends them as Done does, byte for byte.
TEST_F(WsicmRun, ClosedOnItsResultsTheTestIsAppendedAsDoneAppendsIt) {
  Settings(1);
  std::string outputs[2];
  for (int i = 0; i < 2; ++i) {
    WriteWholeFile(dataFolder + "/OUTPUT.TMP", "GARCH estimation results\r\n");
    std::vector<std::string> script = TestScript("/tmp/tavolin-wsicm-left-");
    if (i == 1) {
      script.erase(std::find(script.begin(), script.end(), "equals Command3 Done") + 1, script.end());
      script.push_back("close");
    }
    const auto run = Run("WSICMTEST", script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    outputs[i] = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  }
  EXPECT_NE(outputs[0].find("WSICM test statistic = "), std::string::npos);
  EXPECT_EQ(outputs[1], outputs[0]);
}

// A stop keeps the samples 1..k that had all finished: the p-value is that
// of a test of k samples, and the text says where the bootstrap ended.
TEST_F(WsicmRun, StopBootstrapKeepsTheSamplesFinishedInOrder) {
  Settings(2);
  const auto run =
      Run("WSICMTEST", {"timeout 60", "form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command1",
                        "form WSICM1", "type bootstrapsamples 32767", "mouse-click Command8", "mouse-click Command2",
                        "equals Command3 Stop bootstrap", "mouse-click Command3", "equals Command3 Done",
                        "equals Label0 Bootstrap has been terminated!", "mouse-click Command3", "form WsicmTest1",
                        "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string out = ReadWholeFile(dataFolder + "/OUTPUT.TMP");
  const std::string mark = "Interim results after bootstrap number";
  const auto at = out.find(mark);
  ASSERT_NE(at, std::string::npos) << out;
  const int k = std::stoi(out.substr(at + mark.size()));
  ASSERT_GT(k, 0);
  ASSERT_LT(k, 32767);
  const auto [w0, p, leftOut] = Expected(k);
  EXPECT_NE(out.find("WSICM test statistic = " + Fixed(w0, "0.0000") + "\r\n"), std::string::npos);
  EXPECT_NE(out.find(mark + NumToText(k) + ":\r\nBootstrap p-value = " + Fixed(p, "0.00000") + "\r\n"),
            std::string::npos)
      << out;
  (void)leftOut;
}

// The paper is only opened, at the address the text shows, and only when the
// home address is a web address. What is said holds whatever the browser
// does after it (it was asked to show the paper); without a browser, or with
// one that fails after two seconds, the box that says so stands in the frame
// as it was, and the button is given back for another try.
TEST_F(WsicmRun, DownloadThePaperOpensTheShownAddressOnly) {
  Settings(1);
  const std::vector<std::string> asked = {"form MyMessageBoxFrm",
                                          "equals Label1 Downloading the paper",
                                          "expect Label2 Tavolin has asked the web browser to show",
                                          "expect Label2 https://tavolin.example.org/ICM_TS.PDF.",
                                          "expect Label2 While it shows the paper, Tavolin is minimized",
                                          "answer 1"};
  auto run = Run("WSICMTEST",
                 Join({{"form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command3"},
                       asked,
                       {"form WSICM0", "visible Command3 0", "click Command2", "form WsicmTest1", "click Command2"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(),
            (std::vector<ProgramStart>{{"xdg-open", {"https://tavolin.example.org/ICM_TS.PDF"}}, {"TAVOLIN", {work}}}));

  run = Run("WSICMTEST",
            {"form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command3", "form MyMessageBoxFrm",
             "equals Label1 Browser Unavailable", "answer 1", "form WSICM0", "visible Command3 1", "enabled Command3 1",
             "mouse-click Command2", "form WsicmTest1", "click Command2"},
            {work}, {{"TAVOLIN_SCRIPT_NO_DESKTOP", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));

  // A browser that starts, then fails after 2.4 s: asked, then unavailable;
  // the button comes back, and a second try asks again.
  const std::string opener = root + "/late-opener";
  WriteWholeFile(opener, "#!/bin/sh\nsleep 2.4\nexit 3\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::vector<std::string> unavailable = {"equals Label1 Browser Unavailable", "answer 1", "form WSICM0",
                                                "visible Command3 1", "enabled Command3 1"};
  run = Run(
      "WSICMTEST",
      Join({{"form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command3", "enabled Command3 0"},
            asked,
            unavailable,
            {"mouse-click Command3"},
            asked,
            unavailable,
            {"mouse-click Command2", "form WsicmTest1", "click Command2"}}),
      {work}, {{"TAVOLIN_SCRIPT_OPENER", opener}});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  WriteWholeFile(mainFolder + "/URLNWT.TXT", "\"/tmp/somewhere\"\r\n");
  run = Run("WSICMTEST",
            {"form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command3", "form MyMessageBoxFrm",
             "expect Label2 /tmp/somewhere/ICM_TS.PDF, is not a web address", "answer 1", "form WSICM0",
             "enabled Command3 0", "click Command2", "form WsicmTest1", "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
}

TEST_F(WsicmRun, CancelAfterContinueWritesNothing) {
  Settings(1);
  const auto run = Run("WSICMTEST", {"form WsicmTest1", "mouse-click Command1", "form WSICM0", "mouse-click Command1",
                                     "form WSICM1", "mouse-click Command8", "visible Command3 1",
                                     "mouse-click Command3", "form WsicmTest1", "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadWholeFile(dataFolder + "/OUTPUT.TMP"), "GARCH estimation results\r\n");
}

// The settings of the last Continue come back at the next test of the
// program's run, handed back to the menu and from it to the next test.
TEST_F(WsicmRun, TheLastContinuesSettingsComeBackAtTheNextTest) {
  Settings(1);
  const auto run = Run("WSICMTEST", {"form WsicmTest1",       "mouse-click Command1",
                                     "form WSICM0",           "mouse-click Command1",
                                     "form WSICM1",           "equals bootstrapsamples 500",
                                     "type alphaweight .8",   "type bootstrapsamples 30",
                                     "mouse-click Command8",  "visible Command3 1",
                                     "mouse-click Command3",  "form WsicmTest1",
                                     "mouse-click Command1",  "form WSICM0",
                                     "mouse-click Command1",  "form WSICM1",
                                     "equals alphaweight .8", "equals bootstrapsamples 30",
                                     "mouse-click Command1",  "form WsicmTest1",
                                     "click Command2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(WsicmRun, UnusableHandOverFilesAreRefusedWithTheirMessage) {
  struct Case {
    const char* file;
    const char* text;
    const char* form;  // where the refusal comes
  };
  const Case cases[] = {{"GARCHDATA.TMP", "2 0\r\nReturns\r\n1\r\n", "WSICM0"},
                        {"GARCHDATA.TMP", "1 -9\r\nReturns\r\n1\r\n-9\r\n", "WSICM0"},
                        {"GARCHMODEL.TMP", ".05\r\n.1\r\n1\r\n.6\r\n", nullptr},
                        {"GARCHMODEL.TMP", ".05\r\nabc\r\n0\r\n1\r\n.2\r\n", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    Settings(1);
    WriteWholeFile(dataFolder + "/" + c.file, c.text);
    std::vector<std::string> script{"form WsicmTest1", "mouse-click Command1"};
    if (c.form) script.insert(script.end(), {std::string("form ") + c.form, "mouse-click Command1"});
    script.insert(script.end(),
                  {"form MyMessageBoxFrm",
                   std::string("expect Label2 File TAVOLIN.DAT/") + c.file + " is absent or invalid!", "answer 1"});
    const auto run = Run("WSICMTEST", script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Starts(), Started("TAVOLIN", {work}));
    TearDown();
  }
}

}  // namespace
}  // namespace tav::test
