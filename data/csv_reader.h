#pragma once
// The suite's reader of CSV files as spreadsheets save them: record 1 holds
// the variable names, every later record one observation. The file is read
// into memory once and gone through twice: a check that sizes the data set
// and finds the first fault, then the read that fills it.
//
// Records end in CR LF, CR or LF. Fields are cut at one separator character
// ("," or ";"), may be enclosed in double quotes (which may then hold the
// separator; there is no escaped quote), and are trimmed of blanks. An empty
// field is a missing value; empty fields at the end of a record are dropped.
// A number may use "." or "," as decimal mark and an exponent after "E".
// Texts in the file are UTF-8 or, failing that, Windows-1252.
#include <Eigen/Dense>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr int32_t kMaxCsvObservations = 32767;
inline constexpr int32_t kMaxCsvVariables = 32767;

// The separator in force: the override when it holds "," or ";", else ";"
// when the system writes a decimal comma, else ",".
char CsvSeparator(const std::string& separatorOverride);

struct CsvRecordSplit {
  int16_t count = 0;                // fields left after dropping empty ones at the end; -1: quoting broken
  int16_t allNumeric = 1;           // 1 when every non-empty field is a number
  int16_t firstTextField = 0;       // field number (from 1) of the first one that is not, 0 when none
  std::vector<std::string> fields;  // unquoted and trimmed; empty for a missing value
};
CsvRecordSplit SplitCsvRecord(std::string_view record, char separator);

// 1 when the trimmed text is a number: an optional sign, digits with at most
// one decimal mark ("." or ",") and at least one digit beside it, an optional
// exponent "E" with an optional sign and digits, and a value a double holds.
// "-", "E", "1-2", "1.000,5" and "12 3" are not numbers. The empty text gives 0.
int16_t IsNumericText(std::string_view text);
// The value of a text IsNumericText accepts; false for any other text.
// An exponent too small for a double gives 0.
bool CsvFieldValue(std::string_view text, double& value);

// The separator a names record seems to use: ";" when it holds one, else ","
// when it holds one, else "?"; "?" as well when nothing but blanks comes
// before the first one.
char GuessCsvSeparator(std::string_view record);

// Told the number of the data record reached, every few thousand records.
using CsvProgress = std::function<void(int32_t record)>;

struct CsvCheck {
  int16_t k = 0;         // number of variables
  int32_t n = -1;        // number of data records (observations), blank ones included
  bool tooMany = false;  // more than kMaxCsvObservations data records
  std::string error;     // empty when the file passed
};
// Checks the file and counts variables and observations. The error texts
// name the file by the path as given and a record by its line number.
CsvCheck CheckCsvFile(const std::string& path, char separator, const CsvProgress& progress = {});

struct CsvData {
  std::vector<std::string> names;  // k names; "?" where record 1 has none
  Eigen::MatrixXd values;          // n x k; the missing-value code where a field is empty or absent
};
// Reads a file that CheckCsvFile passed with the same separator, n at most
// kMaxCsvObservations. False, with error set, when the file changed since
// the check and no longer fits it.
bool ReadCsvFile(const std::string& path, char separator, const CsvCheck& check, double missingCode, CsvData& data,
                 std::string& error, const CsvProgress& progress = {});

// The first count records of the file as texts (UTF-8); false when the file
// cannot be read or has fewer records.
bool ReadCsvRecords(const std::string& path, int count, std::vector<std::string>& records);

}  // namespace tav
