/*
 * Turns manifest text into a Manifest and back, and does the same for the short release record.
 * ReadManifest goes through the text once, from the fixed head over the release line and the
 * entries to the signature line, and its helpers accept just one spelling of a number, day or
 * hash. The bytes before the signature line are therefore kept as they came, for the caller to
 * check the signature against. A Manifest returned from here is well formed, but its signature has
 * not been verified.
 */
#include "files/update_manifest.h"

#include <algorithm>
#include <set>

#include "files/update_lists.h"

namespace tav {
namespace {

// The line end is part of the head, so a longer first line does not match and reading goes on
// right at the second line.
constexpr std::string_view kManifestHead = "TAVOLIN UPDATE MANIFEST 2\r\n";
constexpr std::string_view kReleaseMark = "RELEASE ";
constexpr std::string_view kSignatureMark = "SIGNATURE ";

// A number as the writer writes it: decimal digits, no leading zero (so that
// a text read back and written again is the same text), at most 12 digits.
std::optional<uint64_t> CanonicalNumber(std::string_view digits) {
  // "0" and "12" pass; "", "012" and "+12" do not. Twelve digits fit easily into 64 bits.
  if (digits.empty() || digits.size() > 12 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  uint64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "yyyy-mm-dd" of a real day, written with all its digits.
std::optional<CalendarDay> ReadDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::string_view fields[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
  for (int i = 0; i < 3; ++i) {
    for (char c : fields[i]) {
      if (c < '0' || c > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  const CalendarDay d{parts[0], parts[1], parts[2]};
  // DayText writes the year without padding, so a year below 1000 could not be written back in ten
  // characters.
  if (!IsRealDay(d) || d.year < 1000) return std::nullopt;
  return d;
}

std::string DayText(const CalendarDay& d) {
  return std::to_string(d.year) + "-" + TwoDigits(d.month) + "-" + TwoDigits(d.day);
}

// The text after the blank must be a day of exactly ten characters, so nothing can trail it.
// "RELEASE 12 2014-06-04" gives sequence 12; sequence 0 is refused.
std::optional<UpdateRelease> ReadReleaseLine(std::string_view line) {
  if (line.substr(0, kReleaseMark.size()) != kReleaseMark) return std::nullopt;
  line.remove_prefix(kReleaseMark.size());
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto sequence = CanonicalNumber(line.substr(0, blank));
  const auto day = ReadDay(line.substr(blank + 1));
  if (!sequence || *sequence == 0 || !day) return std::nullopt;
  return UpdateRelease{*sequence, *day};
}

// Capital letters give -1 as well, so that a hash has only one spelling.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<ManifestEntry> ReadManifestLine(std::string_view line) {
  const size_t first = line.find(' ');
  // The first blank must stand right after 64 characters; a line without a blank fails here too,
  // since npos is not 64.
  if (first != 64) return std::nullopt;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  ManifestEntry e;
  e.sha256 = std::string(line.substr(0, 64));
  // Called only to test the digits; the entry keeps the hash as hex text.
  if (!BytesOfHex(e.sha256)) return std::nullopt;
  const auto size = CanonicalNumber(line.substr(first + 1, second - first - 1));
  if (!size || *size > kLargestUpdateFile) return std::nullopt;
  e.size = *size;
  // The name is all that follows the second blank, so it may contain blanks itself.
  e.name = std::string(line.substr(second + 1));
  if (!GuardedRelativeName(e.name)) return std::nullopt;
  return e;
}

}  // namespace

std::string HexOfBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The loop variable is unsigned so that c >> 4 stays within 0 to 15 for bytes of 128 and more.
  // Byte 175 gives "af".
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

// An odd length or a character outside 0-9 and a-f gives nullopt. Empty input gives an empty
// string, not nullopt, so callers that need a certain length must check it.
std::optional<std::string> BytesOfHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

std::optional<Manifest> ReadManifest(std::string_view text, std::string* why) {
  auto refuse = [why](const std::string& what) -> std::optional<Manifest> {
    if (why) *why = what;
    return std::nullopt;
  };
  if (text.substr(0, kManifestHead.size()) != kManifestHead) return refuse("its first line is not that of a manifest");
  Manifest m;
  std::set<std::string> names;
  size_t at = kManifestHead.size();
  const size_t releaseEnd = text.find("\r\n", at);
  const auto release =
      releaseEnd == std::string_view::npos ? std::nullopt : ReadReleaseLine(text.substr(at, releaseEnd - at));
  if (!release) return refuse("it names no release with its number and day");
  m.release = *release;
  at = releaseEnd + 2;
  for (int lineNumber = 3; at < text.size(); ++lineNumber) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) return refuse("its last line does not end");
    const std::string_view line = text.substr(at, end - at);
    // Tested before the line is read as an entry, because this is the only way out of the loop
    // with a result.
    if (line.substr(0, kSignatureMark.size()) == kSignatureMark) {
      const auto signature = BytesOfHex(line.substr(kSignatureMark.size()));
      if (!signature || signature->size() != 64) return refuse("its signature line is damaged");
      // Bytes after the signature line would not be covered by it, so its CR LF must be the end of
      // the text.
      if (end + 2 != text.size()) return refuse("something follows its signature");
      // Copied from the text up to the start of this line rather than written anew, so that a
      // signature is checked over the very bytes received.
      m.signedPart = std::string(text.substr(0, at));
      m.signature = *signature;
      return m;
    }
    auto entry = ReadManifestLine(line);
    if (!entry) return refuse("line " + std::to_string(lineNumber) + " is no entry of a file that may be installed");
    if (!names.insert(entry->name).second) return refuse("it names " + entry->name + " twice");
    m.entries.push_back(std::move(*entry));
    at = end + 2;
  }
  return refuse("it has no signature");
}

// Writes the fields unchecked; an entry that ReadManifestLine would refuse makes a manifest that
// cannot be read back.
std::string ManifestBody(const UpdateRelease& release, const std::vector<ManifestEntry>& entries) {
  std::string body(kManifestHead);
  body += std::string(kReleaseMark) + std::to_string(release.sequence) + " " + DayText(release.day) + "\r\n";
  for (const auto& e : entries) body += e.sha256 + " " + std::to_string(e.size) + " " + e.name + "\r\n";
  return body;
}

// The body must end in CR LF, as that of ManifestBody does, or the signature mark would not begin
// a line.
std::string SignedManifestText(const std::string& body, std::string_view signature) {
  return body + std::string(kSignatureMark) + HexOfBytes(signature) + "\r\n";
}

std::string ReleaseRecordText(const UpdateRelease& r) {
  return std::to_string(r.sequence) + "," + std::to_string(r.day.year) + "," + std::to_string(r.day.month) + "," +
         std::to_string(r.day.day) + "\r\n";
}

std::optional<UpdateRelease> ReadReleaseRecord(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::optional<uint64_t> numbers[4];
  for (auto& n : numbers) {
    // Without a comma the rest of the text is the field. A missing field is empty and fails in
    // CanonicalNumber; a fifth one is left over and fails after the loop.
    const size_t comma = std::min(text.find(','), text.size());
    n = CanonicalNumber(text.substr(0, comma));
    if (!n) return std::nullopt;
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  if (!text.empty()) return std::nullopt;
  // The numbers may have twelve digits, so they are capped before the cast to int. A month or day
  // capped to 99 then fails in IsRealDay.
  const CalendarDay day{static_cast<int>(std::min<uint64_t>(*numbers[1], 9999)),
                        static_cast<int>(std::min<uint64_t>(*numbers[2], 99)),
                        static_cast<int>(std::min<uint64_t>(*numbers[3], 99))};
  if (*numbers[0] == 0 || !IsRealDay(day)) return std::nullopt;
  return UpdateRelease{*numbers[0], day};
}

std::string ReleaseText(const UpdateRelease& r) {
  return "release " + std::to_string(r.sequence) + " of " + ListedDateText(r.day);
}

// The pointer leads into manifest.entries and holds only while the manifest lives and its entries
// stay unchanged.
const ManifestEntry* FindManifestEntry(const Manifest& manifest, std::string_view name) {
  auto it = std::find_if(manifest.entries.begin(), manifest.entries.end(),
                         [&](const ManifestEntry& e) { return e.name == name; });
  return it == manifest.entries.end() ? nullptr : &*it;
}

}  // namespace tav
