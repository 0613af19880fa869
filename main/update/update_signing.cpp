/*
 * Builds and signs the manifest of an update folder. UpdateFolderFiles reads the folder into pairs
 * of name and bytes, the form in which SignedManifestOf takes its files; that one hashes each
 * file, writes the body from the release and the entries, and signs it.
 */
#include "main/update/update_signing.h"

#include <algorithm>
#include <filesystem>

#include "files/file_replace.h"
#include "files/update_lists.h"
#include "files/update_manifest.h"
#include "platform/update/signature.h"

namespace tav::update {
namespace fs = std::filesystem;

std::optional<std::string> SignedManifestOf(const UpdateRelease& release,
                                            const std::vector<std::pair<std::string, std::string>>& files,
                                            const std::string& privateKeyPem) {
  if (release.sequence == 0 || !IsRealDay(release.day)) return std::nullopt;
  std::vector<ManifestEntry> entries;
  entries.reserve(files.size());
  for (const auto& [name, bytes] : files) {
    if (!GuardedRelativeName(name)) return std::nullopt;
    entries.push_back({name, bytes.size(), HexOfBytes(ui::Sha256(bytes))});
  }
  // The signature covers this exact text, so the same string goes to the signer and into the
  // manifest; a body built anew or altered in between would not match it.
  const std::string body = ManifestBody(release, entries);
  const auto signature = ui::SignEd25519(privateKeyPem, body);
  if (!signature) return std::nullopt;
  return SignedManifestText(body, *signature);
}

std::vector<std::pair<std::string, std::string>> UpdateFolderFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  auto take = [&files](const fs::path& path, const std::string& name) {
    std::string bytes;
    if (name != kManifestFile && ReadFileContents(path, bytes)) files.emplace_back(name, std::move(bytes));
  };
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec)) {
      take(e.path(), name);
    } else if (e.is_directory(ec)) {
      for (const auto& sub : fs::directory_iterator(e.path(), ec)) {
        if (sub.is_regular_file(ec)) take(sub.path(), name + "\\" + sub.path().filename().string());
      }
    }
  }
  // A directory is walked in no fixed order; sorting by name gives the same list, and so the same
  // body, for the same files.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace tav::update
