#include "tests/data/data_fixture.h"

#include <unistd.h>

#include "common/session.h"
#include "tests/support/run_program.h"

namespace tav::test {

namespace fs = std::filesystem;

DataSetHeader Annual(int16_t firstYear, int16_t n, int16_t k, double code) {
  return {.dataType = 1,
          .firstYear = firstYear,
          .firstPeriod = 0,
          .periodsPerYear = 1,
          .n = n,
          .k = k,
          .missingCode = code};
}

void DataFolders::SetUp() {
  previousFolder = fs::current_path();
  root = MakeTempFolder("tavolin-data");
  work = root / "work";
  start = root / "start";
  data = start / "TAVOLIN.DAT";
  fs::create_directories(work);
  fs::create_directories(data);
  // The unprivileged children must be able to read everything.
  for (const fs::path& p : {root, work, start, data}) fs::permissions(p, fs::perms(0755));
  S().WorkFolder = work.string();
  S().StartFolder = start.string() + "/";
  fs::current_path(start);
}

void DataFolders::TearDown() {
  fs::current_path(previousFolder);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

void DataFolders::WriteDataSet(const fs::path& folder, const DataSetHeader& h, const Eigen::MatrixXd& x,
                               const std::string& comment, std::vector<std::string> names) {
  for (int j = static_cast<int>(names.size()); j < h.k; ++j) names.push_back("x" + std::to_string(j + 1));
  ASSERT_TRUE(WriteDataMatrix(folder / "INPUT1.RAN", h, x));
  ASSERT_TRUE(WriteVariableNames(folder / "INPUT2.RAN", names, comment));
  for (const char* f : {"INPUT1.RAN", "INPUT2.RAN"}) fs::permissions(folder / f, fs::perms(0644));
}

void DataFolders::WriteDataSet(const fs::path& folder, const DataSetHeader& h, const std::string& comment,
                               double firstValue) {
  Eigen::MatrixXd x(h.n, h.k);
  for (int j = 0; j < h.k; ++j)
    for (int t = 0; t < h.n; ++t) x(t, j) = firstValue + 100 * j + t;
  WriteDataSet(folder, h, x, comment);
}

std::map<std::string, std::string> DataFolders::Snapshot(const fs::path& folder) const {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadWholeFile(e.path().string());
  return files;
}

}  // namespace tav::test
