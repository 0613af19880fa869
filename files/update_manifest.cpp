#include "files/update_manifest.h"

#include <algorithm>
#include <set>

#include "files/update_lists.h"

namespace tav {
namespace {

constexpr std::string_view kManifestHead = "TAVOLIN UPDATE MANIFEST 1\r\n";
constexpr std::string_view kSignatureMark = "SIGNATURE ";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<ManifestEntry> ReadManifestLine(std::string_view line) {
  const size_t first = line.find(' ');
  if (first != 64) return std::nullopt;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  ManifestEntry e;
  e.sha256 = std::string(line.substr(0, 64));
  if (!BytesOfHex(e.sha256)) return std::nullopt;
  const std::string_view size = line.substr(first + 1, second - first - 1);
  if (size.empty() || size.size() > 12) return std::nullopt;
  for (char c : size) {
    if (c < '0' || c > '9') return std::nullopt;
    e.size = e.size * 10 + static_cast<uint64_t>(c - '0');
  }
  if (e.size > kLargestUpdateFile) return std::nullopt;
  e.name = std::string(line.substr(second + 1));
  if (!GuardedRelativeName(e.name)) return std::nullopt;
  return e;
}

}  // namespace

std::string HexOfBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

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

std::optional<Manifest> ReadManifest(std::string_view text) {
  if (text.substr(0, kManifestHead.size()) != kManifestHead) return std::nullopt;
  Manifest m;
  std::set<std::string> names;
  size_t at = kManifestHead.size();
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, kSignatureMark.size()) == kSignatureMark) {
      const auto signature = BytesOfHex(line.substr(kSignatureMark.size()));
      if (!signature || signature->size() != 64 || end + 2 != text.size()) return std::nullopt;
      m.signedPart = std::string(text.substr(0, at));
      m.signature = *signature;
      return m;
    }
    auto entry = ReadManifestLine(line);
    if (!entry || !names.insert(entry->name).second) return std::nullopt;
    m.entries.push_back(std::move(*entry));
    at = end + 2;
  }
  return std::nullopt;
}

std::string ManifestBody(const std::vector<ManifestEntry>& entries) {
  std::string body(kManifestHead);
  for (const auto& e : entries) body += e.sha256 + " " + std::to_string(e.size) + " " + e.name + "\r\n";
  return body;
}

std::string SignedManifestText(const std::string& body, std::string_view signature) {
  return body + std::string(kSignatureMark) + HexOfBytes(signature) + "\r\n";
}

const ManifestEntry* FindManifestEntry(const Manifest& manifest, std::string_view name) {
  auto it = std::find_if(manifest.entries.begin(), manifest.entries.end(),
                         [&](const ManifestEntry& e) { return e.name == name; });
  return it == manifest.entries.end() ? nullptr : &*it;
}

}  // namespace tav
