#pragma once
// The suite's reader of CSV files as spreadsheets save them: record 1 holds
// the variable names, every later record one observation. The file is read
// in blocks, and each field is looked at once: the check that finds the
// first fault and counts the data set also fills it (after a quick count of
// the records, which sizes the values' columns).
//
// Records end in CR LF, CR or LF. Fields are cut at one separator character
// ("," or ";"), may be enclosed in double quotes (which may then hold the
// separator, and a double quote written twice, or after a backslash where
// the file writes it so), and are trimmed of blanks.
// A first line "sep=;" (or "sep=,"), as spreadsheets may write it, gives
// the separator, and the names follow it; a "# " before the names is no
// part of them above values written as numerical libraries save an array
// ("1.500000000000000000e+00"), a part of the first name elsewhere. Where the first observation's record holds one
// field more than the names (an empty last field counted), every record begins with a row name, left out; so too
// where the first name is empty and the first fields are the records' numbers (from 0 or 1), words, or numbers
// quoted beside bare values, as data frames are written with their row names. An empty
// field is a missing value; empty fields at the end of a record beyond the variables are dropped. A number may use "."
// or "," as decimal mark and an exponent after "E". Texts in the file are UTF-8 or, failing that, Windows-1252; a file
// in UTF-16 is refused by the name of its encoding.
//
// Empty records (blank, or separators only) among the data are observations
// with every value missing; those after the last observation are not.
#include <Eigen/Dense>

#include <algorithm>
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
// The separator a file written under the other number setting uses.
char OtherCsvSeparator(char separator);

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
// The value of a text IsNumericText accepts, correctly rounded; false for
// any other text. An exponent too small for a double gives 0.
bool CsvFieldValue(std::string_view text, double& value);

// The separator a names record seems to use: ";" when it holds one, else ","
// when it holds one, else "?"; "?" as well when nothing but blanks comes
// before the first one.
char GuessCsvSeparator(std::string_view record);

// Told the number of the data record reached every few ten thousand fields
// (0 while the records are first counted, every few megabytes); an answer
// of false stops the reading there (the user cancelled).
using CsvProgress = std::function<bool(int32_t record)>;

enum class CsvFault {
  None,
  Unreadable,             // the file cannot be opened or read
  Empty,                  // no record at all
  NoNames,                // record 1 holds numbers only
  EmptyNames,             // record 1 has no field
  BrokenNames,            // record 1 breaks the quoting rules
  TooManyNames,           // record 1 has more fields than a data set holds
  OneNameOtherSeparator,  // record 1 gives one name that holds the other separator
  TabSeparated,           // record 1 gives one name that holds tabs, or the file states tabs
  BlankSeparated,         // a field holds numbers with blanks between them
  ZeroByte,               // a field holds a zero byte
  Encoding,               // the file is written in UTF-16 (or UTF-32)
  StatedSeparator,        // the file's first line states a separator other than "," or ";"
  OneNameCutNumbers,      // record 1 gives one name, data records hold more fields cut at ","
  BrokenRecord,           // a data record breaks the quoting rules
  TooManyFields,          // a data record has more fields than a data set holds
  TextField,              // a data field is no number
  BeyondRange,            // a data field is a number beyond the largest a double holds
  TooMany,                // more observations than a data set holds
  NoMemory,               // the values do not fit in memory
  Cancelled,              // the progress callback said stop
};

struct CsvCheck {
  int16_t k = 0;         // number of variables
  int32_t n = -1;        // observations: the data records up to the last one that is not empty
  bool tooMany = false;  // more than kMaxCsvObservations observations
  std::string error;     // empty when the file passed
  CsvFault fault = CsvFault::None;
  // The fault may come from a file written with the other separator, so
  // that reading it again with that one can help.
  bool separatorSuspect = false;
  // The record (its line number in the file), field number and text (UTF-8)
  // of the field at fault: a data field that is no number, or the one name.
  int32_t faultRecord = 0;
  int faultField = 0;
  std::string faultText;
  int32_t trailingEmpty = 0;  // empty records after the last observation, not counted in n
  // Empty records among the observations (each an observation with every
  // value missing), and the observation number of the first.
  int32_t emptyAmong = 0;
  int32_t firstEmpty = 0;
  int32_t firstEmptyLine = 0;
  // Data records with more fields than record 1 names: how many, and the
  // first (line number, fields, text); the fields beyond the names become
  // variables without a name.
  int namedVariables = 0;  // fields of record 1
  int32_t widerRecords = 0;
  int32_t firstWider = 0;
  int widerFields = 0;
  std::string widerText;
  char separator = ',';  // the one the file was read with
  // Given the semi-colon, the file was read with the comma: its records
  // are cut by commas outside quotes, and not by semi-colons.
  bool commaFromShape = false;
  bool separatorStated = false;  // as its first line "sep=" states it
  // Every record held a row name before the values: left out, the first of
  // them kept (UTF-8), and whether they were the records' numbers, from
  // rowNamesFrom (1, or 0 as data frames number their rows). They stood in
  // a field beyond the names (the first observation's record one field more
  // than the names) or, rowNamesUnnamed, in a first column that the names
  // record gives an empty name (as data frames are written).
  bool rowNames = false;
  std::string firstRowName;
  bool rowNamesNumbered = true;
  bool rowNamesUnnamed = false;
  int rowNamesFrom = 1;
  // The names record gives the first variable an empty name and its
  // values are no row names: kept, under the name "?".
  bool unnamedFirst = false;
  // The first observation's record ends with an empty field, counted as the
  // last variable's missing value: with it the record holds one field more
  // than the names.
  bool rowNamesBesideEmptyEnd = false;
  bool commentedNames = false;   // the names record began with "# ", taken off
  bool hashName = false;         // the names record began with "# ", kept as a part of the first name
  bool backslashQuotes = false;  // a quote inside quotes was written \" (and read as one)
};

// Quoted fields of a comma-separated file such as "1,000" or "2,500": one to
// three digits, a comma and exactly three digits. They are read with the
// comma as decimal mark (1 and 2.5), but the comma may as well group
// thousands: the first of them is kept so that the user can be told. The
// same of the dots in a file separated by semi-colons whose other numbers
// have a decimal comma: "1.234" and "12.000"; and, where no number has a
// decimal comma, of those in a column whose dotted numbers all look so and
// one of which has three zeros after the dot (zeroDecimals).
struct CsvAmbiguousMarks {
  int64_t count = 0;
  int32_t record = 0;  // line number of the first
  int field = 0;
  std::string text;
  double value = 0;
  bool zeroDecimals = false;
};

// The observations a listing shows.
inline constexpr Eigen::Index kCsvHeadRows = 10;

class CsvData {
 public:
  std::vector<std::string> names;  // k names; "?" where record 1 has none
  // n x k; the missing-value code where a field is empty or absent. Empty
  // when the values went to blocks as they were read (ReadCsvFileInBlocks).
  Eigen::Block<const Eigen::MatrixXd> values() const {
    return storage_.topLeftCorner(streamed_ ? 0 : n_, streamed_ ? 0 : k_);
  }
  // The first observations (at most kCsvHeadRows), however the file was read.
  Eigen::Block<const Eigen::MatrixXd> head() const {
    return (streamed_ ? head_ : storage_).topLeftCorner(std::min(n_, kCsvHeadRows), k_);
  }
  Eigen::Index rows() const { return n_; }
  Eigen::Index cols() const { return k_; }
  int64_t emptyCells = 0;  // cells given the missing-value code
  CsvAmbiguousMarks ambiguousCommas;
  CsvAmbiguousMarks ambiguousDots;

 private:
  friend class CsvPass;
  // Sized by the records the file holds; observations after the last one
  // that is not empty, and columns not used, stay outside values().
  // Read in blocks, it holds one block at a time, and head_ the first rows.
  Eigen::MatrixXd storage_;
  Eigen::MatrixXd head_;
  bool streamed_ = false;
  Eigen::Index n_ = 0, k_ = 0;
};

// Takes the values while a file is read, a block of observations at a time,
// so that they are never all held: begin hears the most observations the
// file may hold before any block; rows then gets observations first ..
// first + block.rows() - 1 of the variables known so far, in order. A
// variable that first comes in a later record is missing in the
// observations before the block that first holds it. Blocks may run past
// the last observation (empty records at the end of the file).
struct CsvRowBlocks {
  std::function<void(Eigen::Index maxRows)> begin;
  std::function<void(Eigen::Index first, const Eigen::Ref<const Eigen::MatrixXd>& block)> rows;
};

// Checks the file and counts variables and observations; the values are
// looked at but not kept. The error texts name the file by the path as
// given and a record by its line number.
CsvCheck CheckCsvFile(const std::string& path, char separator, const CsvProgress& progress = {});

// Checks the file and, when it passes, fills data (n x k values, n at most
// kMaxCsvObservations) in the same pass; values that are empty or absent get
// missingCode. A check that fails leaves data empty.
CsvCheck ReadCsvFile(const std::string& path, char separator, double missingCode, CsvData& data,
                     const CsvProgress& progress = {});

// The same check and reading, the values going to blocks as they are read;
// data keeps the names, counts and first observations (head()). When the
// check fails, the blocks given so far are of no use.
CsvCheck ReadCsvFileInBlocks(const std::string& path, char separator, double missingCode, CsvData& data,
                             const CsvRowBlocks& blocks, const CsvProgress& progress = {});

// The first count records of the file as texts (UTF-8); false when the file
// cannot be read or has fewer records.
bool ReadCsvRecords(const std::string& path, int count, std::vector<std::string>& records);

// Every record of the file in turn, as stored (the bytes between line ends,
// no conversion), to each until it answers false; false when the file
// cannot be opened or read.
bool ForEachCsvRecord(const std::string& path, const std::function<bool(std::string_view record)>& each);

}  // namespace tav
