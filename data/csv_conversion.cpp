#include "data/csv_conversion.h"

#include <filesystem>
#include <system_error>

#include "common/observation_label.h"
#include "common/session.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {
namespace fs = std::filesystem;

namespace {
std::string Bare(double v) { return std::string(TrimBlanks(NumToText(v))); }
}  // namespace

std::string DataSetCommentFromText(std::string_view text) {
  constexpr size_t kMaxCharacters = 500;
  const std::string_view t = TrimBlanks(text);
  size_t characters = 0, end = 0;
  for (; end < t.size(); ++end) {
    // A byte 10xxxxxx continues the character before it.
    if ((static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxCharacters) break;
  }
  return std::string(t.substr(0, end));
}

void AppendMissingCodeLine(std::string& comment, double missingCode) {
  const std::string line = "The missing value code =" + NumToText(missingCode);
  comment = comment.empty() ? line : comment + "\r\n" + line;
}

std::string CsvListing(const CsvData& data, const DataSetHeader& header) {
  const auto n = data.values.rows(), k = data.values.cols();
  std::string text = "Number of variables = " + NumToText(static_cast<double>(k)) + "\r\n" +
                     "Number of observations = " + NumToText(static_cast<double>(n)) + "\r\nVariable names:";
  for (const std::string& name : data.names) text += "\r\n" + name;
  const auto m = n < 10 ? n : 10;
  text += "\r\n\r\nFirst" + NumToText(static_cast<double>(m)) + " observations:";
  const bool labelled = header.dataType > 1 || (header.dataType == 1 && header.firstYear != 1);
  for (Eigen::Index t = 0; t < m; ++t) {
    text += "\r\nObservation" + NumToText(static_cast<double>(t + 1));
    if (labelled) {
      const ObservationLabelResult label = Observation(static_cast<int>(t + 1), header.dataType, header.firstYear,
                                                       header.firstPeriod, header.periodsPerYear);
      if (label.brokenHeader) {
        ShowBrokenHeaderMessage();
        EndModule();
      }
      text += " = " + label.label;
    }
    text += "\r\n";
    for (Eigen::Index j = 0; j < k; ++j) text += Bare(data.values(t, j)) + " ";
  }
  return text;
}

CsvConversion ConvertCsvFile(const CsvImport& import, const std::string& workFolder, const CsvConversionHooks& hooks) {
  CsvConversion result;
  const CsvCheck check = CheckCsvFile(import.csvPath, import.separator, hooks.checking);
  if (!check.error.empty()) {
    result.outcome = check.tooMany ? CsvConversion::Outcome::TooMany : CsvConversion::Outcome::FileFault;
    result.textField = !check.tooMany && check.error.find("contains text") != std::string::npos;
    result.text = check.error + "\r\n";
    if (check.tooMany) result.text += "However, you can take a subsample from this file. \r\n";
    return result;
  }
  CsvData data;
  std::string error;
  if (!ReadCsvFile(import.csvPath, import.separator, check, import.missingCode, data, error, hooks.reading)) {
    result.text = error + "\r\n";
    return result;
  }
  result.header = import.header;
  result.header.n = static_cast<int16_t>(check.n);
  result.header.k = check.k;
  result.header.missingCode = import.missingCode;

  if (hooks.step) hooks.step(" Writing results ......");
  result.text = CsvListing(data, result.header);
  if (hooks.step) hooks.step(" Writing to file .....");

  const fs::path values = ui::JoinPath(workFolder, kValuesFileName);
  const fs::path names = ui::JoinPath(workFolder, kNamesFileName);
  if (!WriteDataMatrix(values, result.header, data.values, hooks.writing) ||
      !WriteVariableNames(names, data.names, import.comment)) {
    // Half a pair must never be installed: take both away.
    std::error_code ec;
    fs::remove(values, ec);
    fs::remove(names, ec);
    result.outcome = CsvConversion::Outcome::WriteFailed;
    result.text +=
        "\r\n\r\nThe new data set could not be written to the files INPUT1.RAN and INPUT2.RAN\r\nin folder " +
        workFolder + ". Nothing has been converted.\r\n";
    return result;
  }
  result.outcome = CsvConversion::Outcome::Written;
  result.text +=
      "\r\n\r\nThe input file has been copied to the random access files INPUT1.RAN\r\n"
      "and INPUT2.RAN, and to an Excel file in CSV format, INPUT.CSV, \r\nin folder " +
      workFolder + ".\r\n";
  return result;
}

}  // namespace tav
