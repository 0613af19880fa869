#pragma once
// The manifest of an update folder on the web (UPDATE.MAN): every file the
// updaters may fetch from the folder, the folder's list included, with its
// size and SHA-256 hash, and a signature over the manifest made with the
// suite's update key. Lines end in CR LF:
//   TAVOLIN UPDATE MANIFEST 1
//   <64 hex digits> <size> <relative name, "\" before a subfolder's file>
//   ...
//   SIGNATURE <128 hex digits>
// The signature covers every byte before its line. Only the reading and
// writing of the text are here; the checks of hash and signature are the
// platform's (platform/update/signature.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

inline constexpr const char* kManifestFile = "UPDATE.MAN";
// The public half of the update key, beside the programs in the main folder.
inline constexpr const char* kUpdateKeyFile = "UPDATEKEY.PEM";
// The most a manifest entry may announce; a larger file is refused.
inline constexpr uint64_t kLargestUpdateFile = uint64_t{1} << 30;

struct ManifestEntry {
  std::string name;
  uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

struct Manifest {
  std::string signedPart;  // the bytes the signature covers
  std::string signature;   // 64 bytes
  std::vector<ManifestEntry> entries;
};

// The manifest, or nullopt when it is not one: a wrong first line, a line
// that is no entry, a name that fails the name guard (files/update_lists.h)
// or is given twice, a size above kLargestUpdateFile, no signature line or
// anything after it.
std::optional<Manifest> ReadManifest(std::string_view text);
// The part to sign, and the whole text with its signature line.
std::string ManifestBody(const std::vector<ManifestEntry>& entries);
std::string SignedManifestText(const std::string& body, std::string_view signature);
// The entry for a relative name (compared exactly), or null.
const ManifestEntry* FindManifestEntry(const Manifest& manifest, std::string_view name);

std::string HexOfBytes(std::string_view bytes);
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace tav
