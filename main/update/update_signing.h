#pragma once
// Signing an update folder for the web: the manifest of its files, signed
// with the private half of the suite's update key. Run on the release's
// signing machine (sign_update_folder) and by the tests, which sign their
// own folders with a key of their own.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/update_manifest.h"

namespace tav::update {

// The text of UPDATE.MAN of the release for the files (relative name with
// "\" before a subfolder's file, and bytes); nullopt when a name fails the
// name guard, the release has no number or no real day, or the key is no
// Ed25519 private key.
std::optional<std::string> SignedManifestOf(const UpdateRelease& release,
                                            const std::vector<std::pair<std::string, std::string>>& files,
                                            const std::string& privateKeyPem);

// The files of an update folder and of its direct subfolders, UPDATE.MAN
// left out, in name order.
std::vector<std::pair<std::string, std::string>> UpdateFolderFiles(const std::string& folder);

}  // namespace tav::update
