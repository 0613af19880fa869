// The series and model files of a linear estimation: exact bytes, round
// trips, and files cut short at every byte.
#include "files/fit_series_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "files/handover_lines.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class FitSeriesFiles : public ::testing::Test {
 protected:
  fs::path File(const char* name) const { return fs::path(folder_) / name; }
  std::string folder_ = test::MakeTempFolder("fitseries");
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every proper prefix of the file must be refused when the reader is told the
// shape it expects: a cut file never reads as a shorter valid one.
void ExpectEveryCutRefused(const fs::path& path, const std::function<bool(const fs::path&)>& reads) {
  const std::string whole = test::ReadWholeFile(path);
  ASSERT_TRUE(reads(path));
  const fs::path cut = path.parent_path() / "CUT.TMP";
  for (size_t length = 0; length < whole.size(); ++length) {
    WriteBytes(cut, whole.substr(0, length));
    EXPECT_FALSE(reads(cut)) << "cut at " << length << " of " << whole.size();
  }
}

TEST_F(FitSeriesFiles, ResidualAndResponseSeriesAreOneSeriesVariableFiles) {
  const NamedSeries u{"OLS Residual of Y\xc3\xa9", Eigen::Vector4d(-99999.99, 0.1, -2.5e-17, 1.0 / 3)};
  ASSERT_TRUE(WriteSingleSeriesFile(File(kResidualFile), u));
  EXPECT_EQ(test::ReadWholeFile(File(kResidualFile)),
            "1\r\n\"OLS Residual of Y\xe9\"\r\n-99999.99\r\n.1\r\n-2.5E-17\r\n.3333333333333333\r\n");
  EXPECT_EQ(ReadSingleSeriesFile(File(kResidualFile), 4), u);
  EXPECT_EQ(ReadSingleSeriesFile(File(kResidualFile)), u);
  EXPECT_FALSE(ReadSingleSeriesFile(File(kResidualFile), 5));
  ExpectEveryCutRefused(File(kResidualFile), [](const fs::path& p) { return ReadSingleSeriesFile(p, 4).ok(); });

  // Two series (a file of regressors) are no single series.
  WriteBytes(File("TWO.TMP"), "2\r\n\"a\"\r\n\"b\"\r\n1\r\n2\r\n");
  EXPECT_FALSE(ReadSingleSeriesFile(File("TWO.TMP")));
  EXPECT_FALSE(ReadSingleSeriesFile(File("MISSING.TMP")));
}

TEST_F(FitSeriesFiles, TrendHasANameLineAndNoCount) {
  const NamedSeries trend{"Nonlinear time trend in GDP", Eigen::Vector3d(12.5, -99999.99, 1e300)};
  ASSERT_TRUE(WriteTrendFile(File(kTrendFile), trend));
  EXPECT_EQ(test::ReadWholeFile(File(kTrendFile)),
            "\"Nonlinear time trend in GDP\"\r\n12.5\r\n-99999.99\r\n1E+300\r\n");
  const auto back = ReadTrendFile(File(kTrendFile), 3);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, trend);
  ExpectEveryCutRefused(File(kTrendFile), [](const fs::path& p) { return ReadTrendFile(p, 3).ok(); });

  // LF line ends read the same; a value line that is no number does not.
  WriteBytes(File("LF.TMP"), "\"Nonlinear time trend in GDP\"\n12.5\n-99999.99\n1E+300\n");
  const auto lf = ReadTrendFile(File("LF.TMP"));
  ASSERT_TRUE(lf);
  EXPECT_EQ(*lf, trend);
  WriteBytes(File("BAD.TMP"), "\"t\"\r\n1\r\nx\r\n");
  const auto bad = ReadTrendFile(File("BAD.TMP"));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.failure().cause, "line 3 holds no number");
}

TEST_F(FitSeriesFiles, InverseMomentMatrixRowByRow) {
  Eigen::MatrixXd a(2, 2);
  a << 4.0, -0.5, 0.25, 1e-20;
  ASSERT_TRUE(WriteInverseMomentFile(File(kInverseMomentFile), a));
  EXPECT_EQ(test::ReadWholeFile(File(kInverseMomentFile)), "4\r\n-.5\r\n.25\r\n1E-20\r\n");
  const auto back = ReadInverseMomentFile(File(kInverseMomentFile), 2);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, a);
  ExpectEveryCutRefused(File(kInverseMomentFile), [](const fs::path& p) { return ReadInverseMomentFile(p, 2).ok(); });

  WriteBytes(File("THREE.TMP"), "1\r\n2\r\n3\r\n");
  const auto three = ReadInverseMomentFile(File("THREE.TMP"));
  ASSERT_FALSE(three);
  EXPECT_EQ(three.failure().cause, "its 3 values are no square matrix");
  EXPECT_FALSE(WriteInverseMomentFile(File("RECT.TMP"), Eigen::MatrixXd::Zero(2, 3)));
  EXPECT_FALSE(fs::exists(File("RECT.TMP")));
}

TEST_F(FitSeriesFiles, SessionTextWrittenWholeAndExtended) {
  ASSERT_TRUE(WriteSessionText(File(kSessionTextFile), "Model:\r\nY = b(1)\xc2\xb7X\r\n"));
  EXPECT_EQ(test::ReadWholeFile(File(kSessionTextFile)), "Model:\r\nY = b(1)\xb7X\r\n\r\n");
  ASSERT_TRUE(AppendSessionLines(File(kSessionTextFile), {"", "Wald test"}));
  EXPECT_EQ(test::ReadWholeFile(File(kSessionTextFile)), "Model:\r\nY = b(1)\xb7X\r\n\r\n\r\nWald test\r\n");
  EXPECT_EQ(ReadSessionLines(File(kSessionTextFile)),
            (std::vector<std::string>{"Model:", "Y = b(1)\xc2\xb7X", "", "", "Wald test"}));

  // A missing file is begun by an append.
  ASSERT_TRUE(AppendSessionLines(File("NEW.TMP"), {"a"}));
  EXPECT_EQ(test::ReadWholeFile(File("NEW.TMP")), "a\r\n");

  // Lines end at CR LF, CR or LF; a last line without its end is kept.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"a\rb\nc\r\n\r\nd", {"a", "b", "c", "", "d"}},
      {"\r\r\n", {"", ""}},
  };
  for (const auto& [bytes, lines] : cases) {
    WriteBytes(File("CASE.TMP"), bytes);
    EXPECT_EQ(ReadSessionLines(File("CASE.TMP")), lines) << bytes;
  }
  EXPECT_FALSE(ReadSessionLines(File("MISSING.TMP")));
}

// The session text is bounded as the hand-over files are: a file of its
// name holding a line of megabytes, or more than the files may hold, is
// refused with the cause, at the line where it is seen.
TEST_F(FitSeriesFiles, SessionTextBeyondTheBoundsIsRefused) {
  const std::string longest(kHandOverLineLimit, 'x');
  const struct {
    const char* what;
    std::string bytes;
    std::string cause;
  } cases[] = {
      {"a line at the limit", "a\r\n" + longest + "\r\n", ""},
      {"a 50 MB line", "a\r\n" + std::string(50u << 20, 'L') + "\r\n", "line 2 is longer than 65536 characters"},
      {"a 50 MB line without an end", "a\rb\r" + std::string(50u << 20, 'L'), "line 3 is longer than 65536 characters"},
      {"more than the files hold", std::string((64u << 20) + 1, '\n'), "the file is larger than 64 MB"},
  };
  for (const auto& c : cases) {
    WriteBytes(File(kSessionTextFile), c.bytes);
    const auto lines = ReadSessionLines(File(kSessionTextFile));
    if (c.cause.empty()) {
      ASSERT_TRUE(lines) << c.what;
      EXPECT_EQ(lines->back(), longest) << c.what;
    } else {
      ASSERT_FALSE(lines) << c.what;
      EXPECT_EQ(lines.failure().cause, c.cause) << c.what;
    }
  }
}

TEST_F(FitSeriesFiles, DerivativesAreAByteCopyAndSelectionsKeepTheOrder) {
  WriteBytes(File("X.TMP"), "2\r\n\"X1\"\r\n\"1\"\r\n3\r\n1\r\n");
  ASSERT_TRUE(CopyHandOverFile(File("X.TMP"), File(kDerivativeFile)));
  EXPECT_EQ(test::ReadWholeFile(File(kDerivativeFile)), test::ReadWholeFile(File("X.TMP")));
  EXPECT_FALSE(CopyHandOverFile(File("MISSING.TMP"), File("OTHER.TMP")));
  EXPECT_FALSE(fs::exists(File("OTHER.TMP")));

  SeriesSet z;
  z.names = {"a", "b", "c"};
  z.values.resize(2, 3);
  z.values << 1, 2, 3, 4, 5, 6;
  const SeriesSet kept = KeepSeries(z, [](const std::string& n) { return n != "b"; });
  EXPECT_EQ(kept.names, (std::vector<std::string>{"a", "c"}));
  Eigen::MatrixXd expected(2, 2);
  expected << 1, 3, 4, 6;
  EXPECT_EQ(kept.values, expected);
  EXPECT_EQ(KeepSeries(z, [](const std::string&) { return false; }).values.rows(), 2);
}

}  // namespace
}  // namespace tav
