// The matrix store: the matrix file read back as written, damaged files
// refused with a cause, and a store that loses no matrix however its
// renumbering ends, and deletes nothing outside itself.
#include "files/matrix_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace tav {
namespace {

namespace fs = std::filesystem;

class MatrixStore : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::temp_directory_path() / ("tavolin-matrix-store-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work);
    folder = MatrixFolder(work);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(work); }

  static StoredMatrix Named(const std::string& name, double v) { return {name, Eigen::MatrixXd::Constant(1, 2, v)}; }
  void Put(const std::string& file, const StoredMatrix& m) { ASSERT_TRUE(WriteMatrixFile(folder / file, m)); }
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    for (const auto& p : ListMatrixFiles(folder)) {
      const auto m = ReadMatrixFile(p);
      names.push_back(m ? m->name : "?");
    }
    return names;
  }
  std::set<std::string> Entries() const {
    std::set<std::string> e;
    for (const auto& d : fs::directory_iterator(folder)) e.insert(d.path().filename().string());
    return e;
  }

  fs::path work, folder;
};

TEST_F(MatrixStore, AMatrixReadsBackAsWritten) {
  Eigen::MatrixXd v(2, 3);
  v << 1.0 / 3, -0.5, 1e-300, 1e20, -std::numeric_limits<double>::denorm_min(), 123456789.123456789;
  const StoredMatrix m{"(X+Y)'A, with blanks", v};
  Put("M0000000.TMP", m);
  const auto back = ReadMatrixFile(folder / "M0000000.TMP");
  ASSERT_TRUE(back) << back.failure().cause;
  EXPECT_EQ(*back, m);
  const std::string small = MatrixFileText({"A", (Eigen::MatrixXd(2, 2) << 1, 2, 3, 4.5).finished()});
  EXPECT_EQ(small, "\"A\"\r\n2,2\r\n1\r\n2\r\n3\r\n4.5\r\n");
  // Items may also be separated by commas, and a reader takes LF alone.
  const auto commas = ParseMatrixFileText("  \"\"B\"  \n2,1,7\n.5\n");
  ASSERT_TRUE(commas);
  EXPECT_EQ(commas->name, "B");
  EXPECT_EQ(commas->values, (Eigen::MatrixXd(2, 1) << 7, 0.5).finished());
}

TEST_F(MatrixStore, ADamagedFileIsRefusedWithItsCause) {
  for (const char* text :
       {"", "\"A\"", "\"A\"\r\n", "\"A\"\r\n0,2\r\n", "\"A\"\r\n2,2\r\n1\r\n2\r\n3\r\n", "\"A\"\r\n1,1\r\nx\r\n",
        "\"A\"\r\n1.5,1\r\n1\r\n", "\"A\"\r\n40000,1\r\n1\r\n", "\"A\"\r\n1,1\r\n\r\n", "\"A\"\r\n1,1\r\n1E999\r\n"}) {
    const auto r = ParseMatrixFileText(text, "M0000000.TMP");
    EXPECT_FALSE(r) << text;
    if (!r) {
      EXPECT_FALSE(r.failure().cause.empty()) << text;
    }
  }
}

TEST_F(MatrixStore, RenumberingClosesGapsAndKeepsTheOrder) {
  Put("M0000000.TMP", Named("a", 0));
  Put("M0000002.TMP", Named("b", 2));
  Put("M0000005.TMP", Named("c", 5));
  Put("MX.TMP", Named("d", 9));
  ASSERT_TRUE(WriteMatrixViewList(folder, {folder / "M0000002.TMP"}));
  const MatrixStoreRenumbering r = RenumberMatrixFiles(folder);
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.nextFree, folder / "M0000004.TMP");
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(Entries(),
            (std::set<std::string>{"M0000000.TMP", "M0000001.TMP", "M0000002.TMP", "M0000003.TMP", "VIEW.TMP"}));
  // An empty or missing folder: made, and the first number is free.
  fs::remove_all(folder);
  const MatrixStoreRenumbering empty = RenumberMatrixFiles(folder);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(empty.nextFree, folder / "M0000000.TMP");
}

struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

// A renumbering stopped after any number of renames, as a killed program
// would leave it: the next renumbering finds every matrix, in its order.
TEST_F(MatrixStore, AKilledRenumberingLosesNoMatrix) {
  const std::vector<std::string> names = {"a", "b", "c", "d"};
  for (int stopAfter = 0; stopAfter <= 8; ++stopAfter) {
    SCOPED_TRACE(stopAfter);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Put("M0000001.TMP", Named("a", 1));
    Put("M0000003.TMP", Named("b", 3));
    Put("M0000004.TMP", Named("c", 4));
    Put("M0000009.TMP", Named("d", 9));
    int done = 0;
    try {
      (void)RenumberMatrixFiles(folder, [&](const fs::path& from, const fs::path& to) {
        if (done++ == stopAfter) throw Killed();
        return RenameWithoutReplacing(from, to);
      });
    } catch (const Killed&) {}
    const MatrixStoreRenumbering r = RenumberMatrixFiles(folder);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(StoredNames(), names);
    EXPECT_EQ(Entries().size(), names.size());
  }
}

// A rename that fails (a locked file) ends the renumbering with every
// matrix still in the store, and the next free name taken by none.
TEST_F(MatrixStore, AFailedRenameKeepsEveryFile) {
  Put("M0000001.TMP", Named("a", 1));
  Put("M0000007.TMP", Named("b", 7));
  Put("M0000008.TMP", Named("c", 8));
  for (int failAt = 0; failAt < 6; ++failAt) {
    SCOPED_TRACE(failAt);
    int done = 0;
    const MatrixStoreRenumbering r = RenumberMatrixFiles(folder, [&](const fs::path& from, const fs::path& to) {
      return done++ != failAt && RenameWithoutReplacing(from, to);
    });
    EXPECT_FALSE(r.complete);
    EXPECT_FALSE(r.failure.empty());
    EXPECT_EQ(Entries().size(), 3u);
    EXPECT_FALSE(fs::exists(r.nextFree));
    const MatrixStoreRenumbering again = RenumberMatrixFiles(folder);
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST_F(MatrixStore, OnlyTheStoresOwnFilesAreDeleted) {
  Put("M0000000.TMP", Named("a", 0));
  Put("M0000001.NWT", Named("b", 1));
  std::ofstream(folder / "notes.txt") << "mine";
  std::ofstream(work / "M0000000.TMP") << "outside";
  // VIEW.TMP naming a file outside the store, by path or by ".."
  ASSERT_TRUE(WriteMatrixViewList(folder, {work / "M0000000.TMP", folder / ".." / "M0000000.TMP", "/etc/passwd"}));
  for (const auto& p : ReadMatrixViewList(folder)) EXPECT_FALSE(DeleteStoredMatrix(folder, p)) << p;
  EXPECT_TRUE(fs::exists(work / "M0000000.TMP"));
  EXPECT_TRUE(DeleteStoredMatrix(folder, folder / "m0000000.tmp"));

  Put("M0000000.TMP", Named("a", 0));
  EXPECT_EQ(StoreFilesToDelete(folder).size(), 3u);  // the matrix, the .NWT file and VIEW.TMP
  EXPECT_TRUE(DeleteAllStoredMatrices(folder).empty());
  EXPECT_EQ(Entries(), (std::set<std::string>{"notes.txt"}));
}

TEST(MatrixName, IsOneLine) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c : {Case{"A", true}, Case{"(X+Y)'", true}, Case{"P Q", true}, Case{"A\r\nB", false},
                        Case{"A\nB", false}, Case{"A\r", false}, Case{"   ", false}, Case{"", false}})
    EXPECT_EQ(IsValidMatrixName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace tav
