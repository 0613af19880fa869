#pragma once
// The files a linear estimation (least squares, two-stage least squares)
// leaves in the data folder beside ROUTE.TMP and WALDT.TMP, for the
// post-estimation programs:
// - the single series U.TMP (residuals) and G.TMP (fitted values) in the
//   VariableFile layout (files/variable_file.h) with a count of 1;
// - DG.TMP, a byte copy of X.TMP (a linear model's derivatives are its
//   regressors);
// - NLTREND.TMP, the nonlinear time trend: one quoted name line and then one
//   value a line, without a count line;
// - x1xinv.tmp, (X'X)^-1: its k*k values row by row, one number a line;
// - OUTPUT.TMP, the session text: the text as the results window shows it,
//   lines ended by CR LF, in the Windows code page on disk;
// - the two-stage files XX.TMP (regressors), ZZ.TMP (instruments) and
//   ZTMP.TMP (the instrument candidates kept), VariableFile layout all.
// Numbers are written in the fewest digits that read back as the same double;
// readers take LF alone too and refuse a file cut short. No reader creates
// the file it reads.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"
#include "files/variable_file.h"

namespace tav {

inline constexpr const char* kResidualFile = "U.TMP";
inline constexpr const char* kResponseFile = "G.TMP";
inline constexpr const char* kDerivativeFile = "DG.TMP";
inline constexpr const char* kTrendFile = "NLTREND.TMP";
inline constexpr const char* kInverseMomentFile = "x1xinv.tmp";
inline constexpr const char* kSessionTextFile = "OUTPUT.TMP";
inline constexpr const char* kIvRegressorFile = "XX.TMP";
inline constexpr const char* kIvInstrumentFile = "ZZ.TMP";
inline constexpr const char* kKeptInstrumentFile = "ZTMP.TMP";

// One named series over every observation of the data set (missing ones hold
// the data set's missing-value code).
struct NamedSeries {
  std::string name;
  Eigen::VectorXd values;

  friend bool operator==(const NamedSeries& a, const NamedSeries& b) {
    return a.name == b.name && a.values.size() == b.values.size() && (a.values.array() == b.values.array()).all();
  }
};

// U.TMP, G.TMP: the VariableFile layout with one series. Replaces the file;
// false on failure (the old file then untouched).
bool WriteSingleSeriesFile(const std::filesystem::path& path, const NamedSeries& series);
// A failure, with its cause, when the file is missing, not in the layout,
// holds other than one series, or (observations 0 or more) another number of
// observations.
ReadResult<NamedSeries> ReadSingleSeriesFile(const std::filesystem::path& path, int observations = -1);

// NLTREND.TMP: the quoted name, then the values. Replaces the file.
bool WriteTrendFile(const std::filesystem::path& path, const NamedSeries& trend);
// A failure when missing, empty, cut short, a value line holds no number, or
// (observations 0 or more) the number of values differs.
ReadResult<NamedSeries> ReadTrendFile(const std::filesystem::path& path, int observations = -1);

// x1xinv.tmp: a square matrix row by row. false when the matrix is not
// square or the file cannot be written.
bool WriteInverseMomentFile(const std::filesystem::path& path, const Eigen::MatrixXd& inverse);
// A failure when missing, cut short, a line holds no number, or the count of
// values is no square (of at least 1), or (order 1 or more) not order^2.
ReadResult<Eigen::MatrixXd> ReadInverseMomentFile(const std::filesystem::path& path, int order = -1);

// DG.TMP from X.TMP: the same bytes. false when the source cannot be read or
// the copy not written.
bool CopyHandOverFile(const std::filesystem::path& from, const std::filesystem::path& to);

// OUTPUT.TMP written whole: the text (its own line breaks CR LF) and one
// more CR LF. Replaces the file.
bool WriteSessionText(const std::filesystem::path& path, std::string_view text);
// The lines (UTF-8) as the session text files OUTPUT.TMP and OUTPUT.TXT hold
// them: each followed by CR LF, in the Windows code page.
std::string SessionTextBytes(const std::vector<std::string>& lines);
// OUTPUT.TMP extended: each line followed by CR LF, after what the file
// holds (a missing file is begun), all or nothing (files/append_file.h).
bool AppendSessionLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The lines of OUTPUT.TMP in UTF-8; a line ends at CR LF, CR or LF, and a
// last line without an end is kept. An empty file has no lines; a failure when
// the file is missing or cannot be read, with the cause.
ReadResult<std::vector<std::string>> ReadSessionLines(const std::filesystem::path& path);

// The series of a set whose names keep says to keep, in the set's order (the
// two-stage files are such selections of X.TMP and Z.TMP).
SeriesSet KeepSeries(const SeriesSet& set, const std::function<bool(const std::string& name)>& keep);

}  // namespace tav
