// sign_update_folder KEY FOLDER SEQUENCE YYYY-MM-DD: writes FOLDER/UPDATE.MAN,
// the manifest of the folder's files as the release of that number and day,
// signed with the private update key in the PEM file KEY. Each release takes
// a number above the last one's: the updaters refuse a lower one.
// A tool of the release's signing machine; not installed with the suite.
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/file_replace.h"
#include "files/update_manifest.h"
#include "main/update/update_signing.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: sign_update_folder KEY.PEM FOLDER SEQUENCE YYYY-MM-DD\n");
    return 2;
  }
  tav::UpdateRelease release;
  int year = 0, month = 0, day = 0;
  char end = 0;
  const std::string sequence = argv[3];
  if (sequence.empty() || sequence.find_first_not_of("0123456789") != std::string::npos || sequence.size() > 12 ||
      std::sscanf(argv[4], "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) {
    std::fprintf(stderr, "the release needs a number and a day as 2016-03-01\n");
    return 2;
  }
  release.sequence = std::stoull(sequence);
  release.day = {year, month, day};
  std::string key;
  if (!tav::ReadFileContents(argv[1], key)) {
    std::fprintf(stderr, "cannot read the key %s\n", argv[1]);
    return 1;
  }
  const auto files = tav::update::UpdateFolderFiles(argv[2]);
  const auto manifest = tav::update::SignedManifestOf(release, files, key);
  if (!manifest) {
    std::fprintf(
        stderr,
        "no manifest: a name that is no plain name, a release without a number or a real day, or a key that is no "
        "Ed25519 private key\n");
    return 1;
  }
  if (!tav::ReplaceFileContents(std::filesystem::path(argv[2]) / tav::kManifestFile, *manifest)) {
    std::fprintf(stderr, "cannot write %s/%s\n", argv[2], tav::kManifestFile);
    return 1;
  }
  std::printf("%zu files signed\n", files.size());
  return 0;
}
