#pragma once
// A work folder and a start-up folder in a temporary folder, and small data
// sets written into them.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "tests/support/run_program.h"

namespace tav::test {

DataSetHeader Annual(int16_t firstYear, int16_t n, int16_t k, double code = -99999.99);

class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a data set (values n x k, names x1.., comment) into folder.
  void WriteDataSet(const std::filesystem::path& folder, const DataSetHeader& h, const Eigen::MatrixXd& x,
                    const std::string& comment = "", std::vector<std::string> names = {});
  void WriteDataSet(const std::filesystem::path& folder, const DataSetHeader& h, const std::string& comment = "",
                    double firstValue = 1);
  // The bytes of every file below a folder, by relative path.
  std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) const;

  std::filesystem::path root, work, start, data;
  std::filesystem::path previousFolder;
};

}  // namespace tav::test
