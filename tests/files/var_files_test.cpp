// The hand-over files of a VAR estimation: the bytes the estimation writes,
// read back as written, and a file cut short or damaged refused with its
// cause.
#include "files/var_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/handover_lines.h"
#include "tests/support/file_folder_test.h"
#include "tests/support/run_program.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class VarHandOver : public test::FileFolderTest {
 protected:
  // Every beginning of the file that ends inside a value is refused.
  template <class Read>
  void EveryCutIsRefused(const std::string& name, Read read) const {
    const std::string bytes = Bytes(name);
    for (size_t length = 0; length + 1 < bytes.size(); ++length) {
      if (length >= 2 && bytes.substr(length - 2, 2) == "\r\n") continue;  // a whole file of fewer observations
      Put("CUT.TMP", bytes.substr(0, length));
      const auto r = read(Path("CUT.TMP"));
      EXPECT_FALSE(r) << name << " read after " << length << " bytes";
    }
  }
};

VarSystemFiles SmallSystem() {
  VarSystemFiles f;
  f.seriesNames = {"GDP", "Cons"};
  f.regressorNames = {{"LAG1[GDP]", "1"}, {"LAG1[GDP]", "LAG1[Cons]", "1"}};
  f.system.Y.resize(2, 2);
  f.system.Y << 0.5, -1.25, 2, 3e-5;
  f.system.X.resize(2);
  f.system.X[0].resize(2, 2);
  f.system.X[0] << 0.1, 1, 0.5, 1;
  f.system.X[1].resize(2, 3);
  f.system.X[1] << 0.1, 7, 1, 0.5, -1.25, 1;
  return f;
}

TEST_F(VarHandOver, SystemFilesHoldTheLinesOfTheirLayoutAndReadBack) {
  const VarSystemFiles f = SmallSystem();
  ASSERT_TRUE(WriteVarSystemFiles(Path(kVarYFile), Path(kVarXFile), f));
  EXPECT_EQ(Bytes(kVarYFile), "2\r\n\"GDP\"\r\n\"Cons\"\r\n.5\r\n-1.25\r\n2\r\n3E-05\r\n");
  EXPECT_EQ(Bytes(kVarXFile),
            "2\r\n3\r\n\"LAG1[GDP]\"\r\n\"1\"\r\n\"LAG1[GDP]\"\r\n\"LAG1[Cons]\"\r\n\"1\"\r\n"
            ".1\r\n1\r\n.1\r\n7\r\n1\r\n.5\r\n1\r\n.5\r\n-1.25\r\n1\r\n");
  const auto back = ReadVarSystemFiles(Path(kVarYFile), Path(kVarXFile));
  ASSERT_TRUE(back) << back.failure().cause;
  EXPECT_EQ(back->seriesNames, f.seriesNames);
  EXPECT_EQ(back->regressorNames, f.regressorNames);
  EXPECT_EQ(back->system.Y, f.system.Y);
  EXPECT_EQ(back->system.X[1], f.system.X[1]);

  EveryCutIsRefused(kVarXFile, [&](const fs::path& p) { return ReadVarSystemFiles(Path(kVarYFile), p); });
  // The regressors of one observation fewer than the dependent values.
  const std::string x = Bytes(kVarXFile);
  Put("SHORT.TMP", x.substr(0, x.size() - std::string(".5\r\n1\r\n.5\r\n-1.25\r\n1\r\n").size()));
  EXPECT_FALSE(ReadVarSystemFiles(Path(kVarYFile), Path("SHORT.TMP")));
  // A value that is no number.
  Put("BAD.TMP", "2\r\n\"GDP\"\r\n\"Cons\"\r\n.5\r\nx\r\n2\r\n3E-05\r\n");
  EXPECT_FALSE(ReadVarSystemFiles(Path("BAD.TMP"), Path(kVarXFile)));
  // Names that do not fit the system are not written.
  VarSystemFiles wrong = f;
  wrong.regressorNames[0].pop_back();
  EXPECT_FALSE(WriteVarSystemFiles(Path("Y2.TMP"), Path("X2.TMP"), wrong));
}

// A system of many blocks of the writer, with names outside ASCII and
// regressors that repeat the series: the same bytes as its lines written
// one by one.
TEST_F(VarHandOver, LargeSystemFilesHoldTheSameBytesAsTheirLinesOneByOne) {
  VarSystemFiles f;
  f.seriesNames = {"Z\u00fcrich", "y"};
  f.regressorNames = {{"LAG1[Z\u00fcrich]", "1"}, {"LAG1[y]", "LAG1[Z\u00fcrich]", "1"}};
  const Eigen::Index n = 20000;
  f.system.Y = Eigen::MatrixXd::Random(n, 2) * 1e3;
  f.system.Y(7, 1) = 1e-300;
  f.system.Y(n - 1, 0) = -0.0;
  f.system.X = {Eigen::MatrixXd::Random(n, 2), Eigen::MatrixXd::Random(n, 3) * 1e20};
  // Lags of the series, as a VAR's regressors are: values met again.
  f.system.X[0].col(0).tail(n - 1) = f.system.Y.col(0).head(n - 1);
  f.system.X[1].col(1).tail(n - 2) = f.system.Y.col(0).head(n - 2);
  f.system.X[1].col(2).tail(n - 1) = f.system.Y.col(1).head(n - 1);
  ASSERT_TRUE(WriteVarSystemFiles(Path(kVarYFile), Path(kVarXFile), f));
  std::vector<std::string> y = {"2", WrittenText(f.seriesNames[0]), WrittenText(f.seriesNames[1])};
  std::vector<std::string> x = {"2", "3"};
  for (const auto& names : f.regressorNames)
    for (const std::string& name : names) x.push_back(WrittenText(name));
  for (Eigen::Index t = 0; t < n; ++t) {
    for (int i = 0; i < 2; ++i) y.push_back(NumToFileText(f.system.Y(t, i)));
    for (int i = 0; i < 2; ++i)
      for (Eigen::Index k = 0; k < f.system.X[i].cols(); ++k) x.push_back(NumToFileText(f.system.X[i](t, k)));
  }
  ASSERT_TRUE(ReplaceWithLines(Path("Y.LINES"), y));
  ASSERT_TRUE(ReplaceWithLines(Path("X.LINES"), x));
  EXPECT_EQ(Bytes(kVarYFile), Bytes("Y.LINES"));
  EXPECT_EQ(Bytes(kVarXFile), Bytes("X.LINES"));
}

TEST_F(VarHandOver, FactorCoefficientsAndPatternsReadBackAndRefuseDamage) {
  Eigen::MatrixXd L(2, 2);
  L << 0.0087688503717548907, 0, 0.0045801534094603536, 0.0062932144839795111;
  ASSERT_TRUE(WriteVarFactorFile(Path(kVarFactorFile), L));
  EXPECT_EQ(Bytes(kVarFactorFile), "2\r\n.00876885037175489\r\n0\r\n.004580153409460354\r\n.006293214483979511\r\n");
  EXPECT_EQ(ReadVarFactorFile(Path(kVarFactorFile)), L);
  EveryCutIsRefused(kVarFactorFile, ReadVarFactorFile);

  const Eigen::Vector3d b(0.25, -3, 1e-7);
  ASSERT_TRUE(WriteVarCoefficientFile(Path(kVarCoefficientFile), b));
  EXPECT_EQ(Bytes(kVarCoefficientFile), "3\r\n.25\r\n-3\r\n1E-07\r\n");
  EXPECT_EQ(ReadVarCoefficientFile(Path(kVarCoefficientFile)), Eigen::VectorXd(b));
  EveryCutIsRefused(kVarCoefficientFile, ReadVarCoefficientFile);

  Eigen::MatrixXi z(2, 2);
  z << 1, 0, 1, 1;
  ASSERT_TRUE(WriteVarPatternFile(Path(kVarZeroFile), z));
  EXPECT_EQ(Bytes(kVarZeroFile), "1\r\n0\r\n1\r\n1\r\n");
  EXPECT_EQ(ReadVarPatternFile(Path(kVarZeroFile), 2), z);
  EXPECT_FALSE(ReadVarPatternFile(Path(kVarZeroFile), 3));  // too few elements for three series
  ASSERT_TRUE(WriteVarPatternFile(Path(kVarFactorPatternFile), LowerTrianglePattern(3)));
  EXPECT_EQ(Bytes(kVarFactorPatternFile), "1\r\n0\r\n0\r\n1\r\n1\r\n0\r\n1\r\n1\r\n1\r\n");
  Put("TWO.TMP", "1\r\n2\r\n1\r\n1\r\n");
  EXPECT_FALSE(ReadVarPatternFile(Path("TWO.TMP"), 2));
  z(0, 1) = 2;
  EXPECT_FALSE(WriteVarPatternFile(Path("Z.TMP"), z));
  EXPECT_FALSE(ReadVarFactorFile(Path("MISSING.TMP")));
}

TEST_F(VarHandOver, FactorElementsJoinTheWaldInputsWithABlockDiagonalVariance) {
  WaldInputs w;
  w.n = 201;
  w.labels = {"x(1,1) = LAG1[g]", "x(1,2) = 1"};
  w.estimates = Eigen::Vector2d(0.1, 0.2);
  w.V.resize(2, 2);
  w.V << 1, 0.5, 0.5, 2;
  Eigen::MatrixXd W(1, 1);
  W << 3;
  const WaldInputs joined = WithFactorElements(w, {"L(1,1)"}, Eigen::VectorXd::Constant(1, 0.01), W);
  EXPECT_EQ(joined.k(), 3);
  EXPECT_EQ(joined.labels.back(), "L(1,1)");
  Eigen::Matrix3d expected;
  expected << 1, 0.5, 0, 0.5, 2, 0, 0, 0, 3;
  EXPECT_EQ(joined.V, expected);
  EXPECT_EQ(FactorElementCount(joined), 1);
  EXPECT_EQ(FactorElementCount(w), 0);
  ASSERT_TRUE(WriteWaldInputs(Path(kVarWaldFactorFile), joined));
  const auto back = ReadWaldInputs(Path(kVarWaldFactorFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->V, expected);
  EXPECT_EQ(VarBackupName("ROUTE.TMP"), "BROUTE.TMP");
  EXPECT_EQ(VarEstimationFileNames().size(), 10u);
}

}  // namespace
}  // namespace tav
