// The co-trending program's hand-over files: the bytes written, read back as
// written, and a file cut short or out of its layout refused.
#include "files/cotrending_files.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/file_folder_test.h"

namespace tav {
namespace {

// Writes each kind of file through its own writer, compares the bytes and reads it back with the
// matching reader. The fixture supplies the folder: Path names a file in it, Bytes returns its
// content and Put writes one by hand. Hand-made files serve for the damage that the writers would
// not produce.
class CotrendingHandOver : public test::FileFolderTest {};

TEST_F(CotrendingHandOver, SeriesFileHoldsItsLayoutAndReadsBack) {
  CotrendingSeriesFile f;
  f.m = 2;
  f.detrended = true;
  f.names = {" LRM ", "IBO"};
  f.x.resize(2, 2);
  f.x << 0.5, -1.25, 2, 3e-5;
  ASSERT_TRUE(WriteCotrendingSeriesFile(Path(kCotrendingSeriesFile), f));
  // Names are trimmed on writing, so \" LRM \" comes back as \"LRM\", and the matrix goes out row
  // by row, one value a line.
  EXPECT_EQ(Bytes(kCotrendingSeriesFile), "2,2,2,1\r\n\"LRM\"\r\n\"IBO\"\r\n.5\r\n-1.25\r\n2\r\n3E-05\r\n");
  const auto back = ReadCotrendingSeriesFile(Path(kCotrendingSeriesFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->names, (std::vector<std::string>{"LRM", "IBO"}));
  EXPECT_EQ(back->x, f.x);
  EXPECT_TRUE(back->detrended);
  // Every cut inside the values is refused.
  const std::string bytes = Bytes(kCotrendingSeriesFile);
  // The cuts leave nothing, the 9 bytes of the first line alone, a file without its 7-byte last
  // line, and one whose last line lacks only its line feed.
  for (size_t length : {size_t{0}, size_t{9}, bytes.size() - 7, bytes.size() - 1}) {
    Put("CUT.TMP", bytes.substr(0, length));
    EXPECT_FALSE(ReadCotrendingSeriesFile(Path("CUT.TMP"))) << length;
  }
}

TEST_F(CotrendingHandOver, MatrixFileGainsItsRankLine) {
  CotrendingMatrixFile f;
  f.n = 55;
  f.alpha = 0.55;
  f.names = {"A", "B"};
  f.M1 = Eigen::Matrix2d{{1, 0.5}, {0.5, 2}};
  f.M2 = 3 * f.M1;
  // V is not symmetric, so a reader that swapped rows and columns would fail the comparison below.
  f.V = Eigen::Matrix2d{{1, -0.25}, {0.75, 1}};
  ASSERT_TRUE(WriteCotrendingMatrixFile(Path(kCotrendingMatrixFile), f));
  EXPECT_EQ(Bytes(kCotrendingMatrixFile).substr(0, 25), "2,55,.55,0\r\n\"A\"\r\n\"B\"\r\n1\r\n");
  auto back = ReadCotrendingMatrixFile(Path(kCotrendingMatrixFile));
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->rank.has_value());
  EXPECT_EQ(back->V, f.V);
  // The rank is added to the finished file; M2 is compared again afterwards to show that the
  // matrices before it still read the same.
  ASSERT_TRUE(AppendCotrendingRank(Path(kCotrendingMatrixFile), 1));
  back = ReadCotrendingMatrixFile(Path(kCotrendingMatrixFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rank, 1);
  EXPECT_EQ(back->M2, f.M2);
  Put("BAD.TMP", "2,55,.55,0\r\n\"A\"\r\n\"B\"\r\n1\r\nx\r\n");
  EXPECT_FALSE(ReadCotrendingMatrixFile(Path("BAD.TMP")));
  EXPECT_FALSE(AppendCotrendingRank(Path("NONE.TMP"), 1));
}

TEST_F(CotrendingHandOver, EigenvectorAndRelationFilesReadBack) {
  const Eigen::Matrix2d V{{0.6, -0.8}, {0.8, 0.6}};
  ASSERT_TRUE(WriteCotrendingEigenvectors(Path(kCotrendingEigenM1File), V));
  EXPECT_EQ(Bytes(kCotrendingEigenM1File), ".6\r\n-.8\r\n.8\r\n.6\r\n");
  const auto v = ReadCotrendingEigenvectors(Path(kCotrendingEigenM1File), 2);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, V);
  // The file holds no size, so the caller gives it: four values make a 2 by 2 matrix, while 3
  // would need nine.
  EXPECT_FALSE(ReadCotrendingEigenvectors(Path(kCotrendingEigenM1File), 3));

  CotrendingRelationFile rel;
  rel.order = {2, 0, 1};
  rel.C = Eigen::MatrixXd{{0.5, -1.25}};
  ASSERT_TRUE(WriteCotrendingRelationFile(Path(kCotrendingRelationFile), rel));
  // Series are counted from 0 in memory and from 1 in the file, so the order 2, 0, 1 is written as
  // 3, 1, 2.
  EXPECT_EQ(Bytes(kCotrendingRelationFile), "1,2\r\n3\r\n1\r\n2\r\n.5\r\n-1.25\r\n");
  const auto back = ReadCotrendingRelationFile(Path(kCotrendingRelationFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->order, rel.order);
  EXPECT_EQ(back->C, rel.C);
  // A series named twice in the order is not a relation.
  Put("TWICE.TMP", "1,2\r\n3\r\n3\r\n2\r\n.5\r\n-1.25\r\n");
  EXPECT_FALSE(ReadCotrendingRelationFile(Path("TWICE.TMP")));
}

}  // namespace
}  // namespace tav
