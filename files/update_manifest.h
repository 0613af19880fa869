#pragma once
// The manifest of an update folder on the web (UPDATE.MAN): every file the
// updaters may fetch from the folder, the folder's list included, with its
// size and SHA-256 hash, and a signature over the manifest made with the
// suite's update key, and the release it belongs to: a sequence number that
// each release raises and the release's day, so that an older release
// served again cannot pass for a newer one. Lines end in CR LF:
//   TAVOLIN UPDATE MANIFEST 2
//   RELEASE <sequence> <yyyy-mm-dd>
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

#include "files/update_dates.h"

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

struct UpdateRelease {
  uint64_t sequence = 0;  // 1 and up
  CalendarDay day;
  friend bool operator==(const UpdateRelease&, const UpdateRelease&) = default;
};

struct Manifest {
  std::string signedPart;  // the bytes the signature covers
  std::string signature;   // 64 bytes
  UpdateRelease release;
  std::vector<ManifestEntry> entries;
};

// The manifest, or nullopt when it is not one, with why (when given) saying
// what is wrong: a wrong first line, a release line missing or with no real
// day, a line that is no entry, a number not written as plain decimal
// digits without a leading zero, a name that fails the name guard
// (files/update_lists.h) or is given twice, a size above kLargestUpdateFile,
// no signature line or anything after it.
std::optional<Manifest> ReadManifest(std::string_view text, std::string* why = nullptr);
// The part to sign, and the whole text with its signature line.
std::string ManifestBody(const UpdateRelease& release, const std::vector<ManifestEntry>& entries);
std::string SignedManifestText(const std::string& body, std::string_view signature);
// The entry for a relative name (compared exactly), or null.
const ManifestEntry* FindManifestEntry(const Manifest& manifest, std::string_view name);

// The release an installation holds, as the updaters record it in the main
// folder with the files it brought ("sequence,year,month,day" and CR LF);
// nullopt for a text that is not one.
std::string ReleaseRecordText(const UpdateRelease& release);
std::optional<UpdateRelease> ReadReleaseRecord(std::string_view text);
// "release 12 of June 04, 2014"
std::string ReleaseText(const UpdateRelease& release);

std::string HexOfBytes(std::string_view bytes);
std::optional<std::string> BytesOfHex(std::string_view hex);

}  // namespace tav
