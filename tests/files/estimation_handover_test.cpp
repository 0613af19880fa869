// ROUTE.TMP and WALDT.TMP: exact bytes, round trips, and files that are cut
// short or hold something else.
#include "files/estimation_handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class EstimationHandOver : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return fs::path(folder_) / name; }
  std::string folder_ = test::MakeTempFolder("handover");
};

WaldInputs LeastSquaresInputs() {
  WaldInputs w;
  w.n = 97;
  w.labels = {"b(1)     0.5738370      7.601           7.839", "b(2)    -0.2479783     -2.577          -2.430",
              "b(3)     0.5291996      3.865           4.199"};
  w.estimates = Eigen::Vector3d(0.57383700972452956, -0.24797825183962113, 0.1);
  w.V.resize(3, 3);
  w.V << 0.45, -0.21, 5.1e-2, -0.21, 0.73, -4.2e-300, 5.1e-2, -4.2e-300, 1.4806724e22;
  w.W = Eigen::MatrixXd(w.V * 1.25);
  (*w.W)(2, 0) = 1.0 / 3;
  return w;
}

void ExpectSame(const WaldInputs& a, const WaldInputs& b) {
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(a.labels, b.labels);
  EXPECT_EQ(a.estimates, b.estimates);
  EXPECT_EQ(a.V, b.V);
  ASSERT_EQ(a.W.has_value(), b.W.has_value());
  if (a.W) {
    EXPECT_EQ(*a.W, *b.W);
  }
}

TEST_F(EstimationHandOver, RouteIsOneLineQuotedOrBare) {
  ASSERT_TRUE(WriteModelRoute(File(kRouteFileName), "LINFIT", RouteQuoting::Quoted));
  EXPECT_EQ(test::ReadWholeFile(File(kRouteFileName)), "\"LINFIT\"\r\n");
  ASSERT_TRUE(WriteModelRoute(File("BARE.TMP"), "2SLS", RouteQuoting::Bare));
  EXPECT_EQ(test::ReadWholeFile(File("BARE.TMP")), "2SLS\r\n");

  // Every form a writer of the suite leaves reads as the bare keyword.
  const std::pair<const char*, const char*> cases[] = {
      {"\"LINFIT\"\r\n", "LINFIT"},
      {"LINFIT\r\n", "LINFIT"},
      {"\"LINFIT-ARMA-GARCH\"\n", "LINFIT-ARMA-GARCH"},
      {"  \"\"MOMFIT\"\"  \r\nsecond line\r\n", "MOMFIT"},
      {"\" CURVFIT \"\r\n", "CURVFIT"},
      {"hazfita\r\n", "hazfita"},  // readers upper-case it themselves when they need to
  };
  for (const auto& [bytes, keyword] : cases) {
    test::WriteWholeFile(File("R.TMP"), bytes);
    const ReadResult<std::string> r = ReadModelRoute(File("R.TMP"));
    ASSERT_TRUE(r.ok()) << bytes;
    EXPECT_EQ(*r, keyword) << bytes;
  }
}

TEST_F(EstimationHandOver, RouteReaderFailsOnMissingEmptyOrCutFiles) {
  EXPECT_FALSE(ReadModelRoute(File("MISSING.TMP")).ok());
  EXPECT_FALSE(fs::exists(File("MISSING.TMP"))) << "a reader never creates its file";
  test::WriteWholeFile(File("EMPTY.TMP"), "");
  EXPECT_FALSE(ReadModelRoute(File("EMPTY.TMP")).ok());
  // Every writer ends its line: without the end the keyword may be cut
  // ("LINF" of "LINFIT").
  test::WriteWholeFile(File("CUT.TMP"), "\"LINF");
  EXPECT_FALSE(ReadModelRoute(File("CUT.TMP")).ok());
}

TEST_F(EstimationHandOver, WaldInputsBytes) {
  WaldInputs w;
  w.n = 4;
  w.labels = {"b(1)  2.5", "b(2)  -1"};
  w.estimates = Eigen::Vector2d(2.5, -1);
  w.V.resize(2, 2);
  w.V << 0.1, 1e-5, 2e-5, 1234567.0;  // row by row: (1,1), (1,2), (2,1), (2,2)
  ASSERT_TRUE(WriteWaldInputs(File(kWaldFileName), w));
  EXPECT_EQ(test::ReadWholeFile(File(kWaldFileName)),
            "4,2\r\n\"b(1)  2.5\"\r\n\"b(2)  -1\"\r\n2.5\r\n-1\r\n.1\r\n1E-05\r\n2E-05\r\n1234567\r\n");
}

TEST_F(EstimationHandOver, WaldInputsRoundTrip) {
  const WaldInputs w = LeastSquaresInputs();
  ASSERT_TRUE(WriteWaldInputs(File(kWaldFileName), w));
  // 1 + 3 + 3 + 9 + 9 lines for k = 3.
  const std::string bytes = test::ReadWholeFile(File(kWaldFileName));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 25);
  ReadResult<WaldInputs> r = ReadWaldInputs(File(kWaldFileName));
  ASSERT_TRUE(r.ok());
  ExpectSame(*r, w);
  EXPECT_EQ(r.value().k(), 3);

  WaldInputs noW = w;  // as 2SLS writes it
  noW.W.reset();
  ASSERT_TRUE(WriteWaldInputs(File(kWaldFileName), noW));
  r = ReadWaldInputs(File(kWaldFileName));
  ASSERT_TRUE(r.ok());
  ExpectSame(*r, noW);

  WaldInputs mismatched = w;
  mismatched.labels.pop_back();
  EXPECT_FALSE(WriteWaldInputs(File("BAD.TMP"), mismatched));
  EXPECT_FALSE(fs::exists(File("BAD.TMP")));
}

TEST_F(EstimationHandOver, WaldReaderTakesOtherWritersNotation) {
  // LF line ends, a bare label, numbers with blanks, signs and exponents,
  // empty lines at the end, a label in the Windows code page.
  test::WriteWholeFile(File(kWaldFileName),
                       "30, 2\n\"x  0.5\"\nconstant \xe9\n .5\n-2\n1.5E-3\n+3\n3e0\n 1e+300 \n\n\n");
  const ReadResult<WaldInputs> r = ReadWaldInputs(File(kWaldFileName));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().n, 30);
  EXPECT_EQ(r.value().labels, (std::vector<std::string>{"x  0.5", "constant \u00e9"}));
  EXPECT_EQ(r.value().estimates, Eigen::Vector2d(0.5, -2));
  EXPECT_EQ(r.value().V(0, 1), 3);
  EXPECT_EQ(r.value().V(1, 0), 3);
  EXPECT_EQ(r.value().V(1, 1), 1e300);
  EXPECT_FALSE(r.value().W.has_value());
}

TEST_F(EstimationHandOver, WaldReaderFailsOnCutAndMalformedFiles) {
  ASSERT_TRUE(WriteWaldInputs(File(kWaldFileName), LeastSquaresInputs()));
  const std::string whole = test::ReadWholeFile(File(kWaldFileName));
  // The first L lines of the file: only 16 (labels, estimates and V) and 25
  // (W as well) make a file. A cut anywhere else, or inside a line (the
  // last line then has no end), is refused.
  std::vector<size_t> lineEnds;
  for (size_t at = whole.find("\r\n"); at != std::string::npos; at = whole.find("\r\n", at + 2))
    lineEnds.push_back(at + 2);
  ASSERT_EQ(lineEnds.size(), 25u);
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    test::WriteWholeFile(File("CUT.TMP"), whole.substr(0, cut));
    const ReadResult<WaldInputs> r = ReadWaldInputs(File("CUT.TMP"));
    ASSERT_EQ(r.ok(), cut == lineEnds[15] || cut == lineEnds[24]) << cut;
    if (r.ok()) {
      EXPECT_EQ(r.value().W.has_value(), cut == lineEnds[24]);
    }
  }
  const char* malformed[] = {
      "",                                                              // nothing
      "97\r\n",                                                        // k missing
      "97,0\r\n",                                                      // no parameters
      "-1,1\r\n\"b\"\r\n1\r\n1\r\n",                                   // negative n
      "n,1\r\n\"b\"\r\n1\r\n1\r\n",                                    // n no number
      "2.5,1\r\n\"b\"\r\n1\r\n1\r\n",                                  // n no whole number
      "9,1,1\r\n\"b\"\r\n1\r\n1\r\n",                                  // three items
      "9,1\r\n\"b\"\r\n1\r\nabc\r\n",                                  // V no number
      "9,1\r\n\"b\"\r\n1,5\r\n1\r\n",                                  // two numbers on a line
      "9,1\r\n\"b\"\r\n\r\n1\r\n",                                     // an empty line where a number belongs
      "9,2\r\n\"a\"\r\n\"b\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n",  // W begun, not finished
      "9,40000\r\n\"b\"\r\n1\r\n1\r\n",                                // a k the file cannot hold
  };
  for (const char* bytes : malformed) {
    test::WriteWholeFile(File("BAD.TMP"), bytes);
    EXPECT_FALSE(ReadWaldInputs(File("BAD.TMP")).ok()) << bytes;
  }
  EXPECT_FALSE(ReadWaldInputs(File("MISSING.TMP")).ok());
  EXPECT_FALSE(fs::exists(File("MISSING.TMP")));
}

// What is wrong is said, with the line where a line is at fault: a number
// that is not finite or beyond the range of a double starts no estimation.
// A file that is not there is told from one that is empty or no file.
TEST_F(EstimationHandOver, WaldReaderNamesWhatIsWrongWithTheFile) {
  using Problem = ReadFailure::Problem;
  const std::string head = "9,1\r\n\"b\"\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    Problem problem;
    const char* cause;
  };
  const Case cases[] = {
      {"NaN estimate", head + "NaN\r\n1\r\n", Problem::BadLine, "line 3 holds a number that is not finite"},
      {"infinite variance", head + "1\r\n-inf\r\n", Problem::BadLine, "line 4 holds a number that is not finite"},
      {"Infinity spelt out", head + "1\r\n+Infinity\r\n", Problem::BadLine, "line 4 holds a number that is not finite"},
      {"out of range", head + "1E+400\r\n1\r\n", Problem::BadLine, "line 3 holds a number out of range"},
      {"no number", head + "1\r\nx\r\n", Problem::BadLine, "line 4 holds no number"},
      {"W not a number", head + "1\r\n1\r\nnan\r\n", Problem::BadLine, "line 5 holds a number that is not finite"},
      {"more lines than W", head + "1\r\n1\r\n1\r\n1\r\n", Problem::BadLine,
       "it holds more lines than its 1 parameters take"},
      {"count beyond its lines", "9,2\r\n\"a\"\r\n\"b\"\r\n1\r\n2\r\n", Problem::CutShort, "the file is cut short"},
      {"last line without end", head + "1\r\n1", Problem::CutShort, "the file is cut short"},
      {"head no counts", "x\r\n", Problem::BadLine,
       "line 1 does not hold the sample size and the number of parameters"},
      {"long line", head + std::string(70000, '1') + "\r\n1\r\n", Problem::TooLarge,
       "line 3 is longer than 65536 characters"},
      {"empty", "", Problem::Empty, "the file is empty"},
  };
  for (const Case& c : cases) {
    test::WriteWholeFile(File("BAD.TMP"), c.bytes);
    const auto r = ReadWaldInputs(File("BAD.TMP"));
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.failure().problem, c.problem) << c.what;
    EXPECT_EQ(r.failure().cause, c.cause) << c.what;
  }
  fs::create_directory(File("FOLDER.TMP"));
  ASSERT_EQ(::mkfifo(File("FIFO.TMP").c_str(), 0600), 0);
  EXPECT_EQ(ReadWaldInputs(File("MISSING.TMP")).failure().problem, Problem::Missing);
  EXPECT_EQ(ReadWaldInputs(File("FOLDER.TMP")).failure().problem, Problem::NotRegularFile);
  EXPECT_EQ(ReadWaldInputs(File("FIFO.TMP")).failure().problem, Problem::NotRegularFile);
  EXPECT_EQ(ReadModelRoute(File("FIFO.TMP")).failure().problem, Problem::NotRegularFile);
}

}  // namespace
}  // namespace tav
