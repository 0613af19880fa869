// The hand-over files of the structural VAR: the bytes the forms write, read
// back as written; files cut short or out of their layout refused.
#include "files/svar_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/file_folder_test.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class SvarHandOver : public test::FileFolderTest {
 protected:
  // Every beginning of the file that ends inside a line is refused.
  template <class Read>
  void EveryCutIsRefused(const std::string& name, Read read) const {
    const std::string bytes = Bytes(name);
    for (size_t length = 1; length + 1 < bytes.size(); ++length) {
      if (bytes.substr(length - 1, 1) == "\n") continue;
      Put("CUT.TMP", bytes.substr(0, length));
      EXPECT_FALSE(read(Path("CUT.TMP"))) << name << " read after " << length << " bytes";
    }
  }
};

TEST_F(SvarHandOver, PatternHoldsOneEntryALineAndRefusesWhatNoFormWrites) {
  Eigen::MatrixXi A(3, 3);
  A << 1, 0, 0, 0, 1, -1, -1, -1, 1;
  ASSERT_TRUE(WriteStructuralPatternFile(Path(kStructuralPatternFile), A));
  EXPECT_EQ(Bytes(kStructuralPatternFile), "1\r\n0\r\n0\r\n0\r\n1\r\n-1\r\n-1\r\n-1\r\n1\r\n");
  const auto read = ReadStructuralPatternFile(Path(kStructuralPatternFile), 3);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, A);
  EXPECT_FALSE(ReadStructuralPatternFile(Path(kStructuralPatternFile), 4));  // the VAR has another m
  Eigen::MatrixXi zeroDiagonal = A;
  zeroDiagonal(1, 1) = 0;
  EXPECT_FALSE(WriteStructuralPatternFile(Path("X.TMP"), zeroDiagonal));
  const struct {
    const char* bytes;
    const char* why;
  } refused[] = {
      {"1\r\n0\r\n", "two entries short"},
      {"1\r\n2\r\n0\r\n1\r\n", "an entry outside -1..1"},
      {"1\r\n0\r\n0\r\n0\r\n", "a diagonal entry 0"},
      {"1\r\n0\r\n0\r\n1\r\n7\r\n", "a line after the pattern"},
  };
  for (const auto& c : refused) {
    Put("BAD.TMP", c.bytes);
    EXPECT_FALSE(ReadStructuralPatternFile(Path("BAD.TMP"), 2)) << c.why;
  }
}

TEST_F(SvarHandOver, StartValuesCarryTheirFlagAndReadBackExactly) {
  const std::vector<double> b = {0.5, -1.0 / 3.0, 12.25};
  ASSERT_TRUE(WriteStructuralStartFile(Path(kStructuralSolutionFile), b));
  const std::string bytes = Bytes(kStructuralSolutionFile);
  EXPECT_EQ(bytes.substr(0, 9), "3\r\n.5,1\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "\r\n12.25,1\r\n");
  const auto read = ReadStructuralStartFile(Path(kStructuralSolutionFile));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, b);
  EveryCutIsRefused(kStructuralSolutionFile, ReadStructuralStartFile);
  Put("BAD.TMP", "1\r\n.5\r\n");  // a value without its flag
  EXPECT_FALSE(ReadStructuralStartFile(Path("BAD.TMP")));
}

TEST_F(SvarHandOver, WaldFileOffersItsCountAndWithCoefficientsTheLayoutOfTheWaldInputs) {
  ASSERT_TRUE(WriteStructuralWaldFile(Path(kStructuralWaldFile), StructuralWaldInputs{150, {}, {}, {}}));
  EXPECT_EQ(Bytes(kStructuralWaldFile), "150,0\r\n");
  auto count = ReadStructuralWaldCount(Path(kStructuralWaldFile));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->n, 150);
  EXPECT_EQ(count->r, 0);

  StructuralWaldInputs in{150, {"x(2,1)=GDP", "x(3,1)=Cons"}, Eigen::Vector2d(-0.5, 0.25), Eigen::Matrix2d::Identity()};
  in.V(0, 1) = in.V(1, 0) = 0.125;
  ASSERT_TRUE(WriteStructuralWaldFile(Path(kStructuralWaldFile), in));
  EXPECT_EQ(Bytes(kStructuralWaldFile),
            "150,2\r\n\"x(2,1)=GDP\"\r\n\"x(3,1)=Cons\"\r\n-.5\r\n.25\r\n1\r\n.125\r\n.125\r\n1\r\n");
  count = ReadStructuralWaldCount(Path(kStructuralWaldFile));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->r, 2);
  const auto full = ReadWaldInputs(Path(kStructuralWaldFile));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->labels, in.labels);
  EXPECT_EQ(full->V, in.V);
  Put("BAD.TMP", "150\r\n");
  EXPECT_FALSE(ReadStructuralWaldCount(Path("BAD.TMP")));
}

TEST_F(SvarHandOver, RunLogKeepsEveryRunWithItsSeedAndTheBestIsTheLaterOfEqualMaxima) {
  const fs::path log = Path(kStructuralRunLogFile);
  ASSERT_TRUE(StartStructuralRunLog(log, 2));
  ASSERT_TRUE(AppendStructuralRun(log, {-10.5, 0.25, 17, {1.5, -0.5}}));
  ASSERT_TRUE(AppendStructuralRun(log, {-9.0, 0.125, 18446744073709551615ULL, {1.25, -0.75}}));
  ASSERT_TRUE(AppendStructuralRun(log, {-9.0, 0.5, 3, {1.0, 2.0}}));
  ASSERT_TRUE(AppendStructuralRun(log, {-12.0, 0.0, 4, {0.0, 0.0}}));
  EXPECT_EQ(Bytes(kStructuralRunLogFile).substr(0, 29), "2\r\n-10.5,.25,17\r\n1.5\r\n-.5\r\n-9");
  const auto read = ReadStructuralRunLog(log);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->K, 2);
  ASSERT_EQ(read->runs.size(), 4u);
  EXPECT_EQ(read->runs[1].seed, 18446744073709551615ULL);
  const StructuralRun* best = BestStructuralRun(*read);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->seed, 3u);
  EXPECT_EQ(best->b, (std::vector<double>{1.0, 2.0}));
  EveryCutIsRefused(kStructuralRunLogFile, ReadStructuralRunLog);

  ASSERT_TRUE(StartStructuralRunLog(log, 2));
  const auto fresh = ReadStructuralRunLog(log);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->runs.empty());
  EXPECT_EQ(BestStructuralRun(*fresh), nullptr);
}

// The nonstructural Wald inputs after the maximum likelihood step of two
// series: two coefficients (one label in lower case), then L's three
// elements.
WaldInputs MlWaldInputs() {
  WaldInputs w;
  w.n = 98;
  w.labels = {"x(1,1) = LAG1[GDP]", "X(2,1) = LAG1[GDP]", "L(1,1)", "L(2,1)", "L(2,2)"};
  w.estimates.resize(5);
  w.estimates << 0.5, 0.25, 2.0, 0.5, 1.5;
  w.V = Eigen::MatrixXd::Constant(5, 5, 0.01);
  w.V.diagonal() << 1, 2, 3, 4, 5;
  return w;
}

TEST_F(SvarHandOver, BInverseTakesThePlaceOfLBesideTheKeptCoefficients) {
  Eigen::Vector3d binv(0.75, -0.125, 2.0);
  Eigen::Matrix3d Vb = Eigen::Matrix3d::Identity() * 7.0;
  const WaldInputs w = WithBInverseElements(MlWaldInputs(), {"B^-1(1,1)", "B^-1(2,1)", "B^-1(2,2)"}, binv, Vb);
  ASSERT_EQ(w.k(), 5);
  EXPECT_EQ(w.labels[1], "X(2,1) = LAG1[GDP]");
  EXPECT_EQ(w.labels[2], "B^-1(1,1)");
  EXPECT_EQ(w.estimates.tail(3), binv);
  EXPECT_EQ(w.V(1, 1), 2.0);
  EXPECT_EQ(w.V(0, 1), 0.01);
  EXPECT_EQ(w.V.topRightCorner(2, 3), Eigen::MatrixXd::Zero(2, 3));
  EXPECT_EQ(w.V.bottomRightCorner(3, 3), Vb);
  EXPECT_EQ(ImpactElementCount(w), 3);
  EXPECT_EQ(ImpactElementCount(MlWaldInputs()), 3);
}

TEST_F(SvarHandOver, FactorBackupGivesLAndItsVarianceOnlyAfterMaximumLikelihood) {
  ASSERT_TRUE(WriteWaldInputs(Path(kVarWaldBackupFile), MlWaldInputs()));
  const auto backup = ReadFactorBackup(Path(kVarWaldBackupFile), 2);
  ASSERT_TRUE(backup);
  EXPECT_EQ(backup->n, 98);
  Eigen::Matrix2d L;
  L << 2.0, 0.0, 0.5, 1.5;
  EXPECT_EQ(backup->L, L);
  EXPECT_EQ(backup->W.diagonal(), Eigen::Vector3d(3, 4, 5));
  EXPECT_FALSE(ReadFactorBackup(Path(kVarWaldBackupFile), 3));

  WaldInputs ols = MlWaldInputs();
  ols.labels = {"x(1,1)", "x(1,2)", "x(2,1)", "x(2,2)", "x(2,3)"};
  ASSERT_TRUE(WriteWaldInputs(Path(kVarWaldBackupFile), ols));
  const auto refused = ReadFactorBackup(Path(kVarWaldBackupFile), 2);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.failure().cause.find("maximum likelihood"), std::string::npos);
}

TEST(StructuralRoute, FollowsTheNonstructuralKeyword) {
  EXPECT_EQ(StructuralRouteOf("NSVARSUR"), kStructuralSurRoute);
  EXPECT_EQ(StructuralRouteOf(" nsvarml "), kStructuralMlRoute);
  EXPECT_EQ(StructuralRouteOf(" svarml "), "SVARML");
}

}  // namespace
}  // namespace tav
