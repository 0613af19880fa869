// sign_update_folder KEY FOLDER: writes FOLDER/UPDATE.MAN, the manifest of
// the folder's files signed with the private update key in the PEM file KEY.
// A tool of the release's signing machine; not installed with the suite.
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_replace.h"
#include "files/update_manifest.h"
#include "main/update/update_signing.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sign_update_folder KEY.PEM FOLDER\n");
    return 2;
  }
  std::string key;
  if (!tav::ReadFileContents(argv[1], key)) {
    std::fprintf(stderr, "cannot read the key %s\n", argv[1]);
    return 1;
  }
  const auto files = tav::update::UpdateFolderFiles(argv[2]);
  const auto manifest = tav::update::SignedManifestOf(files, key);
  if (!manifest) {
    std::fprintf(stderr, "no manifest: a name that is no plain name, or a key that is no Ed25519 private key\n");
    return 1;
  }
  if (!tav::ReplaceFileContents(std::filesystem::path(argv[2]) / tav::kManifestFile, *manifest)) {
    std::fprintf(stderr, "cannot write %s/%s\n", argv[2], tav::kManifestFile);
    return 1;
  }
  std::printf("%zu files signed\n", files.size());
  return 0;
}
