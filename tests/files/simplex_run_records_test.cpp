// TEMP.TMP, the records of the simplex runs: values read back exactly, a
// record cut short, and the choice of the solution.
#include "files/simplex_run_records.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;

class SimplexRunRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("simplex_records_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = dir_ / "TEMP.TMP";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, file_;
};

TEST_F(SimplexRunRecords, ReadBackTheSameDoubles) {
  ASSERT_TRUE(ClearSimplexRunRecords(file_));
  const std::vector<SimplexRunRecord> written = {{0.1 + 0.2, {1.0 / 3, -2.5e-17, 123456789.123456789}},
                                                 {1e30, {-0.0, 5e300, 7}}};
  for (const auto& r : written) ASSERT_TRUE(AppendSimplexRunRecord(file_, r));
  const auto read = ReadSimplexRunRecords(file_, 3);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*read)[i].f, written[i].f);
    EXPECT_EQ((*read)[i].b, written[i].b);
  }
  // A record cut short at the end is left out; clearing empties the file.
  std::ofstream(file_, std::ios::app) << "4\r\n1\r\n";
  EXPECT_EQ(ReadSimplexRunRecords(file_, 3)->size(), 2u);
  ASSERT_TRUE(ClearSimplexRunRecords(file_));
  EXPECT_TRUE(ReadSimplexRunRecords(file_, 3)->empty());
  std::ofstream(file_) << "1\r\nx\r\n";
  EXPECT_FALSE(ReadSimplexRunRecords(file_, 1));
  EXPECT_FALSE(ReadSimplexRunRecords(dir_ / "MISSING.TMP", 1));
}

TEST_F(SimplexRunRecords, AFifoOfTheNameMakesNothingWait) {
  // Opened in place, a FIFO would wait for a peer for ever; it is refused.
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  EXPECT_FALSE(ReadSimplexRunRecords(file_, 1));
  EXPECT_FALSE(AppendSimplexRunRecord(file_, {1.0, {2.0}}));
  EXPECT_FALSE(ClearSimplexRunRecords(file_));
  EXPECT_TRUE(fs::is_fifo(file_));
}

TEST(SimplexRunSolution, LowestValueEarlierOnTiesNeverARejectedRun) {
  struct Case {
    const char* what;
    std::vector<SimplexRunRecord> records;
    std::optional<double> chosen;  // b(1) of the solution
  };
  const std::vector<Case> cases = {
      {"lowest", {{5, {1}}, {2, {2}}, {3, {3}}}, 2},
      {"tie: the earlier", {{2, {1}}, {2, {2}}}, 1},
      {"a rejected run comes first", {{1e30, {1}}, {7, {2}}}, 2},
      {"every run rejected", {{1e30, {1}}, {1e31, {2}}}, std::nullopt},
      {"no runs", {}, std::nullopt},
      {"negative values (minus a log-likelihood above zero)", {{-3, {1}}, {-4, {2}}}, 2},
  };
  for (const Case& c : cases) {
    const auto best = BestSimplexRun(c.records, 1e30);
    ASSERT_EQ(best.has_value(), c.chosen.has_value()) << c.what;
    if (best) {
      EXPECT_EQ(best->b[0], *c.chosen) << c.what;
    }
  }
}

}  // namespace
}  // namespace tav
