// The hand-over files of the model specification: each written byte for
// byte as the suite writes it, read back to what was written, and refused
// when cut short or damaged, with nothing read from a refused file.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/model_building.h"
#include "files/handover_lines.h"
#include "files/lag_list_file.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "files/variable_file_threads.h"
#include "num/regression/model_terms.h"
#include "num/regression/observation_flags.h"
#include "tests/support/run_program.h"
#include "text/core/numtext.h"
#include "text/core/observation_label.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::WriteWholeFile;

class HandOverFiles : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = test::MakeTempFolder("tavolin_handover"); }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

  // Every proper beginning of the file's bytes is refused by read.
  void EveryBeginningIsRefused(const std::string& path, const std::function<bool(const std::string&)>& reads) {
    const std::string bytes = ReadWholeFile(path);
    const std::string cut = Path("CUT.TMP");
    for (size_t length = 0; length < bytes.size(); ++length) {
      WriteWholeFile(cut, bytes.substr(0, length));
      EXPECT_FALSE(reads(cut)) << "read after " << length << " of " << bytes.size() << " bytes";
    }
  }

  std::string folder_;
};

TEST_F(HandOverFiles, VariableFileBytes) {
  // The documented example: n = 3, Y variable GDP.
  SeriesSet y{{"GDP"}, Eigen::MatrixXd(3, 1)};
  y.values << 1.5, 2, -3;
  ASSERT_TRUE(WriteVariableFile(Path("Y.TMP"), y));
  EXPECT_EQ(ReadWholeFile(Path("Y.TMP")), "1\r\n\"GDP\"\r\n1.5\r\n2\r\n-3\r\n");

  // Observation by observation; names in the Windows code page.
  SeriesSet x{{"Caf\xC3\xA9", "\xE2\x82\xAC rate"}, Eigen::MatrixXd(2, 2)};
  x.values << 0.5, -99999.99, 1e-5, -0.25;
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  EXPECT_EQ(ReadWholeFile(Path("X.TMP")), "2\r\n\"Caf\xE9\"\r\n\"\x80 rate\"\r\n.5\r\n-99999.99\r\n1E-05\r\n-.25\r\n");
  EXPECT_EQ(ReadVariableFile(Path("X.TMP")), x);

  // No series: the count alone.
  const SeriesSet none{{}, Eigen::MatrixXd(3, 0)};
  ASSERT_TRUE(WriteVariableFile(Path("Z.TMP"), none));
  EXPECT_EQ(ReadWholeFile(Path("Z.TMP")), "0\r\n");
  const auto back = ReadVariableFile(Path("Z.TMP"), 3);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->names.empty());

  // Names and values must agree in number; nothing is written then.
  EXPECT_FALSE(WriteVariableFile(Path("BAD.TMP"), SeriesSet{{"A"}, Eigen::MatrixXd(2, 2)}));
  EXPECT_FALSE(fs::exists(Path("BAD.TMP")));
}

TEST_F(HandOverFiles, VariableFileRoundTrip) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  SeriesSet s{{"A", "B", "C"}, Eigen::MatrixXd(50, 3)};
  for (Eigen::Index t = 0; t < 50; ++t)
    for (Eigen::Index k = 0; k < 3; ++k) s.values(t, k) = mantissa(rng) * std::pow(10.0, exponent(rng) / 10.0);
  s.values(3, 1) = 0.1 + 0.2;  // lost by fifteen digits
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), s));
  EXPECT_EQ(ReadVariableFile(Path("X.TMP"), 50), s);
  EveryBeginningIsRefused(Path("X.TMP"), [](const std::string& p) { return ReadVariableFile(p, 50).ok(); });
  // Lines beyond the observations asked for refuse the file, a whole
  // observation more as well as a single value.
  const std::string bytes = ReadWholeFile(Path("X.TMP"));
  WriteWholeFile(Path("X.TMP"), bytes + "1\r\n");
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 50));
  WriteWholeFile(Path("X.TMP"), bytes + "1\r\n2\r\n3\r\n");
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 50));
  EXPECT_TRUE(ReadVariableFile(Path("X.TMP"), 51));
}

TEST_F(HandOverFiles, VariableFileReadersAcceptOtherWritersForms) {
  // LF line ends, a zero before the decimal point, a plus sign, blanks,
  // a name line without quotes.
  WriteWholeFile(Path("U.TMP"), "2\n\"A\"\n B \n0.5\n+1E+02\n -.25 \n3\n");
  const auto s = ReadVariableFile(Path("U.TMP"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->names, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(s->values.rows(), 2);
  EXPECT_EQ(s->values(0, 0), 0.5);
  EXPECT_EQ(s->values(0, 1), 100);
  EXPECT_EQ(s->values(1, 0), -0.25);
  EXPECT_EQ(s->values(1, 1), 3);
}

TEST_F(HandOverFiles, DamagedVariableFilesAreRefused) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"count no number", "x\r\n\"A\"\r\n1\r\n"},
      {"negative count", "-1\r\n"},
      {"count with a decimal point", "1.0\r\n\"A\"\r\n1\r\n"},
      {"too few names", "2\r\n\"A\"\r\n"},
      {"values of half an observation", "2\r\n\"A\"\r\n\"B\"\r\n1\r\n2\r\n3\r\n"},
      {"a value that is no number", "1\r\n\"A\"\r\n1\r\nabc\r\n"},
      {"a decimal comma", "1\r\n\"A\"\r\n1,5\r\n"},
      {"an empty value line", "1\r\n\"A\"\r\n1\r\n\r\n2\r\n"},
      {"a value with two signs", "1\r\n\"A\"\r\n+-1\r\n"},
      {"values without series", "0\r\n5\r\n"},
      {"last line without an end", "1\r\n\"A\"\r\n12"},
  };
  for (const auto& [what, bytes] : cases) {
    WriteWholeFile(Path("X.TMP"), bytes);
    EXPECT_FALSE(ReadVariableFile(Path("X.TMP"))) << what;
  }
  EXPECT_FALSE(ReadVariableFile(Path("MISSING.TMP")));
  EXPECT_FALSE(fs::exists(Path("MISSING.TMP")));  // a reader never creates its file
  WriteWholeFile(Path("X.TMP"), "1\r\n\"A\"\r\n1\r\n2\r\n");
  EXPECT_TRUE(ReadVariableFile(Path("X.TMP"), 2));
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 3));  // fewer observations than the data set has
}

TEST_F(HandOverFiles, JoiningSeries) {
  const SeriesSet y{{"Y"}, Eigen::MatrixXd::Constant(2, 1, 1.0)};
  const SeriesSet x{{"B", "C"}, Eigen::MatrixXd::Constant(2, 2, 2.0)};
  const auto z = JoinSeries(y, x);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->names, (std::vector<std::string>{"Y", "B", "C"}));
  EXPECT_EQ(z->values.row(1), (Eigen::RowVector3d(1, 2, 2)));
  EXPECT_TRUE(JoinSeries(y, SeriesSet{{}, Eigen::MatrixXd(0, 0)}));
  EXPECT_FALSE(JoinSeries(y, SeriesSet{{"B"}, Eigen::MatrixXd(3, 1)}));

  // Written without the joined copy: the same bytes.
  ASSERT_TRUE(WriteJoinedVariableFile(Path("Z.TMP"), y, x));
  ASSERT_TRUE(WriteVariableFile(Path("J.TMP"), *z));
  EXPECT_EQ(ReadWholeFile(Path("Z.TMP")), ReadWholeFile(Path("J.TMP")));
  ASSERT_TRUE(WriteJoinedVariableFile(Path("Z.TMP"), SeriesSet{{}, Eigen::MatrixXd(0, 0)}, x));
  ASSERT_TRUE(WriteVariableFile(Path("J.TMP"), x));
  EXPECT_EQ(ReadWholeFile(Path("Z.TMP")), ReadWholeFile(Path("J.TMP")));
  EXPECT_FALSE(WriteJoinedVariableFile(Path("BAD.TMP"), y, SeriesSet{{"B"}, Eigen::MatrixXd(3, 1)}));
  EXPECT_FALSE(fs::exists(Path("BAD.TMP")));
}

TEST_F(HandOverFiles, LargeVariableFilesAreWrittenWhole) {
  // Many blocks of observations, the last one short: every value in its
  // place, as the number text of each value one after the other gives it.
  std::mt19937_64 rng(11);
  std::normal_distribution<double> normal;
  SeriesSet y{{"Y"}, Eigen::MatrixXd(4099, 1)};
  SeriesSet x{{}, Eigen::MatrixXd(4099, 37)};
  for (Eigen::Index k = 0; k < x.values.cols(); ++k) x.names.push_back("X" + std::to_string(k + 1));
  for (Eigen::Index t = 0; t < x.values.rows(); ++t) {
    y.values(t, 0) = std::ldexp(normal(rng), static_cast<int>(t % 41) - 20);
    for (Eigen::Index k = 0; k < x.values.cols(); ++k) x.values(t, k) = k == 36 ? 1.0 : normal(rng) * 1e3;
  }
  x.values(4098, 36) = -99999.99;
  std::string expected = "38\r\n\"Y\"\r\n";
  for (const std::string& name : x.names) expected += "\"" + name + "\"\r\n";
  for (Eigen::Index t = 0; t < x.values.rows(); ++t) {
    expected += NumToFileText(y.values(t, 0)) + "\r\n";
    for (Eigen::Index k = 0; k < x.values.cols(); ++k) expected += NumToFileText(x.values(t, k)) + "\r\n";
  }
  ASSERT_TRUE(WriteJoinedVariableFile(Path("Z.TMP"), y, x));
  EXPECT_EQ(ReadWholeFile(Path("Z.TMP")), expected);
  const auto z = JoinSeries(y, x);
  ASSERT_TRUE(z);
  EXPECT_EQ(ReadVariableFile(Path("Z.TMP"), 4099), *z);

  // X.TMP and Z.TMP from one text of the X values: the same bytes as each
  // written alone, with the large set (blocks made on threads) and a small one.
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  const PairWritten both = WriteVariableFileAndJoined(Path("X2.TMP"), x, Path("Z2.TMP"), y);
  EXPECT_TRUE(both.file && both.joined);
  EXPECT_EQ(ReadWholeFile(Path("X2.TMP")), ReadWholeFile(Path("X.TMP")));
  EXPECT_EQ(ReadWholeFile(Path("Z2.TMP")), expected);
  const SeriesSet smallY{{"Y"}, y.values.topRows(3)}, smallX{x.names, x.values.topRows(3)};
  ASSERT_TRUE(WriteJoinedVariableFile(Path("Z.TMP"), smallY, smallX));
  EXPECT_TRUE(WriteVariableFileAndJoined(Path("X2.TMP"), smallX, Path("Z2.TMP"), smallY).joined);
  EXPECT_EQ(ReadWholeFile(Path("Z2.TMP")), ReadWholeFile(Path("Z.TMP")));
  // Sets of different lengths: X.TMP is written, the joined file is not.
  const PairWritten uneven = WriteVariableFileAndJoined(Path("X3.TMP"), smallX, Path("Z3.TMP"), y);
  EXPECT_TRUE(uneven.file);
  EXPECT_FALSE(uneven.joined);
  EXPECT_FALSE(fs::exists(Path("Z3.TMP")));
}

// A set of n observations of m series with values of every kind the
// number text knows: long and short digit strings, tiny and huge
// magnitudes, whole numbers, zeros of both signs and the missing-value code.
SeriesSet MixedSeries(Eigen::Index n, Eigen::Index m, const std::string& prefix, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal;
  SeriesSet s{{}, Eigen::MatrixXd(n, m)};
  for (Eigen::Index k = 0; k < m; ++k) s.names.push_back(prefix + std::to_string(k + 1));
  for (Eigen::Index t = 0; t < n; ++t)
    for (Eigen::Index k = 0; k < m; ++k) {
      const double z = normal(rng);
      switch ((t + k) % 7) {
        case 0:
          s.values(t, k) = std::ldexp(z, static_cast<int>((t * 31 + k) % 200) - 100);
          break;
        case 1:
          s.values(t, k) = std::round(z * 1e4) / 100;
          break;
        case 2:
          s.values(t, k) = (t + k) % 3 == 0 ? -99999.99 : std::round(z * 1e6);
          break;
        case 3:
          s.values(t, k) = (t + k) % 5 == 0 ? -0.0 : 0.0;
          break;
        default:
          s.values(t, k) = z * 1e3;
      }
    }
  return s;
}

// The text of the series side by side, one number after the other, as the
// file's layout describes it.
std::string ExpectedVariableFile(const SeriesSet& first, const SeriesSet& second) {
  std::string text = std::to_string(first.names.size() + second.names.size()) + "\r\n";
  for (const SeriesSet* set : {&first, &second})
    for (const std::string& name : set->names) text += "\"" + name + "\"\r\n";
  const Eigen::Index n = first.values.cols() > 0 ? first.values.rows() : second.values.rows();
  for (Eigen::Index t = 0; t < n; ++t)
    for (const SeriesSet* set : {&first, &second})
      for (Eigen::Index k = 0; k < set->values.cols(); ++k) text += NumToFileText(set->values(t, k)) + "\r\n";
  return text;
}

TEST_F(HandOverFiles, LargeVariableFilesDoNotDependOnTheThreads) {
  // Shapes around the blocks the writer cuts: a block of 208 observations of
  // 37 series, whole blocks only, one observation more, a block of a single
  // observation of a very wide set, and fewer blocks than threads.
  struct Shape {
    Eigen::Index n, m;
  };
  const std::vector<Shape> shapes = {{208 * 8, 37}, {208 * 8 + 1, 37}, {12, 8000}, {3, 30000}};
  struct RestoreThreads {
    ~RestoreThreads() { SetVariableFileFormattingThreads(4); }
  } restore;
  for (const Shape& shape : shapes) {
    const SeriesSet x = MixedSeries(shape.n, shape.m, "X", static_cast<uint64_t>(shape.n * shape.m));
    const SeriesSet y = MixedSeries(shape.n, 1, "Y", 7);
    const SeriesSet none{{}, Eigen::MatrixXd(0, 0)};
    const std::string xText = ExpectedVariableFile(none, x), zText = ExpectedVariableFile(y, x);
    for (const int threads : {1, 2, 3, 4, 8}) {
      SetVariableFileFormattingThreads(threads);
      const std::string what =
          std::to_string(shape.n) + " x " + std::to_string(shape.m) + " on " + std::to_string(threads) + " threads";
      ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x)) << what;
      EXPECT_TRUE(ReadWholeFile(Path("X.TMP")) == xText) << what;
      ASSERT_TRUE(WriteJoinedVariableFile(Path("Z.TMP"), y, x)) << what;
      EXPECT_TRUE(ReadWholeFile(Path("Z.TMP")) == zText) << what;
      const PairWritten both = WriteVariableFileAndJoined(Path("X2.TMP"), x, Path("Z2.TMP"), y);
      ASSERT_TRUE(both.file && both.joined) << what;
      EXPECT_TRUE(ReadWholeFile(Path("X2.TMP")) == xText) << what;
      EXPECT_TRUE(ReadWholeFile(Path("Z2.TMP")) == zText) << what;
    }
    const auto back = ReadVariableFile(Path("X.TMP"), static_cast<int>(shape.n));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, x);
  }
}

TEST_F(HandOverFiles, AFileWrittenAgainWithMoreSeriesKeepsItsBytes) {
  // X.TMP of a time series is written with Z.TMP, and again a moment later
  // with the constants after the same series: the text of those series is
  // taken over only where every value is the same, and the bytes are those
  // of a file written from scratch, on any number of threads.
  struct RestoreThreads {
    ~RestoreThreads() { SetVariableFileFormattingThreads(4); }
  } restore;
  const SeriesSet none{{}, Eigen::MatrixXd(0, 0)};
  const SeriesSet x = MixedSeries(2500, 29, "X", 3), y = MixedSeries(2500, 1, "Y", 4);
  const auto withConstant = [](const SeriesSet& s) {
    SeriesSet wider{s.names, Eigen::MatrixXd(s.values.rows(), s.values.cols() + 1)};
    wider.names.emplace_back("1");
    wider.values << s.values, Eigen::VectorXd::Ones(s.values.rows());
    return wider;
  };
  SeriesSet changed = x;
  changed.values(1777, 28) = std::nextafter(changed.values(1777, 28), 1e300);
  SeriesSet signOfZero = x;
  for (Eigen::Index t = 0; t < x.values.rows(); ++t)
    if (signOfZero.values(t, 3) == 0) signOfZero.values(t, 3) = -signOfZero.values(t, 3);
  const std::vector<std::pair<const char*, SeriesSet>> later = {
      {"the same series and a constant", withConstant(x)},
      {"one value one step higher", withConstant(changed)},
      {"zeros of the other sign", withConstant(signOfZero)},
      {"fewer series", SeriesSet{{"X1"}, x.values.leftCols(1)}},
  };
  for (const int threads : {1, 4}) {
    SetVariableFileFormattingThreads(threads);
    for (const auto& [what, wider] : later) {
      ASSERT_TRUE(WriteVariableFileAndJoined(Path("X.TMP"), x, Path("Z.TMP"), y).joined);
      ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), wider));
      EXPECT_TRUE(ReadWholeFile(Path("X.TMP")) == ExpectedVariableFile(none, wider)) << what << ", " << threads;
      // Taken over once: a second file is made from its own values.
      ASSERT_TRUE(WriteVariableFile(Path("X2.TMP"), wider));
      EXPECT_TRUE(ReadWholeFile(Path("X2.TMP")) == ExpectedVariableFile(none, wider)) << what << ", " << threads;
    }
  }
}

// The same names and, bit for bit, the same values.
bool SameBits(const SeriesSet& a, const SeriesSet& b) {
  return a.names == b.names && a.values.rows() == b.values.rows() && a.values.cols() == b.values.cols() &&
         std::memcmp(a.values.data(), b.values.data(), static_cast<size_t>(a.values.size()) * sizeof(double)) == 0;
}

TEST_F(HandOverFiles, KeptWrittenFilesAreReadAsTheFileReads) {
  // A program that keeps the series it writes reads them back from memory
  // exactly as the file reads: names through the code page and quotes, -0
  // as 0, the values that need all seventeen digits, the smallest and the
  // largest ones, and an infinite one refused as the file refuses it; the
  // number of observations asked for is checked the same.
  struct KeepOff {
    ~KeepOff() { SetWrittenVariableFileMemory(WrittenFileMemory::kOff); }
  } off;
  SeriesSet x{{"Caf\xC3\xA9", "\xE2\x82\xAC rate", " B "}, Eigen::MatrixXd(4, 3)};
  x.values << -0.0, 0.1 + 0.2, 5e-324, 1e300, -std::numeric_limits<double>::max(), -1e-5,
      std::numeric_limits<double>::max(), 123456789012345678.0, 0.0, 2.5, -99999.99, 1.0 / 3;
  {
    SeriesSet infinite = x;
    infinite.values(1, 1) = -std::numeric_limits<double>::infinity();
    SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
    ASSERT_TRUE(WriteVariableFile(Path("INF.TMP"), infinite));
    const auto kept = ReadVariableFile(Path("INF.TMP"));
    SetWrittenVariableFileMemory(WrittenFileMemory::kOff);
    const auto read = ReadVariableFile(Path("INF.TMP"));
    ASSERT_FALSE(kept);
    ASSERT_FALSE(read);
    EXPECT_EQ(kept.failure().cause, "line 9 holds a number that is not finite");
    EXPECT_EQ(read.failure().cause, kept.failure().cause);
  }
  const SeriesSet y = MixedSeries(4, 1, "Y", 9);
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  ASSERT_TRUE(WriteVariableFileAndJoined(Path("X2.TMP"), x, Path("Z.TMP"), y).joined);
  const auto keptX = ReadVariableFile(Path("X.TMP"), 4), keptZ = ReadVariableFile(Path("Z.TMP"));
  const auto keptAgain = ReadVariableFile(Path("X.TMP"));
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 5));
  SetWrittenVariableFileMemory(WrittenFileMemory::kOff);
  const auto readX = ReadVariableFile(Path("X.TMP"), 4), readZ = ReadVariableFile(Path("Z.TMP"));
  ASSERT_TRUE(keptX && keptZ && keptAgain && readX && readZ);
  EXPECT_TRUE(SameBits(*keptX, *readX));
  EXPECT_TRUE(SameBits(*keptAgain, *readX));
  EXPECT_TRUE(SameBits(*keptZ, *readZ));
  EXPECT_EQ(std::signbit(keptX->values(0, 0)), false);

  // Files of some of the kept series, in another order, beside others: the
  // series that repeat a kept one bit for bit take its text from the file
  // written (several side by side there in one piece), the others are made
  // afresh, and the bytes are those made with nothing kept. Files written
  // while the kept ones are only used are not kept themselves.
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
  const SeriesSet big = MixedSeries(6001, 9, "X", 11);
  ASSERT_TRUE(WriteVariableFileAndJoined(Path("X.TMP"), big, Path("Z.TMP"), MixedSeries(6001, 1, "Y", 12)).joined);
  const auto bigBack = ReadVariableFile(Path("X.TMP")), zBack = ReadVariableFile(Path("Z.TMP"));
  ASSERT_TRUE(bigBack && zBack);
  SetWrittenVariableFileMemory(WrittenFileMemory::kUseKept);
  SeriesSet picked{{"Y", "X9", "X1", "X2", "X3", "new", "X4", "X2 again"}, Eigen::MatrixXd(6001, 8)};
  picked.values << zBack->values.col(0), bigBack->values.col(8), bigBack->values.leftCols(3),
      MixedSeries(6001, 1, "N", 13).values, big.values.col(3), zBack->values.col(2);
  for (const int threads : {1, 4}) {
    SetVariableFileFormattingThreads(threads);
    ASSERT_TRUE(WriteVariableFile(Path("P.TMP"), picked));
    SetVariableFileFormattingThreads(4);
    EXPECT_TRUE(ReadWholeFile(Path("P.TMP")) == ExpectedVariableFile(SeriesSet{{}, Eigen::MatrixXd(0, 0)}, picked))
        << threads;
    const auto pickedBack = ReadVariableFile(Path("P.TMP"));
    ASSERT_TRUE(pickedBack);
    EXPECT_EQ(*pickedBack, picked);
  }

  // A file replaced since, by another writer, is read from disk; so is one
  // written while nothing is kept.
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  WriteWholeFile(Path("NEW.TMP"), "1\r\n\"A\"\r\n1\r\n2\r\n");
  fs::rename(Path("NEW.TMP"), Path("X.TMP"));
  const auto replaced = ReadVariableFile(Path("X.TMP"));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->names, std::vector<std::string>{"A"});
  SetWrittenVariableFileMemory(WrittenFileMemory::kOff);
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  SetWrittenVariableFileMemory(WrittenFileMemory::kKeepNew);
  WriteWholeFile(Path("X.TMP"), "1\r\n\"A\"\r\n1\r\n2\r\n");
  EXPECT_EQ(ReadVariableFile(Path("X.TMP"))->names, std::vector<std::string>{"A"});
}

// The value lines of one observation whose values are all 1.
std::string ObservationOfOnes(int m) {
  std::string lines;
  for (int k = 0; k < m; ++k) lines += "1\r\n";
  return lines;
}

TEST_F(HandOverFiles, LargeVariableFilesAreReadInPieces) {
  // Several megabytes: the value lines are read in pieces whose borders fall
  // inside observations. Every value comes back in its place, and a fault
  // anywhere, in the last piece too, refuses the whole file.
  const SeriesSet x = MixedSeries(30011, 13, "X", 5);
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), x));
  const std::string bytes = ReadWholeFile(Path("X.TMP"));
  ASSERT_GT(bytes.size(), size_t{5} << 20);
  EXPECT_EQ(ReadVariableFile(Path("X.TMP")), x);
  EXPECT_EQ(ReadVariableFile(Path("X.TMP"), 30011), x);
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 30010));
  EXPECT_FALSE(ReadVariableFile(Path("X.TMP"), 30012));

  const size_t lastLine = bytes.rfind('\n', bytes.size() - 2) + 1;
  const size_t middleLine = bytes.find('\n', bytes.size() / 2) + 1;
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"a value that is no number at the end", bytes.substr(0, lastLine) + "x1\r\n"},
      {"a value that is no number in the middle",
       bytes.substr(0, middleLine) + "1..5" + bytes.substr(bytes.find('\r', middleLine))},
      {"one value line missing", bytes.substr(0, middleLine) + bytes.substr(bytes.find('\n', middleLine) + 1)},
      {"one value line more", bytes + "1\r\n"},
      {"an observation more", bytes + ObservationOfOnes(13)},
  };
  for (const auto& [what, text] : damaged) {
    WriteWholeFile(Path("BAD.TMP"), text);
    EXPECT_FALSE(ReadVariableFile(Path("BAD.TMP"), 30011)) << what;
  }
  // The observation more is whole: without a number of observations it is read.
  const auto longer = ReadVariableFile(Path("BAD.TMP"));
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->values.rows(), 30012);
  EXPECT_TRUE(longer->values.topRows(30011) == x.values);
  EXPECT_TRUE((longer->values.row(30011).array() == 1.0).all());
}

TEST_F(HandOverFiles, ObservationFlagsFile) {
  const ObservationFlagsFile obs{{"1990.1", "1990.2", "1990.3"}, {{0, 0, 0}, {1, 1, 0}, {1, 1, 1}}};
  ASSERT_TRUE(WriteObservationFlagsFile(Path("OBS.TMP"), obs));
  EXPECT_EQ(ReadWholeFile(Path("OBS.TMP")),
            "3\r\n\"1990.1\"\r\n0\r\n0\r\n0\r\n\"1990.2\"\r\n1\r\n1\r\n0\r\n\"1990.3\"\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(ReadObservationFlagsFile(Path("OBS.TMP")), obs);
  EveryBeginningIsRefused(Path("OBS.TMP"), [](const std::string& p) { return ReadObservationFlagsFile(p).ok(); });
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"a flag of 2", "1\r\n\"1\"\r\n1\r\n2\r\n0\r\n"},
      {"more lines than the count", "1\r\n\"1\"\r\n1\r\n1\r\n1\r\n\"2\"\r\n"},
      {"count no number", "one\r\n"},
      {"a label longer than a line may be", "1\r\n\"" + std::string(70000, 'a') + "\"\r\n1\r\n1\r\n1\r\n"},
  };
  for (const auto& [what, bytes] : damaged) {
    WriteWholeFile(Path("OBS.TMP"), bytes);
    EXPECT_FALSE(ReadObservationFlagsFile(Path("OBS.TMP"))) << what;
  }
  EXPECT_FALSE(WriteObservationFlagsFile(Path("OBS2.TMP"), {{"1"}, {}}));
  // Labels beyond ASCII go to the file in its code page and come back.
  const ObservationFlagsFile named{{"Z\xc3\xbcrich", "-1"}, {{1, 0, 1}, {0, 1, 0}}};
  ASSERT_TRUE(WriteObservationFlagsFile(Path("OBS.TMP"), named));
  EXPECT_EQ(ReadWholeFile(Path("OBS.TMP")), "2\r\n\"Z\xfcrich\"\r\n1\r\n0\r\n1\r\n\"-1\"\r\n0\r\n1\r\n0\r\n");
  EXPECT_EQ(ReadObservationFlagsFile(Path("OBS.TMP")), named);
}

TEST_F(HandOverFiles, ModelFiles) {
  // The documented example: regressors GDP and 1.
  ASSERT_TRUE(WriteModelStepList(Path("OPTLIKMOD.TMP"), LinearModelSteps(2)));
  EXPECT_EQ(ReadWholeFile(Path("OPTLIKMOD.TMP")), "2\r\n1\r\n2\r\n\"Linear combination\"\r\n1\r\n3\r\n\"Model\"\r\n");
  EXPECT_EQ(ReadModelStepList(Path("OPTLIKMOD.TMP")), LinearModelSteps(2));
  EveryBeginningIsRefused(Path("OPTLIKMOD.TMP"), [](const std::string& p) { return ReadModelStepList(p).ok(); });
  WriteWholeFile(Path("M.TMP"), "2\r\n1\r\nx\r\n\"Linear combination\"\r\n1\r\n3\r\n\"Model\"\r\n");
  EXPECT_FALSE(ReadModelStepList(Path("M.TMP")));

  EXPECT_EQ(ModelStepFileName("CATFIT", ""), "CATFITMOD.TMP");
  EXPECT_EQ(ModelStepFileName("LINFIT", "CURVFITMOD.TMP"), "CURVFITMOD.TMP");

  const std::vector<std::string> lines = {"Dependent (Y) variable:", "Y = Caf\xC3\xA9", "X variables:", "X(1) = 1"};
  ASSERT_TRUE(WriteModelDescriptionFile(Path("MODEL.TMP"), lines));
  EXPECT_EQ(ReadWholeFile(Path("MODEL.TMP")), "Dependent (Y) variable:\r\nY = Caf\xE9\r\nX variables:\r\nX(1) = 1\r\n");
  EXPECT_EQ(*ReadModelDescriptionFile(Path("MODEL.TMP")), lines);
  WriteWholeFile(Path("MODEL.TMP"), "");
  EXPECT_FALSE(ReadModelDescriptionFile(Path("MODEL.TMP")));
}

TEST_F(HandOverFiles, FailedWritesReportIt) {
  // A target that is a folder cannot be replaced, nor a file in a folder that
  // does not exist; the writers say so and leave what was there.
  fs::create_directory(Path("X.TMP"));
  const SeriesSet s{{"A"}, Eigen::MatrixXd::Zero(1, 1)};
  EXPECT_FALSE(WriteVariableFile(Path("X.TMP"), s));
  EXPECT_TRUE(fs::is_directory(Path("X.TMP")));
  EXPECT_FALSE(WriteVariableFile(Path("nowhere/X.TMP"), s));
  EXPECT_FALSE(WriteLagListFile(Path("nowhere/LAGX.TMP"), LagLists{{0}, {{}}}));
  EXPECT_FALSE(WriteObservationFlagsFile(Path("nowhere/OBS.TMP"), {}));
  EXPECT_FALSE(WriteModelStepList(Path("nowhere/M.TMP"), LinearModelSteps(1)));
}

TEST_F(HandOverFiles, SmallQuarterlyModel) {
  // Quarterly from 1990.3, six observations; Y lagged once, X unlagged,
  // trend, three seasonal dummies and the intercept. Every value below is
  // worked out by hand.
  ModelSpec m;
  m.dataType = 2;
  m.firstYear = 1990;
  m.firstPeriod = 3;
  m.periodsPerYear = 4;
  m.observations = 6;
  m.sampleFirst = 1;
  m.sampleLast = 6;
  m.y = {{1, "Y", {1}}};
  m.x = {{2, "X", {0}}};
  ApplyConstantChoice(m, {true, true, 3});
  Eigen::MatrixXd data(6, 2);
  data << 1.5, .25, 3, .5, 4.5, .75, 6, 1, 7.5, 1.25, 9, 1.5;
  const double code = -99999.99;

  const Eigen::MatrixXd x = RegressorMatrix(m, data, code);
  ASSERT_TRUE(WriteVariableFile(Path("X.TMP"), {RegressorNames(m), x}));
  EXPECT_EQ(ReadWholeFile(Path("X.TMP")),
            "7\r\n\"LAG1[Y]\"\r\n\"X\"\r\n\"t (1990.3 = 1)\"\r\n\"Seasonal dummy 1\"\r\n\"Seasonal dummy 2\"\r\n"
            "\"Seasonal dummy 3\"\r\n\"1\"\r\n"
            "-99999.99\r\n.25\r\n1\r\n0\r\n0\r\n1\r\n1\r\n"  // 1990.3: before the first Y
            "1.5\r\n.5\r\n2\r\n0\r\n0\r\n0\r\n1\r\n"         // 1990.4: the left-out season
            "3\r\n.75\r\n3\r\n1\r\n0\r\n0\r\n1\r\n"
            "4.5\r\n1\r\n4\r\n0\r\n1\r\n0\r\n1\r\n"
            "6\r\n1.25\r\n5\r\n0\r\n0\r\n1\r\n1\r\n"
            "7.5\r\n1.5\r\n6\r\n0\r\n0\r\n0\r\n1\r\n");

  const ObservationFlagsResult flags = ComputeObservationFlags(m, x, data.col(0), code);
  ObservationFlagsFile obs;
  for (int t = 1; t <= 6; ++t) obs.labels.push_back(ObservationLabelOf(t, DatingOf(m)).label);
  obs.flags = flags.flags;
  ASSERT_TRUE(WriteObservationFlagsFile(Path("OBS.TMP"), obs));
  EXPECT_EQ(ReadWholeFile(Path("OBS.TMP")),
            "6\r\n\"1990.3\"\r\n0\r\n0\r\n0\r\n\"1990.4\"\r\n1\r\n1\r\n1\r\n\"1991.1\"\r\n1\r\n1\r\n1\r\n"
            "\"1991.2\"\r\n1\r\n1\r\n1\r\n\"1991.3\"\r\n1\r\n1\r\n1\r\n\"1991.4\"\r\n1\r\n1\r\n1\r\n");
  EXPECT_EQ(DegreesOfFreedom(flags, RegressorCount(m)), -2);
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The line ends of hand-over files are counted eight bytes at a time: the
// count must be the plain one for every length and for bytes that differ
// from LF in the high bit only, or that are LF beside others.
TEST(HandOverLines, LineEndsAreCountedExactly) {
  std::mt19937_64 rng(11);
  const char pool[] = {'\n', '\r', '1', '\x8a', '\x0b', '\x00', '\xff', '\x09'};
  std::uniform_int_distribution<int> pick(0, 7);
  for (const size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{63}, size_t{2040},
                              size_t{2041}, size_t{5000}, size_t{100000}}) {
    std::string bytes(length, '\0');
    for (char& c : bytes) c = pool[pick(rng)];
    EXPECT_EQ(CountLineEnds(bytes), static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'))) << length;
  }
  EXPECT_EQ(CountLineEnds(std::string(100000, '\n')), 100000u);  // every lane full for many rounds
}

}  // namespace
}  // namespace tav
