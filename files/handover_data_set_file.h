#pragma once
// The data set a hand-over set of the data folder was made from
// (SETDATA.TMP): the file number, size and last-write time of the data set's
// two files when the set was committed, one line each, "number size time"
// (the time in nanoseconds since 1970). Every program that changes or
// installs a data set renames a new file into place, which has another
// number, so the stamp changes with it: a set whose stamp is that of the
// current data set was made from it.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace tav {

inline constexpr const char* kHandOverDataSetFile = "SETDATA.TMP";

struct FileStamp {
  std::uint64_t number = 0;
  std::uint64_t size = 0;
  std::int64_t time = 0;
  bool operator==(const FileStamp&) const = default;
};
struct DataSetStamp {
  FileStamp values, names;
  bool operator==(const DataSetStamp&) const = default;
};

// The stamp of the data set whose files are values and names; nullopt when
// either is not a regular file.
std::optional<DataSetStamp> StampOfDataSet(const std::filesystem::path& values, const std::filesystem::path& names);

bool WriteDataSetStamp(const std::filesystem::path& path, const DataSetStamp& stamp);
// nullopt when the file is missing, cannot be read or holds anything else.
std::optional<DataSetStamp> ReadDataSetStamp(const std::filesystem::path& path);

}  // namespace tav
