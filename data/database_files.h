#pragma once
// The database of variables: TAVOLIN.DB1 (one 624-byte record a stored
// variable) and TAVOLIN.DB2 (one 28-byte record a stored observation) in the
// main folder, and the back-up pair TLDBBAK.DB1/DB2 of the same format.
//
// TAVOLIN.DB1 record, little-endian, no gaps:
//   0 int16 data type (0 cross-section, 1 annual, 2 quarterly, 3 monthly, 4 other)
//   2 text[100] name        102 text[500] information (lines joined by CR LF)
//   602 int32 first DB2 record   606 int32 last DB2 record
//   610 int16 first year   612 int16 first period   614 int16 periods per year
//   616 double missing-value code (0: none)
// TAVOLIN.DB2 record: 0 text[20] observation label, 20 double value.
// Texts are Windows-1252 on disk, blank padded, no terminator; UTF-8 here.
//
// The pair is read whole and written whole: a write makes both new files and
// replaces them together through the commit journal (common/dataset_commit.h),
// so a reader never finds the variables of one database with the
// observations of another.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr std::size_t kVariableRecordBytes = 624;
inline constexpr std::size_t kObservationRecordBytes = 28;
inline constexpr std::size_t kVariableNameWidth = 100;
inline constexpr std::size_t kInformationWidth = 500;
inline constexpr std::size_t kLabelWidth = 20;

inline constexpr const char* kDatabaseFile1 = "TAVOLIN.DB1";
inline constexpr const char* kDatabaseFile2 = "TAVOLIN.DB2";
inline constexpr const char* kBackupFile1 = "TLDBBAK.DB1";
inline constexpr const char* kBackupFile2 = "TLDBBAK.DB2";
// Where the menu keeps a damaged working pair before it restores the back-up.
inline constexpr const char* kReplacedFile1 = "TLDBOLD.DB1";
inline constexpr const char* kReplacedFile2 = "TLDBOLD.DB2";
// The new pair of a removal, built before the user confirms it.
inline constexpr const char* kRemovalFile1 = "tavolin.tm1";
inline constexpr const char* kRemovalFile2 = "tavolin.tm2";

// A stored observation can be at most this many: a data set's n is 16-bit.
inline constexpr int kMaxStoredObservations = 32767;

struct DatabaseVariableRecord {
  int16_t dataType = 0;
  std::string name;         // at most 100 bytes once stored
  std::string information;  // at most 500 bytes once stored
  int32_t firstRecord = 0;
  int32_t lastRecord = 0;
  int16_t firstYear = 0;
  int16_t firstPeriod = 0;
  int16_t periodsPerYear = 0;
  double missingCode = 0.0;

  friend bool operator==(const DatabaseVariableRecord&, const DatabaseVariableRecord&) = default;
};

struct DatabaseObservationRecord {
  std::string label;  // at most 20 bytes once stored
  double value = 0.0;

  friend bool operator==(const DatabaseObservationRecord&, const DatabaseObservationRecord&) = default;
};

// One variable: its record and the observations it owns.
struct StoredVariable {
  DatabaseVariableRecord record;
  std::vector<DatabaseObservationRecord> observations;
};

// Record i - 1 of each vector is record i of its file.
struct Database {
  std::vector<DatabaseVariableRecord> variables;
  std::vector<DatabaseObservationRecord> observations;

  friend bool operator==(const Database&, const Database&) = default;
};

// A record whose five numeric fields (first and last record, first year,
// first period, periods per year) add up to 0 stores no variable.
bool IsFreeVariableRecord(const DatabaseVariableRecord& record);
// A label of blanks and double quotes only holds no observation.
bool IsEmptyLabel(const DatabaseObservationRecord& record);

// Texts are trimmed of their padding on reading: trailing blanks only, as
// the stored text began where the field does.
std::string EncodeVariableRecord(const DatabaseVariableRecord& record);
DatabaseVariableRecord DecodeVariableRecord(std::string_view bytes);  // exactly 624 bytes
std::string EncodeObservationRecord(const DatabaseObservationRecord& record);
DatabaseObservationRecord DecodeObservationRecord(std::string_view bytes);  // exactly 28 bytes

std::string EncodeDatabaseFile1(const std::vector<DatabaseVariableRecord>& records);
std::string EncodeDatabaseFile2(const std::vector<DatabaseObservationRecord>& records);

// The whole records of the bytes; a piece of a record at the end is not a
// record and is counted in trailingBytes.
std::vector<DatabaseVariableRecord> DecodeDatabaseFile1(std::string_view bytes, std::size_t* trailingBytes = nullptr);
std::vector<DatabaseObservationRecord> DecodeDatabaseFile2(std::string_view bytes,
                                                           std::size_t* trailingBytes = nullptr);

// The number a label stands for ("1990.04" is 1990.04); 0 for a label that
// is no number, as the database has always read them.
double LabelNumber(std::string_view label);

// Why the pair cannot serve as a database (empty when it can): one of the
// files is not a whole number of records, no variable is stored, or a stored
// variable is broken (an unknown data type, observations outside DB2 or
// shared with another variable, more than 32767 of them, labels that are
// empty or do not increase, a value or missing-value code that is no
// number).
std::string DatabaseDamage(const Database& db, std::size_t trailingBytes1 = 0, std::size_t trailingBytes2 = 0);

// --- The pair on disk -------------------------------------------------------

// The two files of a pair in folder (kDatabaseFile1/2, kBackupFile1/2, ...).
struct DatabasePair {
  std::filesystem::path folder;
  std::string file1;
  std::string file2;

  std::filesystem::path path1() const;  // as spelled on the disk when it exists
  std::filesystem::path path2() const;
};
DatabasePair WorkingPair(const std::filesystem::path& mainFolder);
DatabasePair BackupPair(const std::filesystem::path& mainFolder);

struct DatabaseRead {
  bool ok = false;
  std::string cause;  // when not ok: which file and why
  Database db;
  std::size_t trailingBytes1 = 0;
  std::size_t trailingBytes2 = 0;
  bool file1Present = false;
  bool file2Present = false;
};

// Reads both files whole. A missing file reads as an empty one (and is not
// created); a file that cannot be read is a failure. A replacement of the
// pair that was interrupted is completed first.
DatabaseRead ReadDatabase(const DatabasePair& pair);

// Removes what writes of the database pairs left in folder when their
// program was killed: the scratch copies (".TAVOLIN.DB1.new", ...), NEW files
// that no journal names and the hidden new files of a replacement, each once
// it is older than minimumAge (a younger one may belong to a program that is
// writing it now). ReadDatabase does this after completing a pending commit.
// Returns how many were removed.
int RemoveDatabaseLeftovers(const std::filesystem::path& folder,
                            std::chrono::seconds minimumAge = std::chrono::minutes(10));

// "" when the pair on disk is sound, else why not (DatabaseDamage, or the
// read failure).
std::string DatabasePairDamage(const DatabasePair& pair);

// Replaces both files of the pair together with db: both new files are
// written, the commit journal names them, both are renamed into place. On
// failure the pair on disk is the old one (or, when only a later rename
// failed, the journal completes it to the new one) and error says why.
bool WriteDatabase(const DatabasePair& pair, const Database& db, std::string* error = nullptr);

// Copies the files of from over those of to, together (a back-up, a
// restore). A missing file of from is copied as an empty one.
bool CopyDatabasePair(const DatabasePair& from, const DatabasePair& to, std::string* error = nullptr);

// Exchanges the contents of the two pairs of one folder in one commit: the
// working pair becomes the back-up and the back-up the working pair.
bool SwapDatabasePairs(const DatabasePair& a, const DatabasePair& b, const std::filesystem::path& scratchFolder,
                       std::string* error = nullptr);

// --- Changes to a database in memory ------------------------------------------

// The record number where a new variable record goes: the highest free
// record, else one past the last.
int32_t FindFreeVariableSlot(const std::vector<DatabaseVariableRecord>& records);
// The first DB2 record a new variable's observations may take: one past the
// last, or the last itself when its label is empty or no number (it holds
// nothing).
int32_t NextObservationRecord(const std::vector<DatabaseObservationRecord>& records);

// Stores a variable: its record (first and last record are set here) at
// FindFreeVariableSlot, its observations from NextObservationRecord on.
// Returns the record number.
int32_t AddVariable(Database& db, DatabaseVariableRecord record,
                    const std::vector<DatabaseObservationRecord>& observations);

// The database without the variables of the given record numbers and
// without free records: the others in their order, renumbered from 1, their
// observations back to back.
Database WithoutVariables(const Database& db, const std::vector<int32_t>& removedRecords);

// Record numbers of the variables in use of a data type, in record order.
std::vector<int32_t> VariablesOfType(const Database& db, int dataType);

// The observations a variable owns (empty when its range is broken).
std::vector<DatabaseObservationRecord> ObservationsOf(const Database& db, const DatabaseVariableRecord& record);

}  // namespace tav
