#pragma once
// The files the time-varying cointegration test leaves in the data folder
// for the user: TVCOINT1.TXT, TVCOINT2.TXT, ... (one a cointegrating
// vector, in the suite's space-delimited data format: "k+1 0", the names
// "t = time" and "beta(t) for <series> (m =<m>)", then a line a period: its
// time and the vector's k coefficients, each number as the suite writes it
// followed by a blank, in print zones of 14 characters) and
// TVCOINT_README.TXT, which says what they hold. Lines end in CR LF.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "files/read_failure.h"

namespace tav {

inline constexpr const char* kTvCointReadmeFile = "TVCOINT_README.TXT";
// What a new test removes first: the plot files of an earlier one, more or
// fewer, and its read-me.
inline constexpr const char* kTvCointFilePattern = "TVCOINT*.TXT";
// TVCOINT<j>.TXT, j from 1.
std::string TvCointPlotFileName(int j);

struct TvCointPlotData {
  int order = 0;                   // m, named in the column names
  std::vector<std::string> names;  // the k series
  std::vector<double> time;        // n: the periods as numbers (1974.3)
  Eigen::MatrixXd beta;            // n x k
};

bool WriteTvCointPlotFile(const std::filesystem::path& path, const TvCointPlotData& data);
// A failure when the file is missing, cut short or not of the layout above
// (a count that is not k + 1 and 0, names that are not those the writer
// writes, a line that is not k + 1 numbers).
ReadResult<TvCointPlotData> ReadTvCointPlotFile(const std::filesystem::path& path);

// The read-me: the text (its lines end in CR LF) and one more line end.
bool WriteTvCointReadme(const std::filesystem::path& path, const std::string& text);
ReadResult<std::vector<std::string>> ReadTvCointReadme(const std::filesystem::path& path);

}  // namespace tav
