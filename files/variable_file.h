#pragma once
// VariableFile: the layout in which the suite's programs hand series to one
// another (Y.TMP, X.TMP, Z.TMP, U.TMP, G.TMP, DG.TMP, VARGARCH.TMP in the
// data folder). One item a line, CR LF line ends:
//   line 1          m, the number of series
//   lines 2..m+1    the series' names in double quotes
//   then            for t = 1..n, for k = 1..m: the value of series k at t
// n is the whole data set's length; missing observations hold the data set's
// missing-value code.
#include <Eigen/Core>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kYFile = "Y.TMP";
inline constexpr const char* kXFile = "X.TMP";
inline constexpr const char* kZFile = "Z.TMP";

struct SeriesSet {
  std::vector<std::string> names;  // m
  Eigen::MatrixXd values;          // n x m; column k - 1 holds series k

  friend bool operator==(const SeriesSet& a, const SeriesSet& b) {
    return a.names == b.names && a.values.rows() == b.values.rows() && a.values.cols() == b.values.cols() &&
           (a.values.array() == b.values.array()).all();
  }
};

// Replaces the file (written beside it and renamed); false on failure, the
// old file then untouched. The names must number as many as the columns.
bool WriteVariableFile(const std::filesystem::path& path, const SeriesSet& series);

// The series of the file; a failure, with its cause, when it is missing, empty, or not in the
// layout: a count that is no whole number or is negative, too few name
// lines, a value line that is no number, or values that do not fill whole
// observations (a file cut short). With observations 0 or more the file must
// hold exactly that many. Numbers are read back to the very doubles the
// writer wrote.
ReadResult<SeriesSet> ReadVariableFile(const std::filesystem::path& path, int observations = -1);

// The file of JoinSeries(first, second), written without joining the sets;
// false also when their numbers of observations differ.
bool WriteJoinedVariableFile(const std::filesystem::path& path, const SeriesSet& first, const SeriesSet& second);

// Both files of a time series model's X selection at once: path gets series
// (as WriteVariableFile writes it), joinedPath the file of JoinSeries(first,
// series) (as WriteJoinedVariableFile writes it), with series' values turned
// into text once for both. Each flag says whether its file was written.
struct PairWritten {
  bool file = false;
  bool joined = false;
};
PairWritten WriteVariableFileAndJoined(const std::filesystem::path& path, const SeriesSet& series,
                                       const std::filesystem::path& joinedPath, const SeriesSet& first);

// What the program keeps of the variable files it writes (nothing unless
// set). A window that reads the files the forms before it have just written
// takes them from memory: a read that finds the file on disk as it was
// written (the same file, size and times) takes a copy of the kept series,
// which are exactly what reading the file gives back, and a file written
// later that repeats a kept file's series copies their text from that file
// instead of making it again. Any other read reads the file.
enum class WrittenFileMemory {
  kOff,      // nothing kept; what was kept is let go
  kKeepNew,  // every file written from now on is kept, and what is kept is used
  kUseKept,  // what is kept is used, but no file written from now on is kept
};
void SetWrittenVariableFileMemory(WrittenFileMemory memory);

// Series sets side by side: the series of first, then those of second;
// nullopt when their numbers of observations differ (a set without series
// fits any).
std::optional<SeriesSet> JoinSeries(const SeriesSet& first, const SeriesSet& second);

}  // namespace tav
