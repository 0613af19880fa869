/*
 * Keeps one whole number in a text file, alone on its line when written and taken from the first
 * item when read.
 */
#include "files/full_size_file.h"

#include <string>

#include "files/list_file.h"

namespace tav {

bool WriteFullSizeFile(const std::filesystem::path& path, int mode) {
  return WriteLines(path.string(), {std::to_string(mode)});
}

ReadResult<int> ReadFullSizeFile(const std::filesystem::path& path) {
  const auto items = ReadListItems(path.string());
  // An empty list does not tell the cases apart, so the cause names all three.
  if (items.empty()) return ReadFailure::OfFile(path, "the file is missing, unreadable or empty");
  const auto mode = WholeNumberItem(items[0]);
  if (!mode) return ReadFailure::OfFile(path, "its first item is no whole number");
  return *mode;
}

}  // namespace tav
