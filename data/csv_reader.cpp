#include "data/csv_reader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "common/codepage.h"
#include "common/system_decimal_mark.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr int32_t kProgressEvery = 4096;

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

std::string Num(long long v) { return std::string(TrimBlanks(NumToText(static_cast<double>(v)))); }

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || (more > 0 && i + more >= s.size())) return false;
    for (int m = 1; m <= more; ++m)
      if ((static_cast<unsigned char>(s[i + m]) & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

std::string ToUtf8(std::string_view s) { return IsValidUtf8(s) ? std::string(s) : Cp1252ToUtf8(s); }

// The whole file, without a leading UTF-8 byte-order mark.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  bytes.resize(static_cast<size_t>(size));
  if (!in.read(bytes.data(), size)) return false;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return true;
}

// Walks the records of a buffer; a line end is CR LF, CR or LF, and a last
// line without one is a record too.
class RecordCursor {
 public:
  explicit RecordCursor(std::string_view bytes) : rest_(bytes) {}
  bool next(std::string_view& record) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      record = rest_;
      rest_ = {};
      return true;
    }
    record = rest_.substr(0, end);
    size_t skip = end + 1;
    if (rest_[end] == '\r' && skip < rest_.size() && rest_[skip] == '\n') ++skip;
    rest_.remove_prefix(skip);
    return true;
  }

 private:
  std::string_view rest_;
};

// Fields of one record as views into it. False when the record breaks the
// quoting rules; trailing empty fields are dropped.
bool SplitFields(std::string_view record, char s, std::vector<std::string_view>& fields) {
  fields.clear();
  std::string_view rest = Trim(record);
  while (!rest.empty()) {
    if (rest.front() == s) {
      fields.emplace_back();
      rest = Trim(rest.substr(1));
      continue;
    }
    if (rest.front() == '"') {
      const size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return false;
      fields.push_back(Trim(rest.substr(1, close - 1)));
      rest = Trim(rest.substr(close + 1));
      // Text right after a closing quote begins the next field.
      if (!rest.empty() && rest.front() == s) rest = Trim(rest.substr(1));
      continue;
    }
    const size_t sep = rest.find(s);
    const std::string_view field = Trim(rest.substr(0, sep));
    rest = sep == std::string_view::npos ? std::string_view() : Trim(rest.substr(sep + 1));
    if (field.find('"') != std::string_view::npos) return false;
    fields.push_back(field);
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return true;
}

// Field number (from 1) of the first non-empty field that is no number, 0 when none.
int FirstTextField(const std::vector<std::string_view>& fields) {
  double v;
  for (size_t j = 0; j < fields.size(); ++j)
    if (!fields[j].empty() && !CsvFieldValue(fields[j], v)) return static_cast<int>(j) + 1;
  return 0;
}

std::string ShownField(std::string_view field) {
  std::string s = ToUtf8(field);
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return s;
}

}  // namespace

char CsvSeparator(const std::string& separatorOverride) {
  if (separatorOverride == "," || separatorOverride == ";") return separatorOverride[0];
  return DecimalCommaInUse() == 1 ? ';' : ',';
}

bool CsvFieldValue(std::string_view text, double& value) {
  const std::string_view t = Trim(text);
  // The grammar, checked in one pass without copies: this runs once for
  // every field of the file, twice.
  const size_t n = t.size();
  auto digits = [&t, n](size_t& i) {
    const size_t from = i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
    return i - from;
  };
  size_t i = 0;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  const size_t integerDigits = digits(i);
  if (i < n && (t[i] == '.' || t[i] == ',')) {
    ++i;
    // "5." is a number as spreadsheets may write it; a mark alone is not.
    if (digits(i) == 0 && integerDigits == 0) return false;
  } else if (integerDigits == 0) {
    return false;
  }
  bool negativeExponent = false;
  if (i < n && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
    if (digits(i) == 0) return false;
  }
  if (i != n) return false;

  std::string s(t.front() == '+' ? t.substr(1) : t);
  for (char& c : s)
    if (c == ',') c = '.';
  double v = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ptr != s.data() + s.size()) return false;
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

int16_t IsNumericText(std::string_view text) {
  double v;
  return CsvFieldValue(text, v) ? 1 : 0;
}

CsvRecordSplit SplitCsvRecord(std::string_view record, char separator) {
  CsvRecordSplit split;
  std::vector<std::string_view> fields;
  if (!SplitFields(record, separator, fields) || fields.size() > static_cast<size_t>(kMaxCsvVariables)) {
    split.count = -1;
    return split;
  }
  split.count = static_cast<int16_t>(fields.size());
  split.firstTextField = static_cast<int16_t>(FirstTextField(fields));
  split.allNumeric = split.firstTextField == 0 ? 1 : 0;
  for (std::string_view f : fields) split.fields.push_back(ToUtf8(f));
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
  CsvCheck check;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    check.error = "File " + path + " cannot be read!";
    return check;
  }
  RecordCursor cursor(bytes);
  std::string_view record;
  if (!cursor.next(record)) {
    check.error = "File " + path + " is empty!";
    return check;
  }
  check.n = 0;
  std::vector<std::string_view> fields;
  if (!SplitFields(record, separator, fields)) {
    check.error = "Error in first record of file " + path + ". Invalid variable name(s)!";
    return check;
  }
  if (fields.empty()) {
    check.error = "First record of file " + path + " is empty!";
    return check;
  }
  if (fields.size() > static_cast<size_t>(kMaxCsvVariables)) {
    check.error = "First record of file " + path + " has more than " + Num(kMaxCsvVariables) + " variable names!";
    return check;
  }
  if (FirstTextField(fields) == 0) {
    check.error = "First record of file " + path + " does not contain variable names!";
    return check;
  }
  size_t k = fields.size();
  while (cursor.next(record)) {
    ++check.n;
    if (progress && check.n % kProgressEvery == 0) progress(check.n);
    if (check.n > kMaxCsvObservations) {
      check.tooMany = true;
      continue;  // still counted, no longer checked
    }
    const std::string line = Num(check.n + 1);
    if (Trim(record).empty()) continue;
    if (!SplitFields(record, separator, fields)) {
      check.error = "Error in record " + line + " of file " + path;
      return check;
    }
    if (const int j = FirstTextField(fields); j > 0) {
      check.error = "Record " + line + " of file " + path + " contains text! Field " + Num(j) + " (" +
                    ShownField(fields[j - 1]) + ") is not a number.";
      return check;
    }
    if (fields.size() > static_cast<size_t>(kMaxCsvVariables)) {
      check.error = "Record " + line + " of file " + path + " has more than " + Num(kMaxCsvVariables) + " fields!";
      return check;
    }
    if (fields.size() > k) k = fields.size();
  }
  check.k = static_cast<int16_t>(k);
  if (check.tooMany)
    check.error = "The CSV file\r\n" + path + "\r\ncontains more observations (" + Num(check.n) +
                  ") than the maximum " + Num(kMaxCsvObservations) + " Tavolin can handle! ";
  return check;
}

bool ReadCsvFile(const std::string& path, char separator, const CsvCheck& check, double missingCode, CsvData& data,
                 std::string& error, const CsvProgress& progress) {
  const std::string changed = "File " + path + " has changed since it was checked!";
  if (check.n < 0 || check.n > kMaxCsvObservations || check.k <= 0) {
    error = changed;
    return false;
  }
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    error = "File " + path + " cannot be read!";
    return false;
  }
  const Eigen::Index n = check.n, k = check.k;
  data.names.assign(static_cast<size_t>(k), "?");
  data.values.setConstant(n, k, missingCode);
  RecordCursor cursor(bytes);
  std::string_view record;
  std::vector<std::string_view> fields;
  if (!cursor.next(record) || !SplitFields(record, separator, fields) || fields.size() > static_cast<size_t>(k)) {
    error = changed;
    return false;
  }
  for (size_t j = 0; j < fields.size(); ++j)
    if (!fields[j].empty()) data.names[j] = ToUtf8(fields[j]);
  Eigen::Index t = 0;
  while (cursor.next(record)) {
    if (t == n || !SplitFields(record, separator, fields) || fields.size() > static_cast<size_t>(k)) {
      error = changed;
      return false;
    }
    for (size_t j = 0; j < fields.size(); ++j) {
      if (fields[j].empty()) continue;
      if (!CsvFieldValue(fields[j], data.values(t, static_cast<Eigen::Index>(j)))) {
        error = changed;
        return false;
      }
    }
    ++t;
    if (progress && t % kProgressEvery == 0) progress(static_cast<int32_t>(t));
  }
  if (t != n) {
    error = changed;
    return false;
  }
  return true;
}

bool ReadCsvRecords(const std::string& path, int count, std::vector<std::string>& records) {
  records.clear();
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  RecordCursor cursor(bytes);
  std::string_view record;
  while (static_cast<int>(records.size()) < count && cursor.next(record)) records.push_back(ToUtf8(record));
  return static_cast<int>(records.size()) == count;
}

}  // namespace tav
