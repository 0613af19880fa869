#include "data/csv_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <system_error>

#include "common/system_decimal_mark.h"
#include "data/csv_advice.h"
#include "files/codepage.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

// The progress callback hears from the reader after this many fields (an
// empty record counts as one): often enough for a responsive window, seldom
// enough to cost nothing.
constexpr int64_t kFieldsBetweenProgress = 1 << 16;
constexpr size_t kBytesBetweenProgress = size_t{4} << 20;
constexpr size_t kBlockBytes = size_t{256} << 10;

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

std::string Num(long long v) { return std::string(TrimBlanks(NumToText(static_cast<double>(v)))); }

std::string ToUtf8(std::string_view s) { return TextFileToUtf8(s); }

// At most 40 bytes of a text for a message.
std::string Shown(std::string s) {
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return s;
}
std::string ShownField(std::string_view field) { return Shown(ToUtf8(field)); }

// The records of a file, read in blocks. A line end is CR LF, CR or LF, and
// a last line without one is a record too; a UTF-8 byte-order mark at the
// start is no part of record 1. A record stays valid until the next call.
class RecordReader {
 public:
  // Only a regular file is read: a FIFO of the name is refused at once
  // instead of waiting for a writer, a device instead of never ending.
  explicit RecordReader(const std::string& path) : file_(path) {
    failed_ = !file_.ok();
    // A small file gets a buffer of its size: the checks read a file several
    // times, and a block made ready (and cleared) for each read would cost
    // more than the reading of the file itself.
    if (!failed_) block_ = std::clamp<size_t>(static_cast<size_t>(file_.size()) + 1, 4096, kBlockBytes);
  }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // False at the end of the file and when it cannot be read (failed()).
  bool next(std::string_view& record) {
    if (failed_) return false;
    for (;;) {
      const size_t lf = Find('\n', lf_), cr = Find('\r', cr_);
      const size_t eol = std::min(lf, cr);
      if (eol < end_) {
        // A CR at the end of the block may be the first half of a CR LF.
        if (eol == cr && eol + 1 == end_ && !eof_) {
          if (!Refill()) return false;
          continue;
        }
        record = std::string_view(buf_.data() + pos_, eol - pos_);
        pos_ = eol + 1;
        if (eol == cr && pos_ < end_ && buf_[pos_] == '\n') ++pos_;
        return true;
      }
      if (eof_) {
        if (pos_ == end_) return false;
        record = std::string_view(buf_.data() + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
      if (!Refill()) return false;
    }
  }

  bool failed() const { return failed_; }
  // The file's first bytes (as many as its encoding is judged by), once a
  // record has been read.
  std::string_view start() const { return start_; }

 private:
  // Where a line-end character was last looked for: found at `at` (when at
  // least pos_), or not up to `searched`. Each byte is looked at once per
  // character, whatever the mix of line ends.
  struct Search {
    size_t at = 0;
    size_t searched = 0;
    bool found = false;
  };

  size_t Find(char c, Search& s) {
    if (s.found && s.at >= pos_) return s.at;
    const size_t from = std::max(pos_, s.searched);
    const void* hit = from < end_ ? std::memchr(buf_.data() + from, c, end_ - from) : nullptr;
    s.found = hit != nullptr;
    s.at = s.found ? static_cast<size_t>(static_cast<const char*>(hit) - buf_.data()) : end_;
    s.searched = s.found ? s.at : end_;
    return s.found ? s.at : end_;
  }

  // Moves what is left to the front, grows the buffer when a record fills
  // it, and reads on.
  bool Refill() {
    if (pos_ > 0) {
      std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
      for (Search* s : {&lf_, &cr_}) {
        if (s->found && s->at < pos_) s->found = false;
        s->at = s->found ? s->at - pos_ : 0;
        s->searched = s->searched > pos_ ? s->searched - pos_ : 0;
      }
      end_ -= pos_;
      pos_ = 0;
    }
    if (buf_.size() - end_ < block_ / 2) buf_.resize(std::max(block_, buf_.size() * 2));
    const size_t got = file_.ReadAt(offset_, buf_.size() - end_, buf_.data() + end_);
    if (got == 0 && file_.readError() != 0) {
      failed_ = true;
      return false;
    }
    offset_ += got;
    if (got == 0) eof_ = true;
    const bool first = !started_;
    started_ = true;
    end_ += got;
    if (first) start_.assign(buf_.data(), std::min(end_, kTextStartBytes));
    if (first && end_ >= 3 && std::memcmp(buf_.data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
    return true;
  }

  RegularFile file_;
  uint64_t offset_ = 0;
  size_t block_ = kBlockBytes;
  bool failed_ = false, eof_ = false, started_ = false;
  std::string buf_, start_;
  size_t pos_ = 0, end_ = 0;
  Search lf_, cr_;
};

}  // namespace

// Outside the file's unnamed namespace: CsvPass, a friend of the reader
// and so in tav itself, keeps the fields of its record.
struct CsvField {
  std::string_view text;  // as in the record: a doubled quote inside quotes stays two
  bool quoted = false;
  bool doubledQuotes = false;  // the quoted text holds "" for each quote
  bool escapedQuotes = false;  // the quoted text holds \" for each quote
};

namespace {

// How a record breaks the quoting rules.
enum class QuoteFault { None, LeftOpen, InsideField, AfterClosingQuote };

// Fields of one record as views into it. False when the record breaks the
// quoting rules (how, in *fault); trailing empty fields are dropped unless
// keepEmptyEnd asks for every field the record holds. One
// pass over the record's characters: it runs for every record of the file.
// Inside quotes a doubled quote is one quote of the text, as spreadsheets
// write it; the field keeps the two, and FieldText makes them one. With
// backslash, a quote after a backslash is one too, as statistics programs
// write it by default ("Size \"big\"").
bool SplitFields(std::string_view record, char s, std::vector<CsvField>& fields, QuoteFault* fault = nullptr,
                 bool backslash = false, bool keepEmptyEnd = false) {
  fields.clear();
  const std::string_view whole = Trim(record);
  const char* p = whole.data();
  const char* const end = p + whole.size();
  auto skipBlanks = [&p, end] {
    while (p < end && *p == ' ') ++p;
  };
  auto trimmed = [](const char* from, const char* to) {
    while (from < to && *from == ' ') ++from;
    while (to > from && to[-1] == ' ') --to;
    return std::string_view(from, static_cast<size_t>(to - from));
  };
  auto broken = [fault](QuoteFault how) {
    if (fault) *fault = how;
    return false;
  };
  while (p < end) {
    if (*p == s) {
      fields.push_back({});
      ++p;
      skipBlanks();
      if (p == end) fields.push_back({});
      continue;
    }
    if (*p == '"') {
      bool doubled = false, escaped = false;
      const char* close = p + 1;
      for (;;) {
        close = static_cast<const char*>(std::memchr(close, '"', static_cast<size_t>(end - close)));
        if (close == nullptr) return broken(QuoteFault::LeftOpen);
        if (backslash && close[-1] == '\\' && close - 1 > p) {
          escaped = true;
          ++close;
          continue;
        }
        if (close + 1 == end || close[1] != '"') break;
        doubled = true;
        close += 2;
      }
      fields.push_back({trimmed(p + 1, close), true, doubled, escaped});
      p = close + 1;
      skipBlanks();
      // Text right after a closing quote begins the next field, unless it
      // begins with the other separator: the record's fields are then
      // separated by that one, and a field made of what follows would read
      // as a number the file does not hold ("1,5",2 cut at ";" gives ",2").
      if (p < end && *p == (s == ';' ? ',' : ';')) return broken(QuoteFault::AfterClosingQuote);
      if (p < end && *p == s) {
        ++p;
        skipBlanks();
        if (p == end) fields.push_back({});
      }
      continue;
    }
    const char* const from = p;
    bool quote = false;
    for (; p < end && *p != s; ++p) quote |= *p == '"';
    if (quote) return broken(QuoteFault::InsideField);
    fields.push_back({trimmed(from, p), false});
    if (p < end) {
      ++p;
      skipBlanks();
      if (p == end) fields.push_back({});
    }
  }
  if (!keepEmptyEnd)
    while (!fields.empty() && fields.back().text.empty()) fields.pop_back();
  return true;
}

// The field's text, a doubled or escaped quote made one, in UTF-8.
std::string FieldText(const CsvField& f) {
  if (!f.doubledQuotes && !f.escapedQuotes) return ToUtf8(f.text);
  std::string text;
  text.reserve(f.text.size());
  for (size_t i = 0; i < f.text.size(); ++i) {
    const bool quoteNext = i + 1 < f.text.size() && f.text[i + 1] == '"';
    if (f.escapedQuotes && f.text[i] == '\\' && quoteNext) continue;
    text += f.text[i];
    if (f.doubledQuotes && f.text[i] == '"' && quoteNext) ++i;
  }
  return ToUtf8(text);
}

// Whether a record holds no field: blanks and separators only (quoted empty
// fields need the whole split).
bool RecordIsEmpty(std::string_view record, char s, std::vector<CsvField>& scratch) {
  for (char c : record) {
    if (c == ' ' || c == s) continue;
    if (c != '"') return false;
    return SplitFields(record, s, scratch) && scratch.empty();
  }
  return true;
}

// What a number looked like, beside its value.
struct NumberShape {
  int integerDigits = 0;
  int fractionDigits = 0;
  char mark = 0;  // "." or ",", 0 when none
  bool exponent = false;
  bool leadingZero = false;  // the first integer digit is 0
};

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a number the grammar has accepted, by the library's
// correctly rounded conversion.
bool LibraryValue(std::string_view t, bool negativeExponent, double& value) {
  char local[64];
  std::string heap;
  char* s = local;
  if (t.front() == '+') t.remove_prefix(1);
  if (t.size() > sizeof local) {
    heap.resize(t.size());
    s = heap.data();
  }
  for (size_t i = 0; i < t.size(); ++i) s[i] = t[i] == ',' ? '.' : t[i];
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s, s + t.size(), v);
  if (ptr != s + t.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is no number.
    if (!negativeExponent) return false;
    v = s[0] == '-' ? -0.0 : 0.0;
  } else if (ec != std::errc() || !std::isfinite(v)) {
    return false;
  }
  value = v;
  return true;
}

bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }

// Reads a number from p on, as far as its grammar goes, and gives its
// value; the end of the number, or nullptr when no number begins at p or
// its value is no double. Each character is looked at once or twice: this
// runs for every field of the file. Up to 19 significant digits and a power
// of ten that a double holds exactly make the value one correctly rounded
// operation; anything else goes to the library.
// A decimal mark is "." or ",", but never the separator: in a record not
// yet split, "1,5" under "," is two numbers (a field once split passes 0).
const char* ScanNumber(const char* const begin, const char* const end, char separator, double& value,
                       NumberShape& shape) {
  shape = {};
  const char* p = begin;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // The digits go into m as they are passed; `taken` counts them from the
  // first that is not zero, so that more than m can hold is seen.
  uint64_t m = 0;
  int taken = 0;
  const char* const integerBegin = p;
  for (; p < end && IsDigit(*p); ++p) {
    m = m * 10 + static_cast<unsigned>(*p - '0');
    taken += m != 0;
  }
  shape.integerDigits = static_cast<int>(p - integerBegin);
  shape.leadingZero = shape.integerDigits > 0 && *integerBegin == '0';
  if (p < end && (*p == '.' || *p == ',') && *p != separator) {
    shape.mark = *p++;
    const char* const fractionBegin = p;
    for (; p < end && IsDigit(*p); ++p) {
      m = m * 10 + static_cast<unsigned>(*p - '0');
      taken += m != 0;
    }
    shape.fractionDigits = static_cast<int>(p - fractionBegin);
  }
  // "5." is a number as spreadsheets may write it; a mark alone is not.
  if (shape.integerDigits + shape.fractionDigits == 0) return nullptr;
  bool negativeExponent = false;
  int exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    shape.exponent = true;
    ++p;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    const char* const digits = p;
    for (; p < end && IsDigit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    if (p == digits) return nullptr;
    if (negativeExponent) exponent = -exponent;
  }

  if (taken == 0) {
    value = negative ? -0.0 : 0.0;
    return p;
  }
  const int scale = exponent - shape.fractionDigits;
  if (taken <= 19 && m <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    const double v = scale >= 0 ? static_cast<double>(m) * kExactPowersOfTen[scale]
                                : static_cast<double>(m) / kExactPowersOfTen[-scale];
    value = negative ? -v : v;
    return p;
  }
  return LibraryValue(std::string_view(begin, static_cast<size_t>(p - begin)), negativeExponent, value) ? p : nullptr;
}

// Checks the grammar of a trimmed field and gives its value.
bool NumberValue(std::string_view t, double& value, NumberShape& shape) {
  const char* const end = t.data() + t.size();
  const char* const after = ScanNumber(t.data(), end, 0, value, shape);
  return after != nullptr && after == end;
}

// One to three digits, the mark and exactly three digits: the mark may as
// well group thousands.
bool AmbiguousMark(const NumberShape& s, char mark) {
  return s.mark == mark && s.fractionDigits == 3 && s.integerDigits >= 1 && s.integerDigits <= 3 && !s.leadingZero &&
         !s.exponent;
}

// Field number (from 1) of the first non-empty field that is no number, 0 when none.
int FirstTextField(const std::vector<CsvField>& fields) {
  double v;
  NumberShape shape;
  for (size_t j = 0; j < fields.size(); ++j)
    if (!fields[j].text.empty() && !NumberValue(fields[j].text, v, shape)) return static_cast<int>(j) + 1;
  return 0;
}

bool HasUnquoted(const std::vector<CsvField>& fields, char c) {
  return fields.size() == 1 && !fields[0].quoted && fields[0].text.find(c) != std::string_view::npos;
}

const char* SeparatorWords(char separator) { return separator == ',' ? "a comma (,)" : "a semi-colon (;)"; }

constexpr const char* kTabAdvice =
    "The text import (File -> Get data -> Choose a Tavolin data file in space delimited text format) reads data "
    "separated by tabs, in its own layout: the number of variables and the missing value code on the first line, "
    "one variable name a line, then the data. Or open the file in the spreadsheet program and save it as CSV.";
constexpr const char* kBlankAdvice =
    "The text import (File -> Get data -> Choose a Tavolin data file in space delimited text format) reads data "
    "separated by blanks, in its own layout: the number of variables and the missing value code on the first line, "
    "one variable name a line, then the data. Or write the file again with commas (or semi-colons) between the "
    "fields.";

// A field cut at blanks into two or more pieces, each a number or a mark
// of a missing value ("NA"), one of them at least a number: the file's
// fields are separated by blanks.
bool BlankSeparatedNumbers(std::string_view field) {
  int pieces = 0, numbers = 0;
  double v;
  NumberShape shape;
  for (size_t at = 0; at < field.size();) {
    const size_t blank = std::min(field.find(' ', at), field.size());
    if (blank > at) {
      const std::string_view piece = field.substr(at, blank - at);
      const bool number = NumberValue(piece, v, shape);
      if (!number && !MarksMissingValue(piece)) return false;
      ++pieces;
      numbers += number;
    }
    at = blank + 1;
  }
  return pieces >= 2 && numbers >= 1;
}

// The text before a zero byte, for a message that cannot show the byte.
std::string BeforeZeroByte(std::string_view text) { return ShownField(text.substr(0, text.find('\0'))); }

}  // namespace

// Whether row names number the records: 1, 2, 3, ... as statistics
// programs number a table's rows, or 0, 1, 2, ... as data frames number
// them, judged by the first. Told the row name of each data record n that
// is not empty: an empty record has none, and empty ones at the end of a
// file (as editors leave them) are no observations.
// Outside the unnamed namespace: CsvPass, a friend of the reader's data
// and so of the tav namespace itself, holds one.
struct RowNumbering {
  bool numbered = true;
  bool any = false;
  int from = 1;
  void Add(std::string_view name, int32_t n) {
    name = Trim(name);
    if (!any) from = name == "0" && n == 1 ? 0 : 1;
    any = true;
    if (numbered && name != std::to_string(n - 1 + from)) numbered = false;
  }
};

// One pass over a file: the check, and the values when data is given.
class CsvPass {
 public:
  CsvPass(const std::string& path, char separator, const CsvProgress& progress, CsvData* data, double missingCode,
          const CsvRowBlocks* blocks = nullptr)
      : path_(path), s_(separator), progress_(progress), data_(data), missing_(missingCode), blocks_(blocks) {}

  CsvCheck Run() {
    try {
      Check();
      // A file that states its separator is read with it: the other one
      // cannot help.
      if (skipped_ > 0) check_.separatorSuspect = false;
    } catch (const std::bad_alloc&) {
      Fail(CsvFault::NoMemory, wantedColumns_ > 0
                                   ? "There is not enough memory for " + Num(rows_) + " x " + Num(wantedColumns_) +
                                         " values: file " + path_ + " cannot be read."
                                   : "There is not enough memory to read file " + path_ + ".");
    }
    if (!check_.error.empty() && data_) *data_ = CsvData();
    return check_;
  }

 private:
  void Fail(CsvFault fault, std::string error) {
    check_.fault = fault;
    check_.error = std::move(error);
  }

  // Every record of the file counted, so that the values can be stored in
  // their columns from the start. The progress callback hears of it every
  // few megabytes, as record 0.
  bool CountRecords(int64_t& records) {
    RecordReader reader(path_);
    std::string_view record;
    records = 0;
    size_t sinceProgress = 0;
    while (reader.next(record)) {
      ++records;
      sinceProgress += record.size() + 1;
      if (sinceProgress >= kBytesBetweenProgress) {
        sinceProgress = 0;
        if (progress_ && !progress_(0)) {
          cancelled_ = true;
          return true;
        }
      }
    }
    return !reader.failed();
  }

  void Check() {
    int64_t records = 0;
    if (data_ && !CountRecords(records)) {
      Fail(CsvFault::Unreadable, "File " + path_ + " cannot be read!");
      return;
    }
    if (cancelled_) {
      Fail(CsvFault::Cancelled, "The reading of file " + path_ + " has been cancelled.");
      return;
    }
    RecordReader reader(path_);
    std::string_view record;
    if (!reader.next(record)) {
      if (reader.failed())
        Fail(CsvFault::Unreadable, "File " + path_ + " cannot be read!");
      else
        Fail(CsvFault::Empty, "File " + path_ + " is empty!");
      return;
    }
    check_.n = 0;
    if (!Encoding(reader.start())) return;
    // A spreadsheet may write the separator on a line of its own before the
    // names ("sep=;"): it says what it says, and the names come next.
    if (const std::optional<char> stated = StatedSeparator(record)) {
      if (!TakeStatedSeparator(*stated, record)) return;
      if (!reader.next(record)) {
        Fail(reader.failed() ? CsvFault::Unreadable : CsvFault::EmptyNames,
             reader.failed() ? "File " + path_ + " cannot be read!"
                             : "File " + path_ + " holds no variable names after its first line, " +
                                   std::string(Trim(record)) + ".");
        return;
      }
    }
    if (s_ == ';' && skipped_ == 0 && CommaSeparated()) {
      s_ = ',';
      check_.commaFromShape = true;
    }
    if (!Names(record)) return;
    UnnamedFirstColumn();
    if (cancelled_) {
      Fail(CsvFault::Cancelled, "The reading of file " + path_ + " has been cancelled.");
      return;
    }
    namedK_ = k_;
    if (data_) {
      rows_ = std::clamp<int64_t>(records - 1 - skipped_, 0, kMaxCsvObservations);
      wantedColumns_ = k_;
      // Read in blocks, about a megabyte of values at a time: fewer and longer
      // writes of the values file, and fewer calls of the system.
      window_ = blocks_ ? std::min(std::max<Eigen::Index>((Eigen::Index{1} << 17) / std::max<Eigen::Index>(k_, 1), 16),
                                   std::max<Eigen::Index>(rows_, 1))
                        : rows_;
      data_->storage_.resize(window_, k_);
      data_->streamed_ = blocks_ != nullptr;
      if (blocks_ && blocks_->begin) blocks_->begin(rows_);
    }

    int32_t n = 0, lastObservation = 0;
    int64_t sinceProgress = 0, filled = 0;
    while (reader.next(record)) {
      ++n;
      if (++sinceProgress >= kFieldsBetweenProgress) {
        sinceProgress = 0;
        if (progress_ && !progress_(n)) {
          Fail(CsvFault::Cancelled, "The reading of file " + path_ + " has been cancelled.");
          return;
        }
      }
      if (n > kMaxCsvObservations) {
        // Beyond the limit records are counted, no longer checked.
        if (!RecordIsEmpty(record, s_, fields_)) lastObservation = n;
        continue;
      }
      if (data_ && n > rows_) {
        Fail(CsvFault::Unreadable, "File " + path_ + " has changed while it was read!");
        return;
      }
      check_.n = n;
      if (blocks_ && n - 1 - first_ == window_) Pass(window_);
      if (!rowNamesDecided_ && !Trim(record).empty()) DecideRowNames(record);
      const std::string_view whole = record;
      if (rowNames_) record = AfterRowName(record, n);
      if (const int64_t fields = PlainRecord(record, n, filled); fields > 0) {
        if (fields > namedK_) Wider(n, whole, fields);
        sinceProgress += fields;
        lastObservation = n;
        continue;
      }
      if (Trim(record).empty()) {
        EmptyRecord(n);
        continue;
      }
      if (QuoteFault how = QuoteFault::None; !Split(record, &how)) {
        Fail(CsvFault::BrokenRecord,
             "Error in record " + Num(Line(n)) + " of file " + path_ +
                 (how == QuoteFault::LeftOpen
                      ? ": it opens a double quote that it does not close (a field in double quotes cannot hold a "
                        "line break)."
                  : how == QuoteFault::AfterClosingQuote
                      ? ": a field in double quotes is followed by " +
                            std::string(SeparatorWords(OtherCsvSeparator(s_))) + ", not by the separator, " +
                            SeparatorWords(s_) + "."
                      : ": a field that does not begin with a double quote holds one."));
        // The other separator right after a closing quote: the file may be
        // cut by that one.
        check_.separatorSuspect = how == QuoteFault::AfterClosingQuote;
        return;
      }
      if (fields_.size() > static_cast<size_t>(kMaxCsvVariables)) {
        Fail(CsvFault::TooManyFields,
             "Record " + Num(Line(n)) + " of file " + path_ + " has more than " + Num(kMaxCsvVariables) + " fields!");
        return;
      }
      sinceProgress += static_cast<int64_t>(fields_.size());
      if (fields_.empty()) {
        EmptyRecord(n);
        continue;
      }
      lastObservation = n;
      if (fields_.size() > static_cast<size_t>(namedK_)) Wider(n, whole, static_cast<int64_t>(fields_.size()));
      if (fields_.size() > static_cast<size_t>(k_)) GrowColumns(static_cast<Eigen::Index>(fields_.size()), n - 1);
      if (!Values(n, filled, record.find(s_) == std::string_view::npos)) return;
    }
    if (reader.failed()) {
      Fail(CsvFault::Unreadable, "File " + path_ + " cannot be read!");
      return;
    }
    const Eigen::Index stored = check_.n;
    check_.trailingEmpty = n - lastObservation;
    check_.emptyAmong = emptyRecords_ - std::min(emptyRecords_, check_.trailingEmpty);
    check_.n = lastObservation;
    check_.k = static_cast<int16_t>(k_);
    check_.separator = s_;
    check_.namedVariables = static_cast<int>(namedK_);
    check_.separatorStated = skipped_ > 0;
    check_.rowNames = rowNames_;
    check_.rowNamesNumbered = rowNumbering_.numbered;
    check_.rowNamesFrom = rowNumbering_.from;
    if (oneNameWithOther_ && k_ == 1) {
      check_.faultRecord = Line(0);
      check_.faultField = 1;
      check_.faultText = *oneNameWithOther_;
      check_.separatorSuspect = true;
      // The separator first: that is what the dialogue then offers.
      const char* mark = SeparatorWords(OtherCsvSeparator(s_));
      Fail(CsvFault::OneNameOtherSeparator,
           "The file " + path_ + " seems to separate its fields by " + mark + ": its first record gives one variable " +
               "name, " + check_.faultText + ", with " + mark +
               " in it. If it holds one variable indeed, put its name between double quotes.");
      return;
    }
    // One name, and records cut into more fields by the comma: numbers with
    // a decimal comma, most likely, which the comma as separator cuts in two.
    if (namedK_ == 1 && s_ == ',' && skipped_ == 0 && check_.widerRecords > 0) {
      check_.faultRecord = check_.firstWider;
      check_.faultField = 2;
      check_.faultText = check_.widerText;
      check_.separatorSuspect = true;
      Fail(CsvFault::OneNameCutNumbers,
           "The first record of file " + path_ + " gives one variable name, " + *oneName_ + ", but record " +
               Num(check_.firstWider) + " has " + Num(check_.widerFields) + " fields (" + check_.faultText +
               "): the file seems to hold one variable whose numbers have a decimal comma, which the comma as "
               "separator cuts in two. Read it with a semi-colon (;) as separator, so that the comma is the decimal "
               "mark; or, if the file holds more variables, give each of them a name in the first record.");
      return;
    }
    if (lastObservation > kMaxCsvObservations) {
      check_.tooMany = true;
      Fail(CsvFault::TooMany, "The CSV file\r\n" + path_ + "\r\ncontains more observations (" + Num(lastObservation) +
                                  ") than the maximum " + Num(kMaxCsvObservations) + " Tavolin can handle! ");
      return;
    }
    if (data_) {
      if (blocks_) {
        Pass(stored - first_);
        // The first rows, with the variables that came after them missing.
        Eigen::MatrixXd& head = data_->head_;
        const Eigen::Index had = head.cols();
        head.conservativeResize(head.rows(), k_);
        head.rightCols(k_ - had).setConstant(missing_);
        data_->storage_ = Eigen::MatrixXd();
      }
      data_->n_ = lastObservation;
      data_->k_ = k_;
      // A dot may group thousands where the file's other numbers have a
      // decimal comma, or, without one, in a column such as 1.234, 12.000.
      if (decimalCommas_ == 0) {
        data_->ambiguousDots = {};
        for (const DotColumn& column : dotColumns_) {
          if (!column.zeros || column.first.count != column.dotted) continue;
          CsvAmbiguousMarks& a = data_->ambiguousDots;
          if (a.count == 0) {
            a = column.first;
            a.zeroDecimals = true;
          } else {
            a.count += column.first.count;
          }
        }
      }
      data_->emptyCells = static_cast<int64_t>(lastObservation) * k_ - filled;
      data_->names.resize(static_cast<size_t>(k_), "?");
    }
  }

  // Whether a file about to be read with the semi-colon separates its
  // fields by commas: its names and first observation are one field each,
  // or break the quoting rules, when cut at ";", and make whole fields when
  // cut at "," (the observation as many as the names, or a row name more),
  // the observation's one field being no number. As a spreadsheet with a
  // comma between fields writes numbers with a decimal comma ("1,5",2), and
  // as every file from a desktop with a decimal point is written. A file
  // that reads both ways (x,y above 1,5) is left to the semi-colon, whose
  // reading then says what is wrong.
  bool CommaSeparated() const {
    std::string names, record;
    if (!FirstRecords(names, record)) return false;
    std::vector<CsvField> byComma, bySemicolon;
    const auto split = [](std::string_view r, char c, std::vector<CsvField>& f) {
      return SplitFields(r, c, f, nullptr, false, true) || SplitFields(r, c, f, nullptr, true, true);
    };
    const auto oneFieldOrBroken = [&](std::string_view r, bool noNumber) {
      if (!split(r, ';', bySemicolon)) return true;
      if (bySemicolon.size() != 1) return false;
      double v;
      NumberShape shape;
      return !noNumber || !NumberValue(bySemicolon[0].text, v, shape);
    };
    if (!split(names, ',', byComma) || byComma.size() < 2 || !oneFieldOrBroken(names, false)) return false;
    const size_t named = byComma.size();
    if (!split(record, ',', byComma) || (byComma.size() != named && byComma.size() != named + 1)) return false;
    return oneFieldOrBroken(record, true);
  }

  // The names record and the first data record that is not empty, looked
  // at before the file is read; false when there is no such record.
  bool FirstRecords(std::string& names, std::string& first) const {
    RecordReader reader(path_);
    std::string_view record;
    for (int32_t i = 0; i <= skipped_; ++i)
      if (!reader.next(record)) return false;
    names = record;
    while (reader.next(record))
      if (!Trim(record).empty()) {
        first = record;
        return true;
      }
    return false;
  }

  // Whether every value of the first data record is written as numerical
  // libraries save an array by default, one digit, 18 decimals and a
  // lower-case exponent ("1.500000000000000000e+00"): the file's names
  // record is then their comment line.
  bool ValuesSavedByNumericalLibrary() const {
    std::string names, record;
    std::vector<CsvField> fields;
    if (!FirstRecords(names, record) || !SplitFields(record, s_, fields) || fields.empty()) return false;
    return std::ranges::all_of(fields, [](const CsvField& f) {
      std::string_view t = f.text;
      if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
      const size_t e = t.find('e');
      if (t.size() < 6 || !IsDigit(t[0]) || t[1] != '.' || e == std::string_view::npos || e + 3 > t.size())
        return false;
      const auto digits = [](std::string_view d) { return !d.empty() && std::ranges::all_of(d, IsDigit); };
      return digits(t.substr(2, e - 2)) && (t[e + 1] == '+' || t[e + 1] == '-') && digits(t.substr(e + 2));
    });
  }

  // The line number in the file of data record n.
  int32_t Line(int32_t n) const { return n + 1 + skipped_; }

  // A file in an encoding this reader cannot read: refused by name, since
  // its fields would only look like empty texts.
  bool Encoding(std::string_view fileStart) {
    const TextStart start = LookAtTextStart(fileStart);
    if (start == TextStart::Plain || start == TextStart::Utf8Mark) return true;
    Fail(CsvFault::Encoding,
         "File " + path_ + " is written in " + TextStartName(start) +
             ", which this import does not read: it reads CSV files in UTF-8 or in the Windows code page (ANSI). "
             "Save the file in the spreadsheet program as \"CSV UTF-8\" or \"CSV\" (or convert it to UTF-8 in a text "
             "editor) and import it again.");
    return false;
  }

  // The separator a line "sep=;" gives, as spreadsheets write it before
  // the names, bare or in double quotes: the one character after "=", as
  // the spreadsheets that read the line take it. A sheet whose first cell
  // holds "sep=;" is saved with the separators of the row's empty cells
  // after it ("sep=;;", "sep=,,", "sep=||" where "|" separates): they are
  // no part of what it says.
  static std::optional<char> StatedSeparator(std::string_view record) {
    std::string_view t = Trim(record);
    const bool quoted = t.starts_with('"');
    if (quoted) t.remove_prefix(1);
    if (t.size() < 5) return std::nullopt;
    for (size_t i = 0; i < 4; ++i)
      if (std::tolower(static_cast<unsigned char>(t[i])) != "sep="[i]) return std::nullopt;
    const char stated = t[4];
    std::string_view rest = t.substr(5);
    if (quoted) {
      if (!rest.starts_with('"')) return std::nullopt;
      rest.remove_prefix(1);
    }
    const char padding[] = {' ', ',', ';', stated, '\0'};
    if (rest.find_first_not_of(padding) != std::string_view::npos) return std::nullopt;
    return stated;
  }

  bool TakeStatedSeparator(char stated, std::string_view line) {
    if (stated == ',' || stated == ';') {
      s_ = stated;
      skipped_ = 1;
      return true;
    }
    check_.faultRecord = 1;
    check_.faultField = 1;
    check_.faultText = ShownField(Trim(line));
    if (stated == '\t') {
      Fail(CsvFault::TabSeparated, "The first line of file " + path_ + " says that its fields are separated by tabs: " +
                                       "this import reads fields separated by commas or semi-colons. " + kTabAdvice);
      return false;
    }
    Fail(CsvFault::StatedSeparator, "The first line of file " + path_ + ", " + check_.faultText +
                                        ", says that its fields are separated by " + std::string(1, stated) +
                                        ": this import reads fields separated by commas or semi-colons. Open the file "
                                        "in the spreadsheet program and save it as CSV.");
    return false;
  }

  // An empty record among the data: an observation with every value missing.
  void EmptyRecord(int32_t n) {
    MissingRow(n - 1, 0);
    if (emptyRecords_++ > 0) return;
    check_.firstEmpty = n;
    check_.firstEmptyLine = Line(n);
  }

  // Data record n has more fields than the names record names.
  void Wider(int32_t n, std::string_view record, int64_t fields) {
    if (check_.widerRecords++ > 0) return;
    check_.firstWider = Line(n);
    check_.widerFields = static_cast<int>(fields) + shift_;
    check_.widerText = ShownField(Trim(record));
  }

  // A number's decimal mark in a file separated by semi-colons: the dots
  // that may group thousands are kept for the user, the decimal commas
  // counted, and each column's dots too: without a decimal comma anywhere,
  // a column whose dotted numbers all may group thousands, one of them
  // with three zeros after the dot ("12.000"), is what a sheet of
  // thousands gives.
  void NoteMark(const NumberShape& shape, std::string_view text, int32_t n, size_t j, double v) {
    if (shape.mark == ',') {
      ++decimalCommas_;
      return;
    }
    if (!data_) return;
    if (j >= dotColumns_.size()) dotColumns_.resize(j + 1);
    DotColumn& column = dotColumns_[j];
    ++column.dotted;
    if (!AmbiguousMark(shape, '.')) return;
    column.zeros |= text.ends_with(".000");
    const auto keep = [&](CsvAmbiguousMarks& a) {
      if (a.count++ > 0) return;
      a.record = Line(n);
      a.field = static_cast<int>(j) + 1 + shift_;
      a.text = ToUtf8(text);
      a.value = v;
    };
    keep(column.first);
    keep(data_->ambiguousDots);
  }

  // The record's fields; a quote inside a quoted field may be written
  // after a backslash where a record breaks the quoting rules without it.
  bool Split(std::string_view record, QuoteFault* how) {
    if (SplitFields(record, s_, fields_, how)) return true;
    if (record.find("\\\"") == std::string_view::npos || !SplitFields(record, s_, fields_, nullptr, true)) return false;
    check_.backslashQuotes = true;
    return true;
  }

  // A zero byte in field j of record `line`, which no text or number holds.
  void ZeroByte(int32_t line, size_t j, std::string_view text) {
    check_.faultRecord = line;
    check_.faultField = static_cast<int>(j) + 1 + shift_;
    const std::string before = BeforeZeroByte(text);
    check_.faultText = before;
    Fail(CsvFault::ZeroByte,
         "Record " + Num(line) + " of file " + path_ + " holds a zero byte (a character of code 0, which no text or " +
             "number holds) in field " + Num(check_.faultField) +
             (before.empty() ? std::string(", at its start") : ", after \"" + before + "\"") +
             ". The file may have been damaged, or cut short while it was written: remove the zero byte in a text "
             "editor (or save the sheet again as CSV) and import the file again.");
  }

  // Numbers with blanks between them in field j of record `line`.
  void BlankSeparated(int32_t line, size_t j, const std::string& text) {
    check_.faultRecord = line;
    check_.faultField = static_cast<int>(j) + 1 + shift_;
    check_.faultText = text;
    check_.separatorSuspect = false;
    Fail(CsvFault::BlankSeparated, "The fields of file " + path_ + " seem to be separated by blanks: record " +
                                       Num(line) + " holds numbers with blanks between them (" + text +
                                       "). This import reads fields separated by commas or semi-colons. " +
                                       kBlankAdvice);
  }

  // A names record whose first field is empty, as data frames are written
  // with their row names (",x,y" above "0,1.5,2"; "","x" above "1",1.5):
  // the first field of every record is a row name, left out, where those
  // fields are the records' numbers, words, or numbers in double quotes
  // beside values without them (as statistics programs quote row names and
  // not numbers). Otherwise the column is a variable of its own, kept under
  // the name a missing name gets, and told.
  void UnnamedFirstColumn() {
    if (fields_.empty() || !fields_[0].text.empty()) return;
    if (fields_.size() < 2 || !FirstColumnHoldsRowNames()) {
      check_.unnamedFirst = true;
      return;
    }
    rowNames_ = rowNamesDecided_ = true;
    shift_ = 1;
    check_.rowNamesUnnamed = true;
    --k_;
    if (k_ == 1) oneName_ = Shown(FieldText(fields_[1]));
    if (data_) data_->names.erase(data_->names.begin());
  }

  // Looks at the first field of every data record (of those a data set
  // holds); a record that breaks the quoting rules ends the look, the
  // reading then saying what is wrong with it. The progress callback hears
  // of it as of the count of the records, and may cancel it.
  bool FirstColumnHoldsRowNames() {
    RecordReader reader(path_);
    std::string_view record;
    for (int32_t i = 0; i <= skipped_; ++i)
      if (!reader.next(record)) return false;
    std::vector<CsvField> fields;
    RowNumbering numbering;
    bool text = false, quotedBesideBare = true;
    size_t sinceProgress = 0;
    for (int32_t n = 1; n <= kMaxCsvObservations && reader.next(record); ++n) {
      sinceProgress += record.size() + 1;
      if (sinceProgress >= kBytesBetweenProgress) {
        sinceProgress = 0;
        if (progress_ && !progress_(0)) {
          cancelled_ = true;
          return false;
        }
      }
      if (!SplitFields(record, s_, fields, nullptr, false, true) &&
          !SplitFields(record, s_, fields, nullptr, true, true))
        return false;
      if (std::ranges::all_of(fields, [](const CsvField& f) { return f.text.empty(); })) continue;
      const CsvField& name = fields[0];
      // A record without a row name: the column holds a variable's values.
      if (name.text.empty()) return false;
      if (!numbering.any) check_.firstRowName = Shown(FieldText(name));
      numbering.Add(name.text, n);
      double v;
      NumberShape shape;
      text |= !NumberValue(name.text, v, shape);
      quotedBesideBare &= name.quoted && fields.size() > 1 && !fields[1].quoted;
    }
    return numbering.any && (numbering.numbered || text || quotedBesideBare);
  }

  // The first observation's record holds one field more than the names
  // record: the file was written with row names, which have no name in it
  // (as statistics programs write a table with them, and read it back).
  // One name is taken so only beside a quoted row name: numbers with a
  // decimal comma cut in two by the comma look alike.
  // An empty last field counts: it is the last variable's missing value
  // (a table written with row names and an empty text for missing values
  // ends such a record with the separator), as the programs that write row
  // names read it back.
  void DecideRowNames(std::string_view record) {
    rowNamesDecided_ = true;
    std::vector<CsvField> fields;
    if (!SplitFields(record, s_, fields, nullptr, false, true) && !SplitFields(record, s_, fields, nullptr, true, true))
      return;
    if (static_cast<Eigen::Index>(fields.size()) != namedK_ + 1 || fields[0].text.empty()) return;
    if (namedK_ < 2 && !fields[0].quoted) return;
    rowNames_ = true;
    shift_ = 1;
    check_.firstRowName = Shown(FieldText(fields[0]));
    check_.rowNamesBesideEmptyEnd = fields.back().text.empty();
  }

  // Record n of a file with row names without its first field; whether the
  // row names are the observations' numbers is noted on the way.
  std::string_view AfterRowName(std::string_view record, int32_t n) {
    const std::string_view t = Trim(record);
    std::string_view name;
    size_t rest = t.size();
    if (t.starts_with('"')) {
      // The closing quote is the first one the separator or the end follows.
      for (size_t close = t.find('"', 1);; close = t.find('"', close + 1)) {
        if (close == std::string_view::npos) return record;  // the split says what is wrong
        const size_t after = t.find_first_not_of(' ', close + 1);
        if (after == std::string_view::npos || t[after] == s_) {
          name = t.substr(1, close - 1);
          rest = after == std::string_view::npos ? t.size() : after + 1;
          break;
        }
      }
    } else {
      const size_t separator = t.find(s_);
      name = t.substr(0, separator);
      if (separator != std::string_view::npos) rest = separator + 1;
    }
    if (!Trim(name).empty() || !RecordIsEmpty(record, s_, fields_)) rowNumbering_.Add(name, n);
    return t.substr(rest);
  }

  // The names record's fields are cut by tabs; first: its first field.
  void TabSeparatedNames(std::string_view first) {
    check_.faultRecord = Line(0);
    check_.faultField = 1;
    check_.faultText = ShownField(first);
    Fail(CsvFault::TabSeparated, "The fields of file " + path_ +
                                     " are separated by tabs: this import reads fields separated by commas or "
                                     "semi-colons. " +
                                     kTabAdvice);
  }

  // Record 1: the names, and the faults a names record can have.
  bool Names(std::string_view record) {
    // A names record written as a comment line ("# x,y,z"), as numerical
    // libraries save a header above their own writing of the values: the
    // mark is no part of the first name. Above values written otherwise,
    // as by a spreadsheet, "# kids" is a name, kept whole.
    if (const std::string_view t = Trim(record); t.starts_with("# ") && !Trim(t.substr(2)).empty()) {
      if (!ValuesSavedByNumericalLibrary()) {
        check_.hashName = true;
      } else {
        record = t.substr(2);
        check_.commentedNames = true;
      }
    }
    if (QuoteFault how = QuoteFault::None; !Split(record, &how)) {
      std::vector<CsvField> other;
      // Quoted names with tabs between them break the quoting rules of
      // either separator: the tabs are what the file uses.
      if (SplitFields(record, '\t', other) && other.size() > 1) {
        TabSeparatedNames(other[0].text);
        return false;
      }
      check_.separatorSuspect = skipped_ == 0 && SplitFields(record, OtherCsvSeparator(s_), other) && other.size() > 1;
      if (check_.separatorSuspect)
        Fail(CsvFault::BrokenNames, "The file " + path_ + " seems to separate its fields by " +
                                        SeparatorWords(OtherCsvSeparator(s_)) +
                                        ": its first record holds no valid variable names when they are separated by " +
                                        SeparatorWords(s_) + ".");
      else if (how == QuoteFault::LeftOpen)
        Fail(CsvFault::BrokenNames,
             "Error in first record of file " + path_ +
                 ": it opens a double quote that it does not close, so a variable name in double quotes seems to "
                 "hold a line break, which a name cannot hold (or a closing quote is missing). Remove the line "
                 "break from the name (in the spreadsheet program, or in a text editor) and import the file again.");
      else if (how == QuoteFault::AfterClosingQuote)
        Fail(CsvFault::BrokenNames, "Error in first record of file " + path_ +
                                        ": a name in double quotes is followed by " +
                                        SeparatorWords(OtherCsvSeparator(s_)) + ", not by the separator, " +
                                        SeparatorWords(s_) + ". Invalid variable name(s)!");
      else
        Fail(CsvFault::BrokenNames, "Error in first record of file " + path_ +
                                        ": a name that does not begin with a double quote holds one. Invalid "
                                        "variable name(s)!");
      return false;
    }
    if (fields_.empty()) {
      Fail(CsvFault::EmptyNames, "First record of file " + path_ + " is empty!");
      return false;
    }
    if (fields_.size() > static_cast<size_t>(kMaxCsvVariables)) {
      Fail(CsvFault::TooManyNames,
           "First record of file " + path_ + " has more than " + Num(kMaxCsvVariables) + " variable names!");
      return false;
    }
    for (size_t j = 0; j < fields_.size(); ++j)
      if (fields_[j].text.find('\0') != std::string_view::npos) {
        ZeroByte(Line(0), j, fields_[j].text);
        return false;
      }
    if (FirstTextField(fields_) == 0) {
      Fail(CsvFault::NoNames, "First record of file " + path_ + " does not contain variable names!");
      return false;
    }
    if (fields_.size() == 1 && !fields_[0].quoted && BlankSeparatedNumbers(fields_[0].text)) {
      BlankSeparated(Line(0), 0, ShownField(fields_[0].text));
      return false;
    }
    const char other = OtherCsvSeparator(s_);
    if (HasUnquoted(fields_, '\t')) {
      TabSeparatedNames(fields_[0].text);
      return false;
    }
    // Judged once the data have been checked: data that hold the other
    // separator too mostly fail as text on their own, the way the file has
    // always been refused; numbers that read in spite of it (whole numbers
    // under a decimal comma) are refused at the end.
    if (HasUnquoted(fields_, other)) oneNameWithOther_ = ShownField(fields_[0].text);
    if (fields_.size() == 1) oneName_ = Shown(FieldText(fields_[0]));
    k_ = static_cast<Eigen::Index>(fields_.size());
    if (data_) {
      data_->names.assign(fields_.size(), "?");
      for (size_t j = 0; j < fields_.size(); ++j)
        if (!fields_[j].text.empty()) data_->names[j] = FieldText(fields_[j]);
    }
    return true;
  }

  // Most records hold unquoted numbers and empty fields only, no more of
  // them than the variables known: such a record is read here in one pass
  // over its characters, straight into row n - 1, and its number of fields
  // (up to the last that is not empty) comes back. Any other record gives
  // 0, with nothing counted, and goes through the split, which reads it or
  // says what is wrong with it.
  int64_t PlainRecord(std::string_view record, int32_t n, int64_t& filled) {
    const char* p = record.data();
    const char* const end = p + record.size();
    double* const base = data_ ? data_->storage_.data() + (n - 1 - first_) : nullptr;
    const Eigen::Index stride = data_ ? data_->storage_.rows() : 0;
    Eigen::Index j = 0, fields = 0;
    int64_t numbers = 0;
    NumberShape shape;
    for (;; ++j) {
      while (p < end && *p == ' ') ++p;
      if (p < end && *p != s_) {
        if (j >= k_) return 0;
        double v = 0;
        const char* const number = p;
        p = ScanNumber(p, end, s_, v, shape);
        if (p == nullptr) return 0;
        if (s_ == ';' && shape.mark != 0)
          NoteMark(shape, std::string_view(number, static_cast<size_t>(p - number)), n, static_cast<size_t>(j), v);
        while (p < end && *p == ' ') ++p;
        if (p < end && *p != s_) return 0;
        if (base) base[j * stride] = v;
        ++numbers;
        fields = j + 1;
      } else if (base && j < k_) {
        base[j * stride] = missing_;
      }
      if (p == end) break;
      ++p;
    }
    if (fields == 0) return 0;
    filled += numbers;
    if (base)
      for (Eigen::Index i = j + 1; i < k_; ++i) base[i * stride] = missing_;
    return fields;
  }

  // The numbers of data record n, stored in row n - 1. A record without the
  // separator may be one of a file whose fields blanks separate.
  bool Values(int32_t n, int64_t& filled, bool withoutSeparator) {
    const Eigen::Index row = n - 1;
    double* const base = data_ ? data_->storage_.data() + (row - first_) : nullptr;
    const Eigen::Index stride = data_ ? data_->storage_.rows() : 0;
    double v = 0;
    NumberShape shape;
    for (size_t j = 0; j < fields_.size(); ++j) {
      const CsvField& f = fields_[j];
      if (f.text.empty()) {
        if (base) base[static_cast<Eigen::Index>(j) * stride] = missing_;
        continue;
      }
      shape = {};
      if (!NumberValue(f.text, v, shape)) {
        if (f.text.find('\0') != std::string_view::npos) {
          ZeroByte(Line(n), j, f.text);
          return false;
        }
        if (withoutSeparator && !f.quoted && BlankSeparatedNumbers(f.text)) {
          BlankSeparated(Line(n), j, ShownField(f.text));
          return false;
        }
        check_.faultRecord = Line(n);
        check_.faultField = static_cast<int>(j) + 1 + shift_;
        check_.faultText = Shown(FieldText(f));
        if (NumberBeyondRange(f.text)) {
          Fail(CsvFault::BeyondRange,
               "Record " + Num(Line(n)) + " of file " + path_ + " holds a number beyond the largest number Tavolin " +
                   "holds, " + WholeExact(std::numeric_limits<double>::max()) + ": field " + Num(check_.faultField) +
                   " (" + check_.faultText +
                   "). Programs that write 15 significant digits write the largest number so, rounded up: write the "
                   "file with 17 significant digits (or with the value as missing) and import it again.");
          return false;
        }
        check_.separatorSuspect = true;
        Fail(CsvFault::TextField, "Record " + Num(Line(n)) + " of file " + path_ + " contains text! Field " +
                                      Num(check_.faultField) + " (" + check_.faultText + ") is not a number.");
        return false;
      }
      ++filled;
      if (base) base[static_cast<Eigen::Index>(j) * stride] = v;
      if (s_ == ';' && shape.mark != 0) NoteMark(shape, f.text, n, j, v);
      if (s_ == ',' && f.quoted && AmbiguousMark(shape, ',') && data_) {
        CsvAmbiguousMarks& a = data_->ambiguousCommas;
        if (a.count++ == 0) {
          a.record = Line(n);
          a.field = static_cast<int>(j) + 1 + shift_;
          a.text = ToUtf8(f.text);
          a.value = v;
        }
      }
    }
    MissingRow(row, static_cast<Eigen::Index>(fields_.size()));
    return true;
  }

  // Row `row` of the columns from `from` on is missing.
  void MissingRow(Eigen::Index row, Eigen::Index from) {
    if (!data_) return;
    double* const base = data_->storage_.data() + (row - first_);
    const Eigen::Index stride = data_->storage_.rows();
    for (Eigen::Index j = from; j < k_; ++j) base[j * stride] = missing_;
  }

  // Columns up to k, those new to the data set missing in the rows read
  // before. Room grows by doublings, so that a file whose records grow one
  // field at a time is not copied for each.
  void GrowColumns(Eigen::Index k, Eigen::Index rowsBefore) {
    if (data_) {
      Eigen::MatrixXd& m = data_->storage_;
      if (k > m.cols()) {
        wantedColumns_ = std::min<Eigen::Index>(kMaxCsvVariables, std::max(k, 2 * m.cols()));
        m.conservativeResize(m.rows(), wantedColumns_);
      }
      for (Eigen::Index j = k_; j < k; ++j) m.col(j).head(rowsBefore - first_).setConstant(missing_);
    }
    k_ = k;
  }

  const std::string& path_;
  char s_;               // as given, or as the file's first line states it
  int32_t skipped_ = 0;  // lines before the names: the one that states the separator
  // The rows of the block held, from row first_ on, go to the blocks; the
  // first of the file are kept for the listing.
  void Pass(Eigen::Index count) {
    if (count <= 0) return;
    const auto block = data_->storage_.topLeftCorner(count, k_);
    if (first_ == 0) data_->head_ = block.topRows(std::min(count, kCsvHeadRows));
    if (blocks_->rows) blocks_->rows(first_, block);
    first_ += count;
  }

  const CsvProgress& progress_;
  CsvData* const data_;
  const double missing_;
  const CsvRowBlocks* const blocks_;
  Eigen::Index window_ = 0, first_ = 0;  // rows a block holds, and the first row of the one held
  CsvCheck check_;
  std::vector<CsvField> fields_;
  Eigen::Index k_ = 0, rows_ = 0, wantedColumns_ = 0;
  std::optional<std::string> oneNameWithOther_;
  std::optional<std::string> oneName_;  // the name, when record 1 gives one
  Eigen::Index namedK_ = 0;             // fields of the names record
  int32_t emptyRecords_ = 0;            // empty data records, those at the end included
  int64_t decimalCommas_ = 0;           // numbers with a decimal comma, in a file separated by semi-colons
  // The numbers with a decimal dot of each column, in a file separated by
  // semi-colons: how many, and those that may group thousands.
  struct DotColumn {
    int64_t dotted = 0;
    CsvAmbiguousMarks first;  // the first that may group thousands, and their count
    bool zeros = false;       // one of them has three zeros after the dot
  };
  std::vector<DotColumn> dotColumns_;
  // Every record begins with a row name that the names record has no name
  // for: it is cut off each record, whose fields then count from 2.
  bool rowNames_ = false;
  bool rowNamesDecided_ = false;
  RowNumbering rowNumbering_;
  int shift_ = 0;
  bool cancelled_ = false;
};

char CsvSeparator(const std::string& separatorOverride) {
  if (separatorOverride == "," || separatorOverride == ";") return separatorOverride[0];
  return DecimalCommaInUse() == 1 ? ';' : ',';
}

char OtherCsvSeparator(char separator) { return separator == ';' ? ',' : ';'; }

bool CsvFieldValue(std::string_view text, double& value) {
  NumberShape shape;
  double v = 0;
  if (!NumberValue(Trim(text), v, shape)) return false;
  value = v;
  return true;
}

int16_t IsNumericText(std::string_view text) {
  double v;
  return CsvFieldValue(text, v) ? 1 : 0;
}

CsvRecordSplit SplitCsvRecord(std::string_view record, char separator) {
  CsvRecordSplit split;
  std::vector<CsvField> fields;
  if (!SplitFields(record, separator, fields) || fields.size() > static_cast<size_t>(kMaxCsvVariables)) {
    split.count = -1;
    return split;
  }
  split.count = static_cast<int16_t>(fields.size());
  split.firstTextField = static_cast<int16_t>(FirstTextField(fields));
  split.allNumeric = split.firstTextField == 0 ? 1 : 0;
  for (const CsvField& f : fields) split.fields.push_back(FieldText(f));
  return split;
}

char GuessCsvSeparator(std::string_view record) {
  size_t p = record.find(';');
  char candidate = ';';
  if (p == std::string_view::npos) {
    p = record.find(',');
    candidate = ',';
  }
  if (p == std::string_view::npos) return '?';
  return Trim(record.substr(0, p)).empty() ? '?' : candidate;
}

CsvCheck CheckCsvFile(const std::string& path, char separator, const CsvProgress& progress) {
  return CsvPass(path, separator, progress, nullptr, 0).Run();
}

CsvCheck ReadCsvFile(const std::string& path, char separator, double missingCode, CsvData& data,
                     const CsvProgress& progress) {
  data = CsvData();
  return CsvPass(path, separator, progress, &data, missingCode).Run();
}

CsvCheck ReadCsvFileInBlocks(const std::string& path, char separator, double missingCode, CsvData& data,
                             const CsvRowBlocks& blocks, const CsvProgress& progress) {
  data = CsvData();
  return CsvPass(path, separator, progress, &data, missingCode, &blocks).Run();
}

bool ReadCsvRecords(const std::string& path, int count, std::vector<std::string>& records) {
  records.clear();
  RecordReader reader(path);
  std::string_view record;
  while (static_cast<int>(records.size()) < count && reader.next(record)) records.push_back(ToUtf8(record));
  return static_cast<int>(records.size()) == count;
}

bool ForEachCsvRecord(const std::string& path, const std::function<bool(std::string_view record)>& each) {
  RecordReader reader(path);
  std::string_view record;
  while (reader.next(record))
    if (!each(record)) break;
  return !reader.failed();
}

}  // namespace tav
