// The space-delimited text reader takes any bytes: a file it reads holds
// exactly k columns of (entries / k) rows, and written again it reads back
// to the same values.
#include <string>

#include "data/space_delimited_file.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(textfile) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const tav::SpaceDelimitedData d = tav::ReadSpaceDelimitedText(bytes);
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
