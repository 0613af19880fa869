#pragma once
// The two files of a data set, the one format every program of the suite
// shares, and the CSV copy beside them.
//
// INPUT1.RAN: 12-byte little-endian records (int16 A, int16 B, double X),
// numbered from 1. Records 1-3 are the header:
//   1: A data type, B first year, X missing-value code (0: none)
//   2: A periods per year, B first period, X the code again
//   3: A n (observations), B k (variables), X the code again
// Observation t of variable j is record 3 + n(j - 1) + t, with A = t, B = j.
// INPUT2.RAN: 500-byte Windows-1252 records, blank padded: records 1-3 the
// data-set comment in three pieces, record 3 + j the name of variable j.
//
// Readers never create the file they read, and a missing or short file is a
// failure, never an empty data set. Every reader takes the same view of what
// is damaged (ValuesFileDamage; a value that is not a finite number; a file
// whose length is not a whole number of its records), reads regular files
// only, and reads the new file of a commit that could not be completed in
// place of the old one (DataSetFileToRead, common/dataset_commit.h). A
// reader returns its failure with the cause (ReadResult, ReadFailure).
// Writers build the new file beside the old one and rename it into place, so a failure leaves the old file as it was;
// they report failure by their result.
#include <Eigen/Dense>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/read_failure.h"
#include "files/handover_lines.h"

namespace tav {

struct DataSetHeader {
  int16_t dataType = 0;  // 0 cross-section, 1 annual, 2 quarterly, 3 monthly, 4 other
  int16_t firstYear = 0;
  int16_t firstPeriod = 0;
  int16_t periodsPerYear = 0;
  int16_t n = 0;             // observations
  int16_t k = 0;             // variables
  double missingCode = 0.0;  // a value equal to it is missing; 0: the data set has none

  friend bool operator==(const DataSetHeader&, const DataSetHeader&) = default;
};

inline constexpr std::size_t kValueRecordBytes = 12;
inline constexpr std::size_t kNameRecordBytes = 500;

inline constexpr const char* kValuesFileName = "INPUT1.RAN";
inline constexpr const char* kNamesFileName = "INPUT2.RAN";
inline constexpr const char* kCsvFileName = "INPUT.CSV";

// The current data set, relative to the start-up folder (the current folder);
// the folder and the files as spelled on the disk when they exist.
std::filesystem::path CurrentValuesFile();
std::filesystem::path CurrentNamesFile();
std::filesystem::path CurrentCsvFile();

// Percentages 1 to 100, each reported once, as the work grows.
using ProgressCallback = std::function<void(int percent)>;

// --- Reading the current data set (every analysis program) ---------------

// Why a values file with this header and this length in bytes is damaged
// ("the data type 7 is impossible"); empty when it is sound. Damaged: a
// length that is not a whole number of records or is shorter than the
// header says, a data type outside 0-4, a negative count, a missing-value
// code that is not a finite number, and for dated series a negative number
// of periods per year, a first period outside 1 to periods per year or a
// last observation beyond the last year (DatingBeyondLastYear).
std::string ValuesFileDamage(const DataSetHeader& header, uint64_t fileBytes);
// Whether the last observation of a dated series falls beyond the year 32767,
// the last year a data set can hold (its label would be empty). The one rule
// of the readers (ValuesFileDamage) and of the imports, which ask it before
// they write.
bool DatingBeyondLastYear(const DataSetHeader& header);

// The readers below return their failure (Kind::File, with the cause); the
// caller that cannot go on turns it into the program's message with
// EndOnReadFailure.

// Records 1-3 of an INPUT1.RAN, as stored.
ReadResult<DataSetHeader> ReadDataSetHeader(const std::filesystem::path& path);

// Makes a header read from the current data set the running program's
// (S(): DataType, FirstYear, ... MissingValueCode), as observation labels
// and the observation routines use it. A program whose traits make it
// bivariate at the user's level sees every data set as cross-section data
// (DataType 0); this is the one place where that view is taken.
void KeepAsSessionHeader(const DataSetHeader& header);

// The whole value matrix, n x k as record 3 of the file says: observation t
// of variable j at x(t - 1, j - 1).
ReadResult<Eigen::MatrixXd> ReadDataMatrix(const std::filesystem::path& path);

// The names of variables 1 to k (the caller's k) of an INPUT2.RAN, trimmed
// of blanks, names[j - 1] for variable j.
ReadResult<std::vector<std::string>> ReadVariableNames(const std::filesystem::path& path, int k);

// The names of variables 1 to k as stored: trailing blanks (the record's
// padding) removed, leading ones kept.
ReadResult<std::vector<std::string>> ReadStoredVariableNames(const std::filesystem::path& path, int k);

// The data-set comment: the three pieces joined as stored, with the rest
// of a long comment after them (see WriteVariableNames), then trimmed.
ReadResult<std::string> ReadComment(const std::filesystem::path& path);

// Gives a data set without a missing-value code the code passed in: when X
// of record 1 is 0 it is rewritten with code (A, B and the rest of the file
// kept); when it is not 0 the stored code wins and comes back in code.
// Returns false, with code and the file unchanged, when the file cannot be
// read or replaced (a read-only file or folder); the caller tells the user.
bool EnsureMissingValueCode(const std::filesystem::path& path, double& code);
// The same on the current data set.
bool EnsureDataSetMissingCode(double& code);

// --- Writing and checking a data set (import and installation) -----------

// How the writers below put their file on the disk: replacing the file of
// that name safely (beside it, flushed, renamed into place), or as a scratch
// file that only a later step of the program reads, such as the source of a
// pair commit (written in place, not flushed: the commit flushes its copy).
enum class WriteMode { Replace, Scratch };

// Writes a complete INPUT1.RAN: the header (X of records 2 and 3 repeating
// the missing-value code) and values, which must be header.n x header.k.
// False when the sizes disagree, the header or a value is one the readers
// would refuse as damaged (ValuesFileDamage, a value that is not a finite
// number), or the file cannot be written; cause, when given, says why.
bool WriteDataMatrix(const std::filesystem::path& path, const DataSetHeader& header,
                     const Eigen::Ref<const Eigen::MatrixXd>& values, const ProgressCallback& progress = {},
                     std::string* cause = nullptr, WriteMode mode = WriteMode::Replace);

// Writes a complete INPUT2.RAN: the comment, trimmed and cut into three
// pieces of 500 characters, then one record a name, each stored untrimmed
// and cut at 500 characters. A comment longer than 1500 characters is kept
// whole: its rest follows the names in records of its own, closed by a
// record that says how long it is; readers of the names (by the count of
// INPUT1.RAN) do not see them, and ReadComment joins them again. At most
// 32767 names. cause as above.
bool WriteVariableNames(const std::filesystem::path& path, const std::vector<std::string>& names,
                        const std::string& comment, std::string* cause = nullptr, WriteMode mode = WriteMode::Replace);

// Writes the CSV copy of a data set (names line, then one line an
// observation; ";" and decimal comma when the system uses one; CR LF;
// Windows-1252; every value as the text that reads back to the very same
// double, NumToTextExact). False when the data set cannot be read or the
// file cannot be written; cause, when given, says which ("Input/output
// error").
// The values of a large data set are made into text by several threads
// where processors are free; the bytes are the same on any number.
bool ExportCSV(const std::filesystem::path& csvPath, const std::filesystem::path& valuesPath = CurrentValuesFile(),
               const std::filesystem::path& namesPath = CurrentNamesFile(), WriteMode mode = WriteMode::Replace,
               std::string* cause = nullptr);
// The same copy as a scratch file into csvFile, open for writing (written
// from where it stands, not flushed, not closed).
bool ExportCSV(int csvFile, const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath);

// The text of that CSV file (UTF-8): names as stored (trimmed, stripped of
// enclosing quotes and quoted again here, a quote inside written twice), then values (n x k). Empty when a
// value is not a number.
std::optional<std::string> DataSetCsvText(const Eigen::MatrixXd& values, double missingCode,
                                          const std::vector<std::string>& names, bool decimalComma);

// The value of observation obsnr of variable varnr; obsnr and varnr come back
// as A and B of the record read, so a caller can see a damaged file. When
// the record cannot be read they are left as asked, and the failure names
// them (ReadFailure::Kind::DataMatrixEntry).
ReadResult<double> GetDataMatrixEntry(const std::filesystem::path& InputFile1, int16_t& obsnr, int16_t& varnr);

// The name of variable varnr, trimmed (failure: Kind::VariableNameEntry).
ReadResult<std::string> GetVariableNameEntry(const std::filesystem::path& InputFile2, int16_t varnr);

// The data-set comment, trimmed, as ReadComment reads it; its failure
// (Kind::Comment) carries the message about the comment records.
ReadResult<std::string> ReadCommentRecords(const std::filesystem::path& path);

struct VariableRanges {
  // A record is missing, not where it belongs or no number: the file and why.
  std::optional<ReadFailure> failure;
  // Index j - 1 for variable j: first and last observation with a value that
  // is not missing (0 when there is none) and the number of missing values.
  std::vector<int16_t> firstValid;
  std::vector<int16_t> lastValid;
  std::vector<int16_t> missingCount;
};

// Scans every value record of an INPUT1.RAN holding n observations of k
// variables (the caller's n and k). A record whose observation and variable
// numbers differ from its place stops the scan with its failure; the
// variables scanned before keep their results.
VariableRanges ScanVariableRanges(const std::filesystem::path& path, int16_t k, int16_t n, double missingCode);

}  // namespace tav
