#include "data/quarterly_files.h"

#include "common/dataset_files.h"
#include "data/space_delimited_file.h"
#include "files/codepage.h"
#include "files/file_replace.h"

namespace tav {
namespace {

std::vector<std::string> WithQuarter(const std::vector<std::string>& names) {
  std::vector<std::string> all{"Quarter"};
  all.insert(all.end(), names.begin(), names.end());
  return all;
}

Eigen::MatrixXd WithLabels(const QuarterlySeries& quarters) {
  Eigen::MatrixXd all(quarters.values.rows(), quarters.values.cols() + 1);
  all.col(0) = quarters.labels;
  all.rightCols(quarters.values.cols()) = quarters.values;
  return all;
}

}  // namespace

std::optional<std::string> QuarterlyCsvBytes(const QuarterlySeries& quarters, const std::vector<std::string>& names,
                                             double missing, bool decimalComma) {
  const auto text = DataSetCsvText(WithLabels(quarters), missing, WithQuarter(names), decimalComma);
  if (!text) return std::nullopt;
  return Utf8ToCp1252(*text);
}

bool WriteQuarterlyTextFile(const std::filesystem::path& path, const QuarterlySeries& quarters,
                            const std::vector<std::string>& names, double missing, std::string* cause) {
  return WriteSpaceDelimitedFile(path, WithQuarter(names), missing, WithLabels(quarters), cause);
}

bool WriteQuarterlyCsvFile(const std::filesystem::path& path, const QuarterlySeries& quarters,
                           const std::vector<std::string>& names, double missing, bool decimalComma,
                           std::string* cause) {
  const auto bytes = QuarterlyCsvBytes(quarters, names, missing, decimalComma);
  if (!bytes) {
    if (cause) *cause = "a value is too large to be written";
    return false;
  }
  return ReplaceFileContents(path, *bytes, {}, cause);
}

}  // namespace tav
