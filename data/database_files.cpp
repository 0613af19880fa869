#include "data/database_files.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <system_error>

#include "common/dataset_commit.h"
#include "files/codepage.h"
#include "files/file_replace.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

template <class T>
void Store(std::string& out, std::size_t at, T value) {
  using U = std::make_unsigned_t<T>;
  const U u = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

template <class T>
T Load(std::string_view in, std::size_t at) {
  using U = std::make_unsigned_t<T>;
  U u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<U>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return static_cast<T>(u);
}

void StoreDouble(std::string& out, std::size_t at, double value) {
  Store<int64_t>(out, at, std::bit_cast<int64_t>(value));
}
double LoadDouble(std::string_view in, std::size_t at) { return std::bit_cast<double>(Load<int64_t>(in, at)); }

void StoreText(std::string& out, std::size_t at, std::size_t width, const std::string& text) {
  const std::string bytes = Utf8ToCp1252(text);
  const std::size_t n = std::min(width, bytes.size());
  std::memcpy(out.data() + at, bytes.data(), n);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(at + n), out.begin() + static_cast<std::ptrdiff_t>(at + width),
            ' ');
}

std::string LoadText(std::string_view in, std::size_t at, std::size_t width) {
  std::string_view field = in.substr(at, width);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return Cp1252ToUtf8(field);
}

template <class Record, class Decode>
std::vector<Record> DecodeAll(std::string_view bytes, std::size_t width, Decode decode, std::size_t* trailing) {
  std::vector<Record> out;
  out.reserve(bytes.size() / width);
  for (std::size_t at = 0; at + width <= bytes.size(); at += width) out.push_back(decode(bytes.substr(at, width)));
  if (trailing) *trailing = bytes.size() % width;
  return out;
}

// A file of the pair: missing reads as empty.
bool ReadPairFile(const fs::path& path, std::string& bytes, bool& present, std::string& cause) {
  std::error_code ec;
  const auto st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) {
    present = false;
    bytes.clear();
    return true;
  }
  present = true;
  std::string why;
  if (ReadFileContents(path, bytes, &why)) return true;
  cause = "Cannot read " + path.string() + " (" + why + ")";
  return false;
}

fs::path ScratchPath(const fs::path& folder, const std::string& name) { return folder / name; }

bool WriteScratch(const fs::path& path, const std::string& bytes, std::string* error) {
  std::string cause;
  if (ReplaceFileContents(path, bytes, {}, &cause)) return true;
  if (error) *error = "Cannot write " + path.string() + " (" + cause + ")";
  return false;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

// The replacement's verdict as this module's callers see it: a Pending
// commit stands for the new pair (the journal completes it), but is still
// reported so the user learns why the files are not all in place.
bool Committed(ReplaceOutcome outcome, const std::string& why, std::string* error) {
  if (outcome != ReplaceOutcome::Replaced && error) *error = why;
  return outcome == ReplaceOutcome::Replaced;
}

}  // namespace

bool IsFreeVariableRecord(const DatabaseVariableRecord& r) {
  const double sum = static_cast<double>(r.firstRecord) + static_cast<double>(r.lastRecord) +
                     static_cast<double>(r.firstYear) + static_cast<double>(r.firstPeriod) +
                     static_cast<double>(r.periodsPerYear);
  return sum == 0.0;
}

bool IsEmptyLabel(const DatabaseObservationRecord& r) { return r.label.find_first_not_of(" \"") == std::string::npos; }

std::string EncodeVariableRecord(const DatabaseVariableRecord& r) {
  std::string out(kVariableRecordBytes, '\0');
  Store<int16_t>(out, 0, r.dataType);
  StoreText(out, 2, kVariableNameWidth, r.name);
  StoreText(out, 102, kInformationWidth, r.information);
  Store<int32_t>(out, 602, r.firstRecord);
  Store<int32_t>(out, 606, r.lastRecord);
  Store<int16_t>(out, 610, r.firstYear);
  Store<int16_t>(out, 612, r.firstPeriod);
  Store<int16_t>(out, 614, r.periodsPerYear);
  StoreDouble(out, 616, r.missingCode);
  return out;
}

DatabaseVariableRecord DecodeVariableRecord(std::string_view b) {
  DatabaseVariableRecord r;
  r.dataType = Load<int16_t>(b, 0);
  r.name = LoadText(b, 2, kVariableNameWidth);
  r.information = LoadText(b, 102, kInformationWidth);
  r.firstRecord = Load<int32_t>(b, 602);
  r.lastRecord = Load<int32_t>(b, 606);
  r.firstYear = Load<int16_t>(b, 610);
  r.firstPeriod = Load<int16_t>(b, 612);
  r.periodsPerYear = Load<int16_t>(b, 614);
  r.missingCode = LoadDouble(b, 616);
  return r;
}

std::string EncodeObservationRecord(const DatabaseObservationRecord& r) {
  std::string out(kObservationRecordBytes, '\0');
  StoreText(out, 0, kLabelWidth, r.label);
  StoreDouble(out, 20, r.value);
  return out;
}

DatabaseObservationRecord DecodeObservationRecord(std::string_view b) {
  return {LoadText(b, 0, kLabelWidth), LoadDouble(b, 20)};
}

std::string EncodeDatabaseFile1(const std::vector<DatabaseVariableRecord>& records) {
  std::string out;
  out.reserve(records.size() * kVariableRecordBytes);
  for (const auto& r : records) out += EncodeVariableRecord(r);
  return out;
}

std::string EncodeDatabaseFile2(const std::vector<DatabaseObservationRecord>& records) {
  std::string out;
  out.reserve(records.size() * kObservationRecordBytes);
  for (const auto& r : records) out += EncodeObservationRecord(r);
  return out;
}

std::vector<DatabaseVariableRecord> DecodeDatabaseFile1(std::string_view bytes, std::size_t* trailing) {
  return DecodeAll<DatabaseVariableRecord>(bytes, kVariableRecordBytes, DecodeVariableRecord, trailing);
}

std::vector<DatabaseObservationRecord> DecodeDatabaseFile2(std::string_view bytes, std::size_t* trailing) {
  return DecodeAll<DatabaseObservationRecord>(bytes, kObservationRecordBytes, DecodeObservationRecord, trailing);
}

double LabelNumber(std::string_view label) {
  std::string_view t = TrimBlanks(label);
  while (!t.empty() && t.front() == '"') t.remove_prefix(1);
  while (!t.empty() && t.back() == '"') t.remove_suffix(1);
  if (t.empty()) return 0.0;
  // Labels are written with "." whatever the system's decimal mark.
  if (t.find(',') != std::string_view::npos) return 0.0;
  const NumberReading r = ReadNumber(t);
  return r.valid ? r.value : 0.0;
}

std::string DatabaseDamage(const Database& db, std::size_t trailing1, std::size_t trailing2) {
  if (trailing1 != 0) return std::string(kDatabaseFile1) + " is not a whole number of records";
  if (trailing2 != 0) return std::string(kDatabaseFile2) + " is not a whole number of records";
  const auto n2 = static_cast<int64_t>(db.observations.size());
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (std::size_t i = 0; i < db.variables.size(); ++i) {
    const auto& v = db.variables[i];
    if (IsFreeVariableRecord(v)) continue;
    const std::string which = "variable record " + std::to_string(i + 1);
    if (v.dataType < 0 || v.dataType > 4) return which + " has the impossible data type " + std::to_string(v.dataType);
    if (v.dataType >= 2 && v.periodsPerYear < 1) return which + " has no periods per year";
    if (!std::isfinite(v.missingCode)) return which + " has a missing-value code that is no number";
    if (v.firstRecord < 1 || v.lastRecord < v.firstRecord || v.lastRecord > n2)
      return which + " names observations " + std::to_string(v.firstRecord) + " to " + std::to_string(v.lastRecord) +
             ", which " + kDatabaseFile2 + " does not hold";
    if (int64_t{v.lastRecord} - v.firstRecord + 1 > kMaxStoredObservations)
      return which + " holds more than " + std::to_string(kMaxStoredObservations) + " observations";
    ranges.emplace_back(v.firstRecord, v.lastRecord);
    double previous = 0;
    for (int64_t r = v.firstRecord; r <= v.lastRecord; ++r) {
      const auto& o = db.observations[static_cast<std::size_t>(r - 1)];
      const std::string at = "observation record " + std::to_string(r) + " (" + which + ")";
      if (IsEmptyLabel(o)) return at + " has no label";
      const double number = LabelNumber(o.label);
      if (r > v.firstRecord && !(number > previous)) return at + " has a label that does not follow the one before";
      previous = number;
      if (!std::isfinite(o.value)) return at + " holds a value that is no number";
    }
  }
  if (ranges.empty()) return "no variable is stored";
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first <= ranges[i - 1].second)
      return "two variables share observation record " + std::to_string(ranges[i].first);
  return {};
}

fs::path DatabasePair::path1() const { return ui::ResolveCase((folder / file1).string()); }
fs::path DatabasePair::path2() const { return ui::ResolveCase((folder / file2).string()); }

DatabasePair WorkingPair(const fs::path& mainFolder) { return {mainFolder, kDatabaseFile1, kDatabaseFile2}; }
DatabasePair BackupPair(const fs::path& mainFolder) { return {mainFolder, kBackupFile1, kBackupFile2}; }

int RemoveDatabaseLeftovers(const fs::path& folder, std::chrono::seconds minimumAge) {
  std::error_code ec;
  // While a journal is there, its NEW files are the database: they stay.
  const bool journal = fs::exists(fs::symlink_status(folder / kCommitJournalFile, ec));
  int removed = 0;
  for (const char* name : {kDatabaseFile1, kDatabaseFile2, kBackupFile1, kBackupFile2}) {
    std::vector<fs::path> left = {folder / (std::string(".") + name + ".new")};
    if (!journal) left.push_back(ui::ResolveCase((folder / (std::string(name) + kNewFileSuffix)).string()));
    for (const fs::path& path : left) {
      std::error_code fec;
      if (!fs::is_regular_file(fs::symlink_status(path, fec))) continue;
      if (UnwrittenFor(path, minimumAge) && fs::remove(path, fec)) ++removed;
    }
  }
  return removed + RemoveLeftoverTempFiles(folder, minimumAge);
}

DatabaseRead ReadDatabase(const DatabasePair& pair) {
  DatabaseRead out;
  std::string why;
  if (!CompletePendingCommit(pair.folder, &why)) {
    // The journal's new files are the database now, though not in place.
    out.cause = why;
  } else {
    RemoveDatabaseLeftovers(pair.folder);
  }
  const fs::path p1 = DataSetFileToRead(pair.path1());
  const fs::path p2 = DataSetFileToRead(pair.path2());
  std::string b1, b2, cause;
  if (!ReadPairFile(p1, b1, out.file1Present, cause) || !ReadPairFile(p2, b2, out.file2Present, cause)) {
    out.cause = cause;
    return out;
  }
  out.db.variables = DecodeDatabaseFile1(b1, &out.trailingBytes1);
  out.db.observations = DecodeDatabaseFile2(b2, &out.trailingBytes2);
  out.ok = true;
  out.cause.clear();
  return out;
}

std::string DatabasePairDamage(const DatabasePair& pair) {
  const DatabaseRead read = ReadDatabase(pair);
  if (!read.ok) return read.cause;
  return DatabaseDamage(read.db, read.trailingBytes1, read.trailingBytes2);
}

namespace {

// The name a file of the pair has on the disk, so that a pair spelled in
// lower case stays one file.
std::string TargetName(const DatabasePair& pair, bool first) {
  return (first ? pair.path1() : pair.path2()).filename().string();
}

bool ReplacePairFrom(const DatabasePair& pair, const fs::path& source1, const fs::path& source2, std::string* error) {
  std::string why;
  const ReplaceOutcome outcome =
      ReplaceFilesTogether(pair.folder, {{source1, TargetName(pair, true)}, {source2, TargetName(pair, false)}}, &why);
  return Committed(outcome, why, error);
}

}  // namespace

bool WriteDatabase(const DatabasePair& pair, const Database& db, std::string* error) {
  const fs::path s1 = ScratchPath(pair.folder, std::string(".") + pair.file1 + ".new");
  const fs::path s2 = ScratchPath(pair.folder, std::string(".") + pair.file2 + ".new");
  bool ok = WriteScratch(s1, EncodeDatabaseFile1(db.variables), error) &&
            WriteScratch(s2, EncodeDatabaseFile2(db.observations), error) && ReplacePairFrom(pair, s1, s2, error);
  RemoveQuietly(s1);
  RemoveQuietly(s2);
  return ok;
}

bool CopyDatabasePair(const DatabasePair& from, const DatabasePair& to, std::string* error) {
  const DatabaseRead read = ReadDatabase(from);
  if (!read.ok) {
    if (error) *error = read.cause;
    return false;
  }
  // Through the records would drop a piece of a record at the end; a copy
  // keeps the bytes as they are.
  std::string b1, b2, cause;
  bool present = false;
  if (!ReadPairFile(DataSetFileToRead(from.path1()), b1, present, cause) ||
      !ReadPairFile(DataSetFileToRead(from.path2()), b2, present, cause)) {
    if (error) *error = cause;
    return false;
  }
  const fs::path s1 = ScratchPath(to.folder, std::string(".") + to.file1 + ".new");
  const fs::path s2 = ScratchPath(to.folder, std::string(".") + to.file2 + ".new");
  const bool ok = WriteScratch(s1, b1, error) && WriteScratch(s2, b2, error) && ReplacePairFrom(to, s1, s2, error);
  RemoveQuietly(s1);
  RemoveQuietly(s2);
  return ok;
}

bool SwapDatabasePairs(const DatabasePair& a, const DatabasePair& b, const fs::path& scratchFolder,
                       std::string* error) {
  std::string a1, a2, b1, b2, cause;
  bool present = false;
  if (!ReadPairFile(DataSetFileToRead(a.path1()), a1, present, cause) ||
      !ReadPairFile(DataSetFileToRead(a.path2()), a2, present, cause) ||
      !ReadPairFile(DataSetFileToRead(b.path1()), b1, present, cause) ||
      !ReadPairFile(DataSetFileToRead(b.path2()), b2, present, cause)) {
    if (error) *error = cause;
    return false;
  }
  // The copies in the work folder are the swap's own: each pair's bytes,
  // renamed into the other's place in one commit.
  const fs::path sa1 = scratchFolder / a.file1, sa2 = scratchFolder / a.file2;
  const fs::path sb1 = scratchFolder / b.file1, sb2 = scratchFolder / b.file2;
  bool ok = WriteScratch(sa1, a1, error) && WriteScratch(sa2, a2, error) && WriteScratch(sb1, b1, error) &&
            WriteScratch(sb2, b2, error);
  if (ok) {
    std::string why;
    const ReplaceOutcome outcome = ReplaceFilesTogether(a.folder,
                                                        {{sb1, TargetName(a, true)},
                                                         {sb2, TargetName(a, false)},
                                                         {sa1, TargetName(b, true)},
                                                         {sa2, TargetName(b, false)}},
                                                        &why);
    ok = Committed(outcome, why, error);
  }
  for (const auto& p : {sa1, sa2, sb1, sb2}) RemoveQuietly(p);
  return ok;
}

int32_t FindFreeVariableSlot(const std::vector<DatabaseVariableRecord>& records) {
  for (std::size_t i = records.size(); i > 0; --i)
    if (IsFreeVariableRecord(records[i - 1])) return static_cast<int32_t>(i);
  return static_cast<int32_t>(records.size() + 1);
}

int32_t NextObservationRecord(const std::vector<DatabaseObservationRecord>& records) {
  const auto n = static_cast<int32_t>(records.size());
  if (n == 0) return 1;
  // A last record whose label is no number holds no observation: it is the
  // end of an earlier write cut short, and the next variable takes it over.
  // A label "0" (a cross-section starting at observation 0) is a number.
  const std::string_view label = TrimBlanks(records.back().label);
  const bool number = !label.empty() && label.find(',') == std::string_view::npos && ReadNumber(label).valid;
  return number ? n + 1 : n;
}

int32_t AddVariable(Database& db, DatabaseVariableRecord record,
                    const std::vector<DatabaseObservationRecord>& observations) {
  const int32_t slot = FindFreeVariableSlot(db.variables);
  const int32_t first = NextObservationRecord(db.observations);
  record.firstRecord = first;
  record.lastRecord = first + static_cast<int32_t>(observations.size()) - 1;
  if (static_cast<std::size_t>(slot) > db.variables.size()) db.variables.resize(static_cast<std::size_t>(slot));
  db.variables[static_cast<std::size_t>(slot - 1)] = std::move(record);
  db.observations.resize(static_cast<std::size_t>(first - 1));
  db.observations.insert(db.observations.end(), observations.begin(), observations.end());
  return slot;
}

Database WithoutVariables(const Database& db, const std::vector<int32_t>& removedRecords) {
  const std::set<int32_t> removed(removedRecords.begin(), removedRecords.end());
  Database out;
  for (std::size_t i = 0; i < db.variables.size(); ++i) {
    const auto& v = db.variables[i];
    if (IsFreeVariableRecord(v) || removed.count(static_cast<int32_t>(i + 1))) continue;
    AddVariable(out, v, ObservationsOf(db, v));
  }
  return out;
}

std::vector<int32_t> VariablesOfType(const Database& db, int dataType) {
  std::vector<int32_t> out;
  for (std::size_t i = 0; i < db.variables.size(); ++i)
    if (!IsFreeVariableRecord(db.variables[i]) && db.variables[i].dataType == dataType)
      out.push_back(static_cast<int32_t>(i + 1));
  return out;
}

std::vector<DatabaseObservationRecord> ObservationsOf(const Database& db, const DatabaseVariableRecord& v) {
  const auto n2 = static_cast<int64_t>(db.observations.size());
  if (v.firstRecord < 1 || v.lastRecord < v.firstRecord || v.lastRecord > n2) return {};
  return {db.observations.begin() + (v.firstRecord - 1), db.observations.begin() + v.lastRecord};
}

}  // namespace tav
