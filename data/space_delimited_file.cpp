/*
 * Reads, previews and writes text data files: a line with the number of variables k and the
 * missing-value code, k lines with one name each, then the entries, observation by observation.
 * Text in memory and files on disk go through the same parser, which is fed blocks until it
 * returns false or the input ends and is then finished once. A file that cannot be opened or read
 * is reported by the return value and cause, whereas faulty content becomes a status in the data,
 * which is put into words separately. The preview splits lines by the same rules but does not
 * check the entries.
 */
#include "data/space_delimited_file.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

std::string Trim(std::string_view s) { return std::string(TrimBlanks(s)); }

std::string Untabbed(std::string s) {
  for (char& c : s)
    if (c == '\t') c = ' ';
  return s;
}

// Blank text is refused whatever ReadNumber says of it. This matters for a first line of 3
// followed by a TAB, whose text for the missing-value code is empty.
std::optional<double> DefaultEntry(const std::string& text) {
  const NumberReading r = ReadNumber(text);
  if (!r.valid || TrimBlanks(text).empty()) return std::nullopt;
  return r.value;
}

// The length of the text up to its last whole UTF-8 character: a sequence
// cut short at the end is left out.
std::size_t Utf8Complete(std::string_view s) {
  // Goes back over at most four bytes to the last lead byte and compares the length it announces
  // with what is there. For A, E2, 82 the lead E2 at position 1 announces three bytes, 1 + 3
  // exceeds the size 3, and the result is 1: only the A is kept.
  std::size_t lead = s.size();
  for (std::size_t back = 0; back < 4 && lead > 0; ++back) {
    --lead;
    const auto b = static_cast<unsigned char>(s[lead]);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    return lead + length > s.size() ? lead : s.size();
  }
  // No lead byte among the last four: this is not UTF-8 cut short, so nothing is taken off.
  return s.size();
}

// Calls f on each blank-separated piece of line.
template <class F>
bool ForEachEntry(std::string_view line, F f) {
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) break;
    const std::size_t end = line.find(' ', at);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (!f(line.substr(at, stop - at))) return false;
    at = stop;
  }
  return true;
}

}  // namespace

// CR, LF and the pair CR LF each end one line. Empty lines are kept, but a line end at the very
// end of the text adds no further line; a last line without a line end still counts.
std::vector<std::string> SpaceDelimitedLines(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(TextFileToUtf8(line));
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
    open = true;
  }
  if (open) lines.push_back(TextFileToUtf8(line));
  return lines;
}

// The first blank splits the line: 3 -99 gives k = 3 and the text -99. A line of 3 alone gets the
// text 0 with mAssumed set. Whatever follows the first blank belongs to the second text, so 3 5 7
// leaves 5 7 for the entry reader to judge.
SpaceDelimitedHeader ReadSpaceDelimitedHeader(std::string_view stored) {
  SpaceDelimitedHeader h;
  // Trimmed before its TABs become blanks: a TAB in front hides k.
  const std::string line = Untabbed(Trim(stored));
  const auto blank = line.find(' ');
  if (blank == std::string::npos) {
    h.kText = line;
    h.mText = "0";
    h.mAssumed = true;
  } else {
    h.kText = Trim(std::string_view(line).substr(0, blank));
    h.mText = Trim(std::string_view(line).substr(blank + 1));
  }
  if (IsIntegerText(h.kText) == 1) {
    std::string_view digits = h.kText;
    // std::from_chars does not accept a leading plus sign.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // valid says only that k is a whole number within 16 bits: 40000 is not valid, while 0 and -2
    // are, and the parser turns those away itself.
    if (ec == std::errc() && p == digits.data() + digits.size() && value >= -32768 && value <= 32767) {
      h.valid = true;
      h.k = static_cast<int16_t>(value);
    }
  }
  return h;
}

namespace {

// Reads the format from bytes fed a block at a time. Lines 1 to k + 1 (the
// header and the names) are kept, each up to kKeptLine bytes; the entries
// after them are read one by one as they come, so that no line of entries
// is ever held whole.
class SpaceDelimitedParser {
 public:
  explicit SpaceDelimitedParser(const EntryReader& readEntry) : readEntry_(readEntry) {}

  // false once the outcome is settled: the rest of the file need not come.
  bool Feed(std::string_view block) {
    if (start_.size() < kTextStartBytes) start_.append(block.substr(0, kTextStartBytes - start_.size()));
    for (const char c : block) {
      if (done_) return false;
      // An LF right after a CR belongs to the same line end. The flag is a member, so the pair is
      // recognised even when a block ends between the two.
      if (c == '\n' && pendingCr_) {
        pendingCr_ = false;
        continue;
      }
      pendingCr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        EndLine();
        continue;
      }
      // Marks a line that has begun but not ended, which Finish must still close.
      open_ = true;
      // Line 1 is looked at whole first: its zero bytes may be UTF-16.
      if (c == '\0' && lines_ > 0) {
        ZeroByte();
        return false;
      }
      if (InEntries()) {
        if (c == ' ' || c == '\t') {
          EndEntry();
        } else if (entry_.size() < kKeptEntry) {
          entry_ += c;
        } else {
          // The entry is longer than what is kept; the flag lets EndEntry mark it as cut.
          entryCut_ = true;
        }
      } else if (kept_.size() < kKeptLine) {
        kept_ += c;
      }
    }
    return !done_;
  }

  // The checks build on each other, so their order matters: enough name lines first, then whole
  // observations, then their number. Call it once, as the result is moved out.
  SpaceDelimitedData Finish() {
    using Status = SpaceDelimitedData::Status;
    // A file may end without a line end; closing the line here also reads its last entry or takes
    // its last name.
    if (open_ && !done_) EndLine();
    if (done_) return std::move(d_);
    if (lines_ == 0) return std::move(d_);  // Empty
    // With k = 3, four lines must have ended: the header and three names.
    if (lines_ < static_cast<long long>(header_.k) + 1) {
      d_.names.clear();
      d_.status = Status::TooFewNames;
      return std::move(d_);
    }
    d_.entries = count_;
    const int k = header_.k;
    if (count_ % k != 0) {
      d_.status = Status::NotWholeObservations;
      return std::move(d_);
    }
    const long long n = count_ / k;
    if (n == 0) {
      d_.status = Status::NoObservations;
      return std::move(d_);
    }
    // This must come before the copy below: beyond the limit EndEntry has already thrown the
    // entries away.
    if (n > kMaxObservations) {
      d_.status = Status::TooManyObservations;
      return std::move(d_);
    }
    d_.values.resize(static_cast<Eigen::Index>(n), k);
    // The entries lie row by row: with k = 3, observation t = 1 and variable j = 2 are at index 5.
    for (long long t = 0; t < n; ++t)
      for (int j = 0; j < k; ++j)
        d_.values(static_cast<Eigen::Index>(t), j) = entries_[static_cast<std::size_t>(t * k + j)];
    d_.status = Status::Read;
    return std::move(d_);
  }

 private:
  static constexpr std::size_t kKeptLine = 65536;  // far beyond any name
  std::string start_;                              // the file's first bytes, for its encoding
  static constexpr std::size_t kKeptEntry = 1024;  // far beyond any number
  static constexpr long long kMaxObservations = 32767;

  bool InEntries() const { return headerRead_ && lines_ >= static_cast<long long>(header_.k) + 1; }

  // What the end of a line means depends on lines_, which is raised only at the bottom; until then
  // the current line's number is lines_ + 1.
  void EndLine() {
    using Status = SpaceDelimitedData::Status;
    if (InEntries()) {
      EndEntry();
    } else if (lines_ == 0) {
      d_.encoding = LookAtTextStart(start_);
      // The mark would otherwise stand in front of k and make the header invalid.
      if (d_.encoding == TextStart::Utf8Mark) kept_.erase(0, kUtf8Mark.size());
      if (d_.encoding != TextStart::Plain && d_.encoding != TextStart::Utf8Mark) {
        Settle(Status::Encoding, {});
        return;
      }
      // Looked for only after other encodings are ruled out, because in UTF-16 zero bytes are
      // parts of ordinary characters. The text before the first one is kept for the message.
      if (kept_.find('\0') != std::string::npos) {
        kept_.resize(kept_.find('\0'));
        ZeroByte();
        return;
      }
      header_ = ReadSpaceDelimitedHeader(TextFileToUtf8(kept_));
      headerRead_ = true;
      if (header_.valid) d_.k = header_.k;
      if (!header_.valid) {
        Settle(Status::NoVariableCount, header_.kText);
      } else if (header_.k <= 0) {
        // The missing-value code goes through the same reader as the entries, so both accept the
        // same notation.
        Settle(Status::NoVariables, {});
      } else if (const auto code = readEntry_(header_.mText); !code) {
        Settle(Status::BadMissingCode, header_.mText);
      } else {
        d_.missingCode = *code;
      }
    } else {
      // TABs become blanks before trimming, so they vanish from both ends of a name. An empty line
      // gives an empty name, which keeps names and columns in step.
      d_.names.push_back(Trim(Untabbed(TextFileToUtf8(kept_))));
    }
    kept_.clear();
    open_ = false;
    entriesOnLine_ = 0;
    ++lines_;
  }

  // A zero byte on the line being read, which no text or number holds.
  void ZeroByte() {
    d_.badLine = lines_ + 1;
    // Entries are counted from 1 on their line; 0 says that the byte lies in the header or a name,
    // and the message then mentions no entry.
    d_.badEntry = InEntries() ? entriesOnLine_ + 1 : 0;
    Settle(SpaceDelimitedData::Status::ZeroByte, TextFileToUtf8(InEntries() ? entry_ : kept_));
  }

  void EndEntry() {
    // Runs of blanks, TABs and empty lines come here with nothing collected and count as no entry.
    if (entry_.empty() || done_) return;
    std::string text = TextFileToUtf8(entry_);
    // The dots are added before the text is read, so the reader is given the cut entry with its
    // mark and not a shortened number.
    if (entryCut_) text += "...";
    entry_.clear();
    entryCut_ = false;
    const auto v = readEntry_(text);
    if (!v) {
      d_.badText = std::move(text);
      d_.badLine = lines_ + 1;
      d_.entries = count_;
      Settle(SpaceDelimitedData::Status::BadEntry, d_.badText);
      return;
    }
    ++count_;
    ++entriesOnLine_;
    // What a data set cannot hold is only counted.
    if (count_ <= kMaxObservations * header_.k) {
      entries_.push_back(*v);
    } else if (!entries_.empty()) {
      // With k = 2, 65534 entries are stored; the next one releases them all, and from then on
      // only count_ grows. Finish still needs the full count to tell a broken last observation
      // from too many observations.
      entries_.clear();
      entries_.shrink_to_fit();
    }
  }

  void Settle(SpaceDelimitedData::Status status, const std::string& badText) {
    d_.status = status;
    // EndEntry has already put the text into d_.badText and passes that same string, so it is not
    // assigned to itself.
    if (status != SpaceDelimitedData::Status::BadEntry) d_.badText = badText;
    done_ = true;
  }

  // Only a reference: the reader must outlive the parser, which is why the callers keep theirs in
  // a local variable.
  const EntryReader& readEntry_;
  SpaceDelimitedData d_;
  SpaceDelimitedHeader header_;
  bool headerRead_ = false;
  bool done_ = false;
  bool open_ = false;
  bool pendingCr_ = false;
  bool entryCut_ = false;
  long long lines_ = 0;  // lines ended so far
  long long count_ = 0;  // entries read
  long long entriesOnLine_ = 0;
  std::string kept_, entry_;
  std::vector<double> entries_;
};

constexpr std::size_t kFileBlock = std::size_t{1} << 20;

}  // namespace

SpaceDelimitedData ReadSpaceDelimitedText(std::string_view bytes, const EntryReader& given) {
  const EntryReader readEntry = given ? given : EntryReader(DefaultEntry);
  SpaceDelimitedParser parser(readEntry);
  parser.Feed(bytes);
  return parser.Finish();
}

// Returns true for faulty content too, so the caller has to look at the status as well. When
// opening or reading fails, data is left as it was.
bool ReadSpaceDelimitedFile(const std::filesystem::path& path, SpaceDelimitedData& data, const EntryReader& given,
                            std::string* cause) {
  RegularFile file(path);
  if (!file.ok()) {
    if (cause) *cause = file.cause();
    return false;
  }
  const EntryReader readEntry = given ? given : EntryReader(DefaultEntry);
  SpaceDelimitedParser parser(readEntry);
  std::string block(kFileBlock, '\0');
  for (uint64_t at = 0;;) {
    const std::size_t got = file.ReadAt(at, block.size(), block.data());
    // Checked before got == 0: a failed read taken for the end of the file would pass off the part
    // read so far as the whole.
    if (file.readError() != 0) {
      if (cause) *cause = ErrorText(file.readError());
      return false;
    }
    if (got == 0 || !parser.Feed(std::string_view(block.data(), got))) break;
    at += got;
  }
  data = parser.Finish();
  return true;
}

bool ReadSpaceDelimitedPreview(const std::filesystem::path& path, SpaceDelimitedPreview& preview, std::string* cause) {
  preview = {};
  RegularFile file(path);
  if (!file.ok()) {
    if (cause) *cause = file.cause();
    return false;
  }
  // Lines shown when the first line gives no usable k; otherwise endLine sets the limit to k + 11.
  // With k = 3 that is 14: the header, three names and ten lines of entries.
  std::size_t limit = 50;
  std::string line, start;  // start: the file's first bytes, for its encoding
  bool open = false, pendingCr = false, cut = false;
  // The first line is treated apart: its encoding is looked at, a UTF-8 mark is removed, and the
  // limit is set from its k. That is why preview.lines is tested before the push.
  const auto endLine = [&] {
    if (preview.lines.empty()) {
      preview.encoding = LookAtTextStart(start);
      if (preview.encoding == TextStart::Utf8Mark) line.erase(0, kUtf8Mark.size());
    }
    // A line cut inside a character loses the character, not its reading
    // as UTF-8.
    if (cut) line.resize(Utf8Complete(line));
    std::string shown = TextFileToUtf8(line);
    if (cut) shown += " ...";
    if (preview.lines.empty()) {
      const SpaceDelimitedHeader h = ReadSpaceDelimitedHeader(shown);
      if (h.valid && h.k >= 1) limit = static_cast<std::size_t>(h.k) + 11;
    }
    preview.lines.push_back(std::move(shown));
    line.clear();
    open = cut = false;
  };
  std::string block(64 * 1024, '\0');
  uint64_t at = 0;
  while (at < kPreviewBytes) {
    const std::size_t got = file.ReadAt(at, std::min<uint64_t>(block.size(), kPreviewBytes - at), block.data());
    if (file.readError() != 0) {
      if (cause) *cause = ErrorText(file.readError());
      return false;
    }
    if (got == 0) break;
    if (start.size() < kTextStartBytes) start.append(block.data(), std::min(got, kTextStartBytes - start.size()));
    for (std::size_t i = 0; i < got; ++i) {
      const char c = block[i];
      if (c == '\n' && pendingCr) {
        pendingCr = false;
        continue;
      }
      pendingCr = c == '\r';
      // A file with nothing but line ends is not empty.
      preview.empty = false;
      // Tested before the byte is used, so a file that ends exactly with the last line shown is
      // not said to hold more. The LF of a CR LF pair was skipped above and does not count as more
      // either.
      if (preview.lines.size() == limit) {
        // One byte past the lines shown: the file holds more.
        preview.more = true;
        return true;
      }
      if (c == '\r' || c == '\n') {
        endLine();
        continue;
      }
      open = true;
      if (line.size() < kPreviewLineWidth)
        line += c;
      else
        cut = true;
    }
    at += got;
  }
  // The preview stops at its size even inside a line: what was read of it
  // is shown, and the file holds more.
  if (at >= kPreviewBytes && at < file.size()) preview.more = true;
  if (open && preview.lines.size() < limit) {
    // The reading stopped inside this line, so it gets the dots even if it is narrower than the
    // width limit.
    if (preview.more) cut = true;
    endLine();
  }
  return true;
}

std::string SpaceDelimitedEncodingMessage(TextStart encoding, const std::string& path) {
  return "File " + path + " is written in " + TextStartName(encoding) +
         ", which the text import does not read: it reads text in UTF-8 or in the Windows code page (ANSI). Save the "
         "file in a text editor as UTF-8 text and import it again.";
}

// Gives an empty text for a successful read, so an empty result means there is nothing to report.
std::string SpaceDelimitedFailureMessage(const SpaceDelimitedData& d, const std::string& path) {
  using Status = SpaceDelimitedData::Status;
  switch (d.status) {
    case Status::Read:
      return {};
    case Status::Empty:
      return "File " + path + " is empty: it holds no data.";
    case Status::NoVariableCount:
      return "The first line of file " + path + " does not begin with the number of variables (k).";
    case Status::NoVariables:
      return "The number of variables in the first line of file " + path + " is k =" + NumToText(d.k) +
             ": a data file needs at least one variable.";
    case Status::BadMissingCode:
      return "The missing value code m = " + d.badText + " in the first line of file " + path + " is not a number.";
    case Status::TooFewNames:
      return "File " + path + " ends before the names of its" + NumToText(d.k) + " variables.";
    case Status::BadEntry:
      // A number too large to hold is told apart from text that is no number, since both come back
      // from the reader without a value.
      return "Line" + NumToText(static_cast<double>(d.badLine)) + " of file " + path + " holds \"" + d.badText +
             (NumberBeyondRange(d.badText) ? "\", which lies beyond the largest number Tavolin holds, " +
                                                 WholeExact(std::numeric_limits<double>::max()) + "."
                                           : "\", which is not a number.");
    case Status::NotWholeObservations:
      return "Number of observations is not a natural number!";
    case Status::NoObservations:
      return "File " + path + " holds variable names but no data entries.";
    case Status::TooManyObservations:
      return "However, the number of observations is beyond the capacity (maximal 32767 observations) of Tavolin!";
    case Status::Encoding:
      return SpaceDelimitedEncodingMessage(d.encoding, path);
    case Status::ZeroByte:
      return "Line" + NumToText(static_cast<double>(d.badLine)) + " of file " + path +
             " holds a zero byte (a character of code 0, which no text or number holds)" +
             (d.badEntry > 0 ? " in its entry" + NumToText(static_cast<double>(d.badEntry)) : std::string()) +
             (d.badText.empty() ? std::string() : ", after \"" + d.badText + "\"") +
             ". The file may have been damaged, or cut short while it was written: remove the zero byte in a text "
             "editor and import the file again.";
  }
  return {};
}

// Writes the layout that the parser reads. k is taken from the number of names, so values needs as
// many columns, and a name must hold no line break or it would be read back as two. The text is
// built as UTF-8 and converted to the Windows code page 1252 in one go at the end.
std::string SpaceDelimitedText(const std::vector<std::string>& names, double missingCode,
                               const Eigen::MatrixXd& values) {
  std::string s = std::to_string(names.size()) + " " + NumToFileText(missingCode) + "\r\n";
  for (const auto& name : names) s += name + "\r\n";
  for (Eigen::Index t = 0; t < values.rows(); ++t) {
    for (Eigen::Index j = 0; j < values.cols(); ++j) s += (j ? " " : "") + NumToFileText(values(t, j));
    s += "\r\n";
  }
  return Utf8ToCp1252(s);
}

// The whole text is built in memory before the file is replaced; the return value and cause come
// from that replacement.
bool WriteSpaceDelimitedFile(const std::filesystem::path& path, const std::vector<std::string>& names,
                             double missingCode, const Eigen::MatrixXd& values, std::string* cause) {
  return ReplaceFileContents(path, SpaceDelimitedText(names, missingCode, values), {}, cause);
}

}  // namespace tav
