// The space-delimited text reader takes any bytes: a file it reads holds
// exactly k columns of (entries / k) rows, and written again it reads back
// to the same values. Read from a file as it streams in it reads the same,
// and the preview of the file shows no more than its limits.
#include <string>

#include "data/space_delimited_file.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(textfile) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tav::SpaceDelimitedData d = tav::ReadSpaceDelimitedText(bytes);

  const std::string path = tav::test::ScratchFile("fuzz.txt", data, size);
  tav::SpaceDelimitedData streamed;
  if (!tav::ReadSpaceDelimitedFile(path, streamed)) __builtin_trap();
  if (streamed.status != d.status || streamed.entries != d.entries || streamed.names != d.names ||
      streamed.values.rows() != d.values.rows() || streamed.values.cols() != d.values.cols())
    __builtin_trap();
  tav::SpaceDelimitedPreview preview;
  if (!tav::ReadSpaceDelimitedPreview(path, preview)) __builtin_trap();
  if (preview.lines.size() > 32767 + 11 || preview.empty != (size == 0)) __builtin_trap();
  for (const auto& line : preview.lines)
    if (line.size() > 3 * tav::kPreviewLineWidth + 4) __builtin_trap();  // a byte may be 3 in UTF-8

  if (d.status != tav::SpaceDelimitedData::Status::Read) {
    if (d.values.size() != 0) __builtin_trap();
    return 0;
  }
  if (d.k < 1 || d.values.cols() != d.k || d.values.rows() * d.k != d.entries) __builtin_trap();
  if (d.values.rows() < 1 || d.values.rows() > 32767) __builtin_trap();
  if (static_cast<int>(d.names.size()) != d.k) __builtin_trap();
  if (!d.values.allFinite()) return 0;
  const tav::SpaceDelimitedData again =
      tav::ReadSpaceDelimitedText(tav::SpaceDelimitedText(d.names, d.missingCode, d.values));
  if (again.status != tav::SpaceDelimitedData::Status::Read || again.values != d.values) __builtin_trap();
  return 0;
}
