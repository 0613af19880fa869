#pragma once
// Writes a benchmark's data set twice: as the suite's INPUT1.RAN/INPUT2.RAN
// in a data folder, and as a CSV file (a header of the names, then every
// value in the digits that read back exactly) for another program to
// estimate the same model. Column 0 of data is the first name's.
#include <Eigen/Core>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav::bench {

// 0 when both were written; else 1 after saying what failed.
inline int WriteBenchDataSet(const char* folderArgument, const char* csvPath, int dataType,
                             const std::vector<std::string>& names, const Eigen::MatrixXd& data,
                             const std::string& comment) {
  DataSetHeader h;
  h.dataType = dataType;
  h.firstYear = 1;
  h.firstPeriod = 1;
  h.periodsPerYear = 1;
  h.n = static_cast<int>(data.rows());
  h.k = static_cast<int>(data.cols());
  h.missingCode = -99999.99;
  const std::filesystem::path folder(folderArgument);
  if (!WriteDataMatrix(folder / "INPUT1.RAN", h, data) || !WriteVariableNames(folder / "INPUT2.RAN", names, comment)) {
    std::fprintf(stderr, "cannot write the data set in %s\n", folderArgument);
    return 1;
  }
  std::FILE* csv = std::fopen(csvPath, "w");
  if (!csv) {
    std::fprintf(stderr, "cannot write %s\n", csvPath);
    return 1;
  }
  for (size_t j = 0; j < names.size(); ++j) std::fprintf(csv, "%s%s", j ? "," : "", names[j].c_str());
  std::fputc('\n', csv);
  for (Eigen::Index t = 0; t < data.rows(); ++t) {
    for (Eigen::Index j = 0; j < data.cols(); ++j) std::fprintf(csv, "%s%.17g", j ? "," : "", data(t, j));
    std::fputc('\n', csv);
  }
  return std::fclose(csv) == 0 ? 0 : 1;
}

}  // namespace tav::bench
