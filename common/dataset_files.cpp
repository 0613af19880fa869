#include "common/dataset_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "common/dataset_commit.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "common/values_file_writer.h"
#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/folder_write_hold.h"
#include "files/regular_file.h"
#include "num/core/block_pool.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/observation_label.h"
#include "text/core/text_lines.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderRecords = 3;
constexpr std::size_t kHeaderBytes = kHeaderRecords * kValueRecordBytes;
constexpr std::size_t kCommentBytes = kHeaderRecords * kNameRecordBytes;
constexpr int kMaxCount = 32767;  // n and k are 16-bit

// The matrix is filled straight from the file's variable-by-variable runs.
static_assert(!Eigen::MatrixXd::IsRowMajor);

// --- Record fields, little-endian whatever the machine ---------------------

int16_t LoadInt16(const char* p) {
  const auto lo = static_cast<unsigned char>(p[0]);
  const auto hi = static_cast<unsigned char>(p[1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

double LoadDouble(const char* p) {
  uint64_t bits = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&bits, p, sizeof bits);
  } else {
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(p[i]);
  }
  return std::bit_cast<double>(bits);
}

void StoreRecord(char* p, int16_t a, int16_t b, double x) {
  const auto ua = static_cast<uint16_t>(a);
  const auto ub = static_cast<uint16_t>(b);
  p[0] = static_cast<char>(ua & 0xFF);
  p[1] = static_cast<char>(ua >> 8);
  p[2] = static_cast<char>(ub & 0xFF);
  p[3] = static_cast<char>(ub >> 8);
  const auto bits = std::bit_cast<uint64_t>(x);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p + 4, &bits, sizeof bits);
  } else {
    for (int i = 0; i < 8; ++i) p[4 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
}

DataSetHeader ParseHeader(const char* p) {
  DataSetHeader h;
  h.dataType = LoadInt16(p);
  h.firstYear = LoadInt16(p + 2);
  h.missingCode = LoadDouble(p + 4);
  h.periodsPerYear = LoadInt16(p + 12);
  h.firstPeriod = LoadInt16(p + 14);
  h.n = LoadInt16(p + 24);
  h.k = LoadInt16(p + 26);
  return h;
}

// --- Bulk reading ----------------------------------------------------------

constexpr const char* kTooShort = "the file is too short";

// Opens for reading only: a missing file stays missing. Only a regular file
// is read, and one whose length is not a whole number of its records is
// damaged. A journal that could not be completed sends the reader to the
// new file it names (common/dataset_commit.h), so that the two files read
// always belong to one data set.
//
// A path-based network mount (a FUSE file system) looks a name up and opens
// it in two calls, and a commit's rename in between leaves the name missing
// for that moment: a file missing while another program commits in its
// folder is opened again once the commit has ended, and one found missing
// as no commit ends is missing.
class InputFile {
 public:
  InputFile(const fs::path& path, std::size_t recordBytes) {
    for (int tries = 1;; ++tries) {
      const fs::path read = DataSetFileToRead(path);
      file_.emplace(read);
      if (file_->ok() || file_->openError() != ENOENT || tries == 4) break;
      std::error_code ec;
      if (!AwaitCommitOfOthers(read.parent_path()) && !fs::exists(DataSetFileToRead(path), ec)) break;
    }
    if (!file_->ok()) {
      Fail(file_->cause());
    } else if (file_->size() % recordBytes != 0) {
      Fail("the file's length is not a whole number of records");
    }
  }

  bool ok() const { return cause_.empty(); }
  const std::string& cause() const { return cause_; }
  // Records why the read failed (the first reason counts); returns false.
  bool Fail(const std::string& why) {
    if (cause_.empty()) cause_ = why.empty() ? std::string("the file cannot be read") : why;
    return false;
  }

  // Up to count bytes from offset into dst; the number of bytes read.
  std::size_t ReadUpTo(uint64_t offset, std::size_t count, char* dst) {
    if (!ok() || count == 0) return 0;
    const std::size_t got = file_->ReadAt(offset, count, dst);
    if (file_->readError() != 0) Fail(ErrorText(file_->readError()));
    return got;
  }

  // Whether the file holds count bytes from offset on; asked before a buffer
  // is made, so a damaged header cannot make a reader ask for gigabytes.
  bool Holds(uint64_t offset, std::size_t count) {
    if (!ok()) return false;
    return Size() >= offset + count || Fail(kTooShort);
  }

  uint64_t Size() const { return ok() ? file_->size() : 0; }

  bool Read(uint64_t offset, std::size_t count, char* dst) {
    return Holds(offset, count) && (ReadUpTo(offset, count, dst) == count || Fail(kTooShort));
  }

  bool ReadString(uint64_t offset, std::size_t count, std::string& out) {
    if (!Holds(offset, count)) return false;
    out.resize(count);
    return Read(offset, count, out.data());
  }

 private:
  std::optional<RegularFile> file_;
  std::string cause_;
};

InputFile ValuesInput(const fs::path& path) { return InputFile(path, kValueRecordBytes); }
InputFile NamesInput(const fs::path& path) { return InputFile(path, kNameRecordBytes); }

// A failed read, with its cause for the message.
ReadFailure Failed(const fs::path& path, const InputFile& file) { return ReadFailure::OfFile(path, file.cause()); }

// The header, checked against the file it came from.
bool ReadHeaderFrom(InputFile& file, DataSetHeader& header) {
  char bytes[kHeaderBytes];
  if (!file.Read(0, kHeaderBytes, bytes)) return false;
  const DataSetHeader read = ParseHeader(bytes);
  const std::string damage = ValuesFileDamage(read, file.Size());
  if (!damage.empty()) return file.Fail(damage);
  header = read;
  return true;
}

constexpr const char* kValueNotANumber = "a value is not a number";

bool ReadMatrixFrom(InputFile& file, Eigen::MatrixXd& x) {
  DataSetHeader header;
  if (!ReadHeaderFrom(file, header)) return false;
  const auto count = static_cast<std::size_t>(header.n) * static_cast<std::size_t>(header.k);
  const std::size_t bytes = count * kValueRecordBytes;
  if (!file.Holds(kHeaderBytes, bytes)) return false;
  // Read a block of records at a time into one buffer that stays in the
  // processor's cache: a buffer for the whole file would cost a fresh page
  // of memory for every few hundred values.
  constexpr std::size_t kBlockRecords = std::size_t{1} << 15;
  auto buffer = std::make_unique_for_overwrite<char[]>(std::min(count, kBlockRecords) * kValueRecordBytes);
  Eigen::MatrixXd values(header.n, header.k);
  double* dst = values.data();
  for (std::size_t first = 0; first < count; first += kBlockRecords) {
    const std::size_t records = std::min(kBlockRecords, count - first);
    if (!file.Read(kHeaderBytes + first * kValueRecordBytes, records * kValueRecordBytes, buffer.get())) return false;
    const char* rec = buffer.get() + 4;
    for (std::size_t i = first; i < first + records; ++i, rec += kValueRecordBytes) {
      dst[i] = LoadDouble(rec);
      if (!std::isfinite(dst[i])) {
        return file.Fail(kValueNotANumber);
      }
    }
  }
  x.swap(values);
  return true;
}

// --- Texts -----------------------------------------------------------------

// One name record: the text in Windows-1252, cut or blank-padded to 500 bytes.
void AppendNameRecord(std::string& out, std::string_view cp1252) {
  cp1252 = cp1252.substr(0, kNameRecordBytes);
  out.append(cp1252);
  out.append(kNameRecordBytes - cp1252.size(), ' ');
}

// A comment longer than its three records goes on in records after the
// names: the rest of its text, blank padded, then one closing record that
// starts with kCommentTail and gives the rest's bytes and records. Readers
// that know nothing of it read the names by the count of INPUT1.RAN and
// never reach these records; the file stays a whole number of records.
// The tail starts with a control character no name typed or imported holds.
constexpr std::string_view kCommentTail = "\x1FTAVOLIN COMMENT CONTINUED ";

std::string CommentTailRecords(std::string_view rest) {
  std::string out;
  const std::size_t records = (rest.size() + kNameRecordBytes - 1) / kNameRecordBytes;
  out.append(rest);
  out.append(records * kNameRecordBytes - rest.size(), ' ');
  AppendNameRecord(out, std::string(kCommentTail) + std::to_string(rest.size()) + " " + std::to_string(records));
  return out;
}

// The rest of a long comment from the records at the end of the file; empty
// when the file ends in no closing record or the record does not fit it.
std::string CommentContinuation(InputFile& file) {
  const uint64_t size = file.Size();
  if (size < kCommentBytes + kNameRecordBytes) return {};
  std::string tail;
  if (!file.ReadString(size - kNameRecordBytes, kNameRecordBytes, tail) || !tail.starts_with(kCommentTail)) return {};
  std::size_t bytes = 0, records = 0;
  std::istringstream in(tail.substr(kCommentTail.size()));
  if (!(in >> bytes >> records) || records == 0 || bytes > records * kNameRecordBytes ||
      bytes <= (records - 1) * kNameRecordBytes || size < kCommentBytes + (records + 1) * kNameRecordBytes)
    return {};
  std::string rest;
  if (!file.ReadString(size - (records + 1) * kNameRecordBytes, bytes, rest)) return {};
  return rest;
}

ReadResult<std::string> ReadCommentFrom(const fs::path& path) {
  InputFile file = NamesInput(path);
  std::string bytes;
  if (!file.ReadString(0, kCommentBytes, bytes)) return Failed(path, file);
  bytes += CommentContinuation(file);
  return Cp1252ToUtf8(TrimBlanks(bytes));
}

// A reader that threw (out of memory): no cause to name.
constexpr const char* kCannotBeRead = "the file cannot be read";

// --- Progress of the value writer --------------------------------------------

// count * 100 / total, halves to the even neighbour.
int RoundedPercent(uint64_t count, uint64_t total) {
  const uint64_t scaled = count * 100;
  uint64_t q = scaled / total;
  const uint64_t twiceRest = 2 * (scaled % total);
  if (twiceRest > total || (twiceRest == total && q % 2 == 1)) ++q;
  return static_cast<int>(q);
}

}  // namespace

namespace {
// The data folder and its files as spelled on the disk: a folder made as
// "tavolin.dat" is the data folder all the same.
fs::path CurrentDataFile(const char* name) {
  return ui::ResolveCase(ui::JoinPath(ui::ResolveCase(kDataFolderName), name));
}
}  // namespace

fs::path CurrentValuesFile() { return CurrentDataFile(kValuesFileName); }
fs::path CurrentNamesFile() { return CurrentDataFile(kNamesFileName); }
fs::path CurrentCsvFile() { return CurrentDataFile(kCsvFileName); }

std::string ValuesFileDamage(const DataSetHeader& h, uint64_t fileBytes) {
  if (fileBytes % kValueRecordBytes != 0) return "the file's length is not a whole number of records";
  if (fileBytes < kHeaderBytes) return kTooShort;
  if (h.dataType < 0 || h.dataType > 4) return "the data type " + std::to_string(h.dataType) + " is impossible";
  if (h.n < 0 || h.k < 0) return "a negative number of observations or variables";
  if (!std::isfinite(h.missingCode)) return "the missing-value code is not a number";
  // A dated series without periods per year is the broken header that the
  // observation labels report; a negative number or a first period outside
  // the year cannot be meant.
  if (h.dataType >= 2) {
    if (h.periodsPerYear < 0) return "a negative number of periods per year";
    if (h.periodsPerYear > 0 && (h.firstPeriod < 1 || h.firstPeriod > h.periodsPerYear))
      return "the first period " + std::to_string(h.firstPeriod) + " is impossible";
  }
  if (DatingBeyondLastYear(h))
    return "the last of the " + std::to_string(h.n) + " observations falls beyond the year 32767, the last year a " +
           "data set can hold";
  const uint64_t records = kHeaderRecords + static_cast<uint64_t>(h.n) * static_cast<uint64_t>(h.k);
  if (fileBytes < records * kValueRecordBytes) return "the file is shorter than its header says";
  return {};
}

bool DatingBeyondLastYear(const DataSetHeader& h) {
  if (h.dataType < 1 || h.dataType > 4 || h.n < 1) return false;
  const ObservationLabelResult last = Observation(h.n, h.dataType, h.firstYear, h.firstPeriod, h.periodsPerYear);
  // A broken dating (no periods per year) is reported as such, not as a year.
  return last.label.empty() && !last.brokenHeader;
}

// --- Reading the current data set --------------------------------------------

ReadResult<DataSetHeader> ReadDataSetHeader(const fs::path& path) {
  try {
    InputFile file = ValuesInput(path);
    DataSetHeader read;
    if (!ReadHeaderFrom(file, read)) return Failed(path, file);
    return read;
  } catch (const std::exception&) {
    return ReadFailure::OfFile(path, kCannotBeRead);
  }
}

ReadResult<Eigen::MatrixXd> ReadDataMatrix(const fs::path& path) {
  try {
    InputFile file = ValuesInput(path);
    Eigen::MatrixXd x;
    if (!ReadMatrixFrom(file, x)) return Failed(path, file);
    return x;
  } catch (const std::exception&) {
    return ReadFailure::OfFile(path, kCannotBeRead);
  }
}

ReadResult<std::vector<std::string>> ReadVariableNames(const fs::path& path, int k) {
  if (k < 0) return ReadFailure::OfFile(path, "a negative number of variables");
  try {
    InputFile file = NamesInput(path);
    std::string bytes;
    if (!file.ReadString(0, (kHeaderRecords + static_cast<std::size_t>(k)) * kNameRecordBytes, bytes)) {
      return Failed(path, file);
    }
    std::vector<std::string> read;
    read.reserve(static_cast<std::size_t>(k));
    const std::string_view all(bytes);
    for (int j = 1; j <= k; ++j) {
      const auto record = all.substr((kHeaderRecords + j - 1) * kNameRecordBytes, kNameRecordBytes);
      read.push_back(Cp1252ToUtf8(TrimBlanks(record)));
    }
    return read;
  } catch (const std::exception&) {
    return ReadFailure::OfFile(path, kCannotBeRead);
  }
}

ReadResult<std::vector<std::string>> ReadStoredVariableNames(const fs::path& path, int k) {
  if (k < 0) return ReadFailure::OfFile(path, "a negative number of variables");
  try {
    InputFile file = NamesInput(path);
    std::string bytes;
    if (!file.ReadString(kCommentBytes, static_cast<std::size_t>(k) * kNameRecordBytes, bytes))
      return Failed(path, file);
    std::vector<std::string> read;
    read.reserve(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
      std::string name = Cp1252ToUtf8(std::string_view(bytes).substr(j * kNameRecordBytes, kNameRecordBytes));
      name.erase(name.find_last_not_of(' ') + 1);
      read.push_back(std::move(name));
    }
    return read;
  } catch (const std::exception&) {
    return ReadFailure::OfFile(path, kCannotBeRead);
  }
}

ReadResult<std::string> ReadComment(const fs::path& path) {
  try {
    return ReadCommentFrom(path);
  } catch (const std::exception&) {
    return ReadFailure::OfFile(path, kCannotBeRead);
  }
}

bool EnsureMissingValueCode(const fs::path& path, double& code) {
  try {
    // The file read is the one rewritten: the new file of a commit that
    // could not be completed, when there is one.
    const fs::path file = DataSetFileToRead(path);
    InputFile in = ValuesInput(file);
    DataSetHeader header;
    std::string bytes;
    if (!ReadHeaderFrom(in, header) || !in.ReadString(0, static_cast<std::size_t>(in.Size()), bytes)) return false;
    if (header.missingCode != 0.0) {
      code = header.missingCode;
      return true;
    }
    StoreRecord(bytes.data(), LoadInt16(bytes.data()), LoadInt16(bytes.data() + 2), code);
    return ReplaceFileContents(file, bytes);
  } catch (const std::exception&) {
    return false;
  }
}

bool EnsureDataSetMissingCode(double& code) { return EnsureMissingValueCode(CurrentValuesFile(), code); }

// --- Writing and checking a data set ------------------------------------------

bool WriteDataMatrix(const fs::path& path, const DataSetHeader& header, const Eigen::Ref<const Eigen::MatrixXd>& values,
                     const ProgressCallback& progress, std::string* cause, WriteMode mode) {
  auto refuse = [cause](const std::string& why) {
    if (cause) *cause = why;
    return false;
  };
  if (header.n < 0 || header.k < 0 || values.rows() != header.n || values.cols() != header.k)
    return refuse("the values do not match the header");
  try {
    const auto n = static_cast<std::size_t>(header.n);
    const auto k = static_cast<std::size_t>(header.k);
    const std::size_t total = n * k;
    // What no reader would take back is not written.
    const std::string damage = ValuesFileDamage(header, (kHeaderRecords + total) * kValueRecordBytes);
    if (!damage.empty()) return refuse(damage);
    if (!values.allFinite()) return refuse(kValueNotANumber);
    // The file goes out in blocks of whole records: a large data set is
    // never held twice over.
    constexpr std::size_t kRecordsPerBlock = (std::size_t{1} << 20) / kValueRecordBytes;
    // Filled afresh for each block: made once, never cleared.
    const auto block = std::make_unique_for_overwrite<char[]>(kHeaderBytes + kRecordsPerBlock * kValueRecordBytes);
    bool headerMade = false;
    std::size_t i = 0, j = 0, made = 0;  // the next value record, and the values made so far
    auto nextBlock = [&]() -> std::string_view {
      char* rec = block.get();
      if (!headerMade) {
        headerMade = true;
        StoreRecord(rec, header.dataType, header.firstYear, header.missingCode);
        StoreRecord(rec + 12, header.periodsPerYear, header.firstPeriod, header.missingCode);
        StoreRecord(rec + 24, header.n, header.k, header.missingCode);
        rec += kHeaderBytes;
      }
      const std::size_t count = std::min(kRecordsPerBlock, total - made);
      for (std::size_t r = 0; r < count; ++r, rec += kValueRecordBytes) {
        StoreRecord(rec, static_cast<int16_t>(i + 1), static_cast<int16_t>(j + 1),
                    values(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)));
        if (++i == n) {
          i = 0;
          ++j;
        }
      }
      made += count;
      return std::string_view(block.get(), static_cast<std::size_t>(rec - block.get()));
    };
    int shown = 0;
    const auto onWritten = [&](std::size_t written) {
      if (!progress || total == 0) return;
      const std::size_t recordsWritten = written / kValueRecordBytes;
      const std::size_t count = recordsWritten > kHeaderRecords ? std::min(recordsWritten - kHeaderRecords, total) : 0;
      const int percent = RoundedPercent(count, total);
      if (percent > shown) {
        shown = percent;
        progress(percent);
      }
    };
    return mode == WriteMode::Scratch ? WriteScratchFile(path, NextBlock(nextBlock), onWritten, cause)
                                      : ReplaceFileContents(path, NextBlock(nextBlock), onWritten, cause);
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
}

bool WriteVariableNames(const fs::path& path, const std::vector<std::string>& names, const std::string& comment,
                        std::string* cause, WriteMode mode) {
  if (names.size() > static_cast<std::size_t>(kMaxCount)) {
    if (cause) *cause = "too many names";
    return false;
  }
  try {
    const std::string text = Utf8ToCp1252(TrimBlanks(comment));
    const std::string_view pieces(text);
    std::string bytes;
    bytes.reserve((kHeaderRecords + names.size()) * kNameRecordBytes);
    for (std::size_t piece = 0; piece < kHeaderRecords; ++piece) {
      const std::size_t from = std::min(piece * kNameRecordBytes, pieces.size());
      AppendNameRecord(bytes, pieces.substr(from, kNameRecordBytes));
    }
    for (const std::string& name : names) AppendNameRecord(bytes, Utf8ToCp1252(name));
    // Comments are kept whole: what the three records cannot hold follows the names.
    if (pieces.size() > kCommentBytes) bytes += CommentTailRecords(pieces.substr(kCommentBytes));
    if (mode == WriteMode::Scratch) {
      bool given = false;
      return WriteScratchFile(
          path,
          [&]() -> std::string_view {
            if (given) return {};
            given = true;
            return bytes;
          },
          {}, cause);
    }
    return ReplaceFileContents(path, bytes, {}, cause);
  } catch (const std::exception& e) {
    if (cause) *cause = e.what();
    return false;
  }
}

namespace {

// The names line of the CSV copy (UTF-8): each name stripped of its quotes
// and blanks and quoted again.
std::string CsvNamesLine(const std::vector<std::string>& names, char separator) {
  std::string line;
  for (std::size_t j = 0; j < names.size(); ++j) {
    if (j > 0) line += separator;
    std::string name = names[j];
    StripQuotes(name, 0);
    const std::string_view bare = TrimBlanks(name);
    if (!bare.empty()) {
      // A quote inside the name is written twice, as spreadsheets and the
      // CSV import read it.
      line += '"';
      for (const char c : bare) {
        line += c;
        if (c == '"') line += '"';
      }
      line += '"';
    }
  }
  line += kCrLf;
  return line;
}

// Room for one value of the CSV copy and its separator.
constexpr std::size_t kCsvValueRoom = kNumTextChars + 1;
// The texts most values have fit this many characters, copied as one move.
constexpr std::size_t kShortValueText = 32;
// A CSV copy of at least this many values is made by several workers, at
// most this many: beyond a few the writing of the file is what waits.
constexpr std::size_t kValuesForWorkers = std::size_t{1} << 15;
constexpr int kMostWorkers = 4;

// One observation of the CSV copy written at out (room for k values and the
// line end): k values stride apart, each as the text that reads back to
// the very same double. The end of what was written, or nullptr when a
// value is not a number.
char* WriteCsvRow(char* out, const double* x, std::size_t stride, std::size_t k, double missingCode, char separator,
                  char mark) {
  for (std::size_t j = 0; j < k; ++j) {
    if (j > 0) *out++ = separator;
    const double v = x[j * stride];
    if (missingCode != 0.0 && v == missingCode) continue;
    if (!std::isfinite(v)) return nullptr;
    // Trimmed of the blank before a value that is not negative, with the
    // system's decimal mark. The text is made aside and copied in one move
    // of a fixed size where it fits one (the row has room for it): a copy
    // of its own length, or a shift by one place, costs a call a value.
    char text[kNumTextChars];
    const char* const textEnd = NumToCharsExact(text, v);
    const char* const from = text[0] == ' ' ? text + 1 : text;
    const auto length = static_cast<std::size_t>(textEnd - from);
    if (length <= kShortValueText)
      std::memcpy(out, from, kShortValueText);
    else
      std::memcpy(out, from, length);
    char* const begin = out;
    out += length;
    if (mark != '.')
      for (char* c = begin; c != out; ++c)
        if (*c == '.') *c = mark;
  }
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

}  // namespace

std::optional<std::string> DataSetCsvText(const Eigen::MatrixXd& values, double missingCode,
                                          const std::vector<std::string>& names, bool decimalComma) {
  const char separator = decimalComma ? ';' : ',';
  std::string csv = CsvNamesLine(names, separator);
  const auto k = static_cast<std::size_t>(values.cols());
  std::string row(k * kCsvValueRoom + 2, '\0');
  for (Eigen::Index t = 0; t < values.rows(); ++t) {
    const char* end = WriteCsvRow(row.data(), values.data() + t, static_cast<std::size_t>(values.rows()), k,
                                  missingCode, separator, decimalComma ? ',' : '.');
    if (end == nullptr) return std::nullopt;
    csv.append(row.data(), static_cast<std::size_t>(end - row.data()));
  }
  return csv;
}

namespace {

// The CSV copy of the data set, its blocks handed to write, which says why
// it failed in cause; cause, when given, also says why the data set could
// not be read.
bool MakeCsvCopy(const fs::path& valuesPath, const fs::path& namesPath,
                 const std::function<bool(const NextBlock&)>& write, std::string* cause = nullptr) {
  const auto unread = [cause](const fs::path& path, const std::string& why) {
    if (cause) *cause = path.filename().string() + ": " + (why.empty() ? "cannot be read" : why);
    return false;
  };
  try {
    InputFile valuesFile = ValuesInput(valuesPath);
    DataSetHeader header;
    if (!ReadHeaderFrom(valuesFile, header)) return unread(valuesPath, valuesFile.cause());
    const auto n = static_cast<std::size_t>(header.n);
    const auto k = static_cast<std::size_t>(header.k);

    // The names as stored: the CSV trims them its own way.
    InputFile namesFile = NamesInput(namesPath);
    std::string bytes;
    if (!namesFile.ReadString(kCommentBytes, k * kNameRecordBytes, bytes)) return unread(namesPath, namesFile.cause());
    std::vector<std::string> names;
    names.reserve(k);
    for (std::size_t j = 0; j < k; ++j) {
      names.push_back(Cp1252ToUtf8(std::string_view(bytes).substr(j * kNameRecordBytes, kNameRecordBytes)));
    }

    const bool comma = DecimalCommaInUse() == 1;
    const char separator = comma ? ';' : ',';
    // A block of observations at a time, read from each variable's run of
    // records: the values are never all in memory, nor their text. Half a
    // megabyte of records a block, so that each read is long enough for
    // its system call not to count (the text's room is reserved for the
    // longest number texts, but only what is written takes memory). The
    // numbers are plain ASCII; only the names need the code page.
    const std::size_t rowsPerBlock = std::clamp<std::size_t>((std::size_t{512} << 10) / (kValueRecordBytes * (k + 1)),
                                                             16, std::max<std::size_t>(n, 16));
    std::vector<double> x(rowsPerBlock * k);
    auto records = std::make_unique_for_overwrite<char[]>(rowsPerBlock * kValueRecordBytes);
    const std::size_t rowRoom = k * kCsvValueRoom + 2;
    auto text = std::make_unique_for_overwrite<char[]>(rowsPerBlock * rowRoom);
    // The numbers of a large data set are made into text by several
    // workers where processors are free (formatting is most of the work).
    BlockPool pool(n * k >= kValuesForWorkers ? BlockPool::DefaultWorkers(kMostWorkers) : 1);
    const int parts = pool.Workers();
    std::vector<char*> partEnds(static_cast<std::size_t>(parts));
    const std::string namesLine = Utf8ToCp1252(CsvNamesLine(names, separator));
    std::size_t t0 = 0;
    bool namesGiven = false, valuesShown = true;
    auto nextBlock = [&]() -> std::string_view {
      if (!namesGiven) {
        namesGiven = true;
        return namesLine;
      }
      if (t0 >= n) return {};
      const std::size_t rows = std::min(rowsPerBlock, n - t0);
      for (std::size_t j = 0; j < k; ++j) {
        const uint64_t at = kHeaderBytes + (j * n + t0) * kValueRecordBytes;
        if (!valuesFile.Read(at, rows * kValueRecordBytes, records.get())) throw std::runtime_error("short file");
        for (std::size_t i = 0; i < rows; ++i) {
          const double v = LoadDouble(records.get() + i * kValueRecordBytes + 4);
          if (!std::isfinite(v)) {
            valuesFile.Fail(kValueNotANumber);
            throw std::runtime_error(kValueNotANumber);
          }
          x[j * rows + i] = v;
        }
      }
      // Each worker writes the rows of its part into the room reserved for
      // them; the parts are then closed up in row order, so that the text
      // is the same on any number of workers.
      const std::size_t perPart = (rows + static_cast<std::size_t>(parts) - 1) / static_cast<std::size_t>(parts);
      std::atomic<bool> beyond{false};
      pool.Run(parts, [&](int part, int) {
        const std::size_t first = std::min(rows, static_cast<std::size_t>(part) * perPart);
        const std::size_t last = std::min(rows, first + perPart);
        char* out = text.get() + first * rowRoom;
        for (std::size_t i = first; i < last && out != nullptr; ++i)
          out = WriteCsvRow(out, x.data() + i, rows, k, header.missingCode, separator, comma ? ',' : '.');
        if (out == nullptr) beyond = true;
        partEnds[static_cast<std::size_t>(part)] = out;
      });
      if (beyond) {
        valuesShown = false;
        throw std::runtime_error(kValueNotANumber);
      }
      char* out = text.get();
      for (int part = 0; part < parts; ++part) {
        const char* const from = text.get() + std::min(rows, static_cast<std::size_t>(part) * perPart) * rowRoom;
        const auto length = static_cast<std::size_t>(partEnds[static_cast<std::size_t>(part)] - from);
        std::memmove(out, from, length);
        out += length;
      }
      t0 += rows;
      return std::string_view(text.get(), static_cast<std::size_t>(out - text.get()));
    };
    const bool written = write(NextBlock(nextBlock));
    return written && valuesShown;
  } catch (const std::exception& e) {
    if (cause) *cause = e.what();
    return false;
  }
}

}  // namespace

bool ExportCSV(const fs::path& csvPath, const fs::path& valuesPath, const fs::path& namesPath, WriteMode mode,
               std::string* cause) {
  return MakeCsvCopy(
      valuesPath, namesPath,
      [&](const NextBlock& nextBlock) {
        return mode == WriteMode::Scratch ? WriteScratchFile(csvPath, nextBlock, {}, cause)
                                          : ReplaceFileContents(csvPath, nextBlock, {}, cause);
      },
      cause);
}

bool ExportCSV(int csvFile, const fs::path& valuesPath, const fs::path& namesPath) {
  return MakeCsvCopy(valuesPath, namesPath,
                     [&](const NextBlock& nextBlock) { return WriteScratchFile(csvFile, nextBlock); });
}

ReadResult<double> GetDataMatrixEntry(const fs::path& InputFile1, int16_t& obsnr, int16_t& varnr) {
  std::string cause;
  try {
    InputFile file = ValuesInput(InputFile1);
    DataSetHeader header;
    char bytes[kValueRecordBytes];
    if (ReadHeaderFrom(file, header)) {
      const int64_t record = 3 + int64_t{header.n} * (varnr - 1) + obsnr;
      if (record >= 1 && file.Read(static_cast<uint64_t>(record - 1) * kValueRecordBytes, kValueRecordBytes, bytes)) {
        const double value = LoadDouble(bytes + 4);
        if (std::isfinite(value)) {
          obsnr = LoadInt16(bytes);
          varnr = LoadInt16(bytes + 2);
          return value;
        }
        file.Fail(kValueNotANumber);
      }
    }
    cause = file.cause();
  } catch (const std::exception&) {}
  ReadFailure failure;
  failure.kind = ReadFailure::Kind::DataMatrixEntry;
  failure.path = InputFile1;
  failure.obsnr = obsnr;
  failure.varnr = varnr;
  failure.cause = std::move(cause);
  return failure;
}

ReadResult<std::string> GetVariableNameEntry(const fs::path& InputFile2, int16_t varnr) {
  std::string cause;
  try {
    InputFile file = NamesInput(InputFile2);
    std::string bytes;
    const int64_t record = 3 + static_cast<int64_t>(varnr);
    if (record >= 1 && file.ReadString(static_cast<uint64_t>(record - 1) * kNameRecordBytes, kNameRecordBytes, bytes)) {
      return Cp1252ToUtf8(TrimBlanks(bytes));
    }
    cause = file.cause();
  } catch (const std::exception&) {}
  ReadFailure failure;
  failure.kind = ReadFailure::Kind::VariableNameEntry;
  failure.path = InputFile2;
  failure.varnr = varnr;
  failure.cause = std::move(cause);
  return failure;
}

ReadResult<std::string> ReadCommentRecords(const fs::path& path) {
  ReadResult<std::string> comment = ReadComment(path);
  if (comment) return comment;
  ReadFailure failure = comment.failure();
  failure.kind = ReadFailure::Kind::Comment;
  return failure;
}

VariableRanges ScanVariableRanges(const fs::path& path, int16_t k, int16_t n, double missingCode) {
  VariableRanges result;
  const std::size_t variables = k > 0 ? static_cast<std::size_t>(k) : 0;
  result.firstValid.assign(variables, 0);
  result.lastValid.assign(variables, 0);
  result.missingCount.assign(variables, 0);
  try {
    // Records of any length are taken here, so that a file that ends inside
    // a record is scanned as far as it goes; its damage is reported after.
    InputFile file(path, 1);
    char header[kHeaderBytes];
    if (!file.Read(0, kHeaderBytes, header)) {
      result.failure = ReadFailure::OfFile(path, file.cause());
      return result;
    }
    const std::string damage = ValuesFileDamage(ParseHeader(header), file.Size());
    // A short file is read as far as it goes; the scan stops where it ends.
    const std::size_t observations = n > 0 ? static_cast<std::size_t>(n) : 0;
    const uint64_t stored = file.Size() > kHeaderBytes ? file.Size() - kHeaderBytes : 0;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<uint64_t>(variables * observations * kValueRecordBytes, stored));
    auto buffer = std::make_unique_for_overwrite<char[]>(wanted);
    const std::size_t available = file.ReadUpTo(kHeaderBytes, wanted, buffer.get()) / kValueRecordBytes;

    const char* rec = buffer.get();
    std::size_t index = 0;
    for (int j = 1; j <= k; ++j) {
      int16_t& first = result.firstValid[j - 1];
      int16_t& last = result.lastValid[j - 1];
      int16_t& missing = result.missingCount[j - 1];
      for (int t = 1; t <= n; ++t, ++index, rec += kValueRecordBytes) {
        if (index >= available || LoadInt16(rec) != t || LoadInt16(rec + 2) != j) {
          result.failure = ReadFailure::OfFile(path, damage.empty() ? "a record is not where it belongs" : damage);
          return result;
        }
        const double x = LoadDouble(rec + 4);
        if (!std::isfinite(x)) {
          result.failure = ReadFailure::OfFile(path, kValueNotANumber);
          return result;
        }
        if (missingCode == 0.0) continue;
        if (x == missingCode) {
          ++missing;
        } else {
          if (first == 0) first = static_cast<int16_t>(t);
          last = static_cast<int16_t>(t);
        }
      }
      if (missingCode == 0.0) {
        first = 1;
        last = n;
        missing = 0;
      }
    }
    if (!damage.empty()) {
      result.failure = ReadFailure::OfFile(path, damage);
    }
  } catch (const std::exception&) {
    result.failure = ReadFailure::OfFile(path, kCannotBeRead);
  }
  return result;
}

void KeepAsSessionHeader(const DataSetHeader& h) {
  Session& s = S();
  s.DataType = BivariateAtThisLevel() ? int16_t{0} : h.dataType;
  s.FirstYear = h.firstYear;
  s.FirstPeriod = h.firstPeriod;
  s.PeriodsPerYear = h.periodsPerYear;
  s.ObservationCount = h.n;
  s.MissingValueCode = h.missingCode;
}

// --- A values file written while its values are read ---------------------

ValuesFileWriter::ValuesFileWriter(const fs::path& path, Eigen::Index maxRows)
    : path_(path), maxRows_(std::max<Eigen::Index>(maxRows, 0)) {
  // A fresh file, never the old one truncated: that may be the very file
  // a pair commit took over under another name.
  ::unlink(path_.c_str());
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = ErrorText(errno);
}

ValuesFileWriter::~ValuesFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool ValuesFileWriter::Write(const char* bytes, std::size_t size, uint64_t at) {
  while (error_.empty() && size > 0) {
    const ssize_t put = ::pwrite(fd_, bytes, size, static_cast<off_t>(at));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error_ = ErrorText(put < 0 ? errno : EIO);
      break;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
    at += static_cast<uint64_t>(put);
  }
  return error_.empty();
}

void ValuesFileWriter::Rows(Eigen::Index first, const Eigen::Ref<const Eigen::MatrixXd>& block) {
  const Eigen::Index rows = block.rows();
  if (!error_.empty() || rows == 0 || first < 0 || first + rows > maxRows_) {
    if (error_.empty() && rows > 0) error_ = "the observations do not fit the file";
    return;
  }
  buffer_.resize(static_cast<std::size_t>(rows) * kValueRecordBytes);
  for (Eigen::Index j = 0; j < block.cols(); ++j) {
    if (static_cast<std::size_t>(j) >= firstRow_.size()) firstRow_.push_back(first);
    char* rec = buffer_.data();
    for (Eigen::Index i = 0; i < rows; ++i, rec += kValueRecordBytes) {
      const double v = block(i, j);
      finite_ = finite_ && std::isfinite(v);
      StoreRecord(rec, static_cast<int16_t>(first + i + 1), static_cast<int16_t>(j + 1), v);
    }
    if (!Write(buffer_.data(), buffer_.size(),
               kHeaderBytes + static_cast<uint64_t>(j * maxRows_ + first) * kValueRecordBytes))
      return;
  }
  // The pair commit flushes the file to the disk: the disk begins while the
  // rest is still being read, so that the flush does not wait for all of it.
  unflushed_ += static_cast<uint64_t>(rows) * static_cast<uint64_t>(block.cols()) * kValueRecordBytes;
  if (unflushed_ >= kBytesBeforeWriteBack) {
    unflushed_ = 0;
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
}

// Observations from .. to - 1 of a variable, all with one value.
bool ValuesFileWriter::Fill(Eigen::Index column, Eigen::Index from, Eigen::Index to, double value) {
  constexpr Eigen::Index kRecordsAtOnce = 4096;
  for (Eigen::Index at = from; at < to; at += kRecordsAtOnce) {
    const Eigen::Index count = std::min(kRecordsAtOnce, to - at);
    buffer_.resize(static_cast<std::size_t>(count) * kValueRecordBytes);
    for (Eigen::Index i = 0; i < count; ++i)
      StoreRecord(buffer_.data() + i * kValueRecordBytes, static_cast<int16_t>(at + i + 1),
                  static_cast<int16_t>(column + 1), value);
    if (!Write(buffer_.data(), buffer_.size(),
               kHeaderBytes + static_cast<uint64_t>(column * maxRows_ + at) * kValueRecordBytes))
      return false;
  }
  return true;
}

bool ValuesFileWriter::Finish(const DataSetHeader& header, std::string* cause) {
  const Eigen::Index n = header.n, k = header.k;
  const uint64_t bytes = kHeaderBytes + static_cast<uint64_t>(std::max<Eigen::Index>(n, 0)) *
                                            static_cast<uint64_t>(std::max<Eigen::Index>(k, 0)) * kValueRecordBytes;
  std::string why = ValuesFileDamage(header, bytes);
  if (why.empty() && (n > maxRows_ || (n > 0 && static_cast<Eigen::Index>(firstRow_.size()) < k)))
    why = "the values do not match the header";
  if (why.empty() && !finite_) why = kValueNotANumber;
  if (why.empty()) {
    // Variables that came late are missing before they came.
    for (Eigen::Index j = 0; j < k && error_.empty(); ++j)
      if (n > 0) Fill(j, 0, std::min(firstRow_[static_cast<std::size_t>(j)], n), header.missingCode);
    // The runs moved together: each one lands at or before where it was,
    // so that moving them in order, front to back, overwrites nothing
    // still to be moved.
    if (n < maxRows_) {
      constexpr Eigen::Index kRecordsAtOnce = 4096;
      for (Eigen::Index j = 1; j < k && error_.empty(); ++j) {
        for (Eigen::Index at = 0; at < n && error_.empty(); at += kRecordsAtOnce) {
          const Eigen::Index count = std::min(kRecordsAtOnce, n - at);
          buffer_.resize(static_cast<std::size_t>(count) * kValueRecordBytes);
          const uint64_t from = kHeaderBytes + static_cast<uint64_t>(j * maxRows_ + at) * kValueRecordBytes;
          const ssize_t got = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(from));
          if (got != static_cast<ssize_t>(buffer_.size())) {
            error_ = got < 0 ? ErrorText(errno) : "the file is shorter than written";
            break;
          }
          Write(buffer_.data(), buffer_.size(), kHeaderBytes + static_cast<uint64_t>(j * n + at) * kValueRecordBytes);
        }
      }
    }
    char head[kHeaderBytes];
    StoreRecord(head, header.dataType, header.firstYear, header.missingCode);
    StoreRecord(head + 12, header.periodsPerYear, header.firstPeriod, header.missingCode);
    StoreRecord(head + 24, header.n, header.k, header.missingCode);
    if (Write(head, sizeof head, 0) && ::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) error_ = ErrorText(errno);
    why = error_;
  }
  if (fd_ >= 0 && ::close(fd_) != 0 && why.empty()) why = ErrorText(errno);
  fd_ = -1;
  std::vector<char>().swap(buffer_);
  if (why.empty()) return true;
  std::error_code ec;
  fs::remove(path_, ec);
  if (cause) *cause = why;
  return false;
}

}  // namespace tav
