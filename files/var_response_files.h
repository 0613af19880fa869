#pragma once
// The files the innovation responses of a VAR leave in the data folder for
// the forms after them. Lines end in CR LF.
//
// VARIR2.TMP, the responses for the plots: "H,m"; then for each response
// variable j and, inside it, each innovation i a block of the quoted plot
// title, the largest response of j (the vertical range of all its plots)
// and H + 1 lines "response,standard error", or "response" alone in the
// file of responses without standard errors (the VECM's).
// VARDECOMP.TMP, the variance decomposition table: one quoted line each.
// VARIRPL.TMP, the plot list: for each plot its quoted title and 1 when its
// picture has been saved, else 0. NOIRPLOT.TMP: the number (from 1) of the
// plot to show. Without NOIRPLOT.TMP the plot form starts at the first plot
// and makes its list anew.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"
#include "num/var/var_responses.h"

namespace tav {

inline constexpr const char* kResponsePlotFile = "VARIR2.TMP";
inline constexpr const char* kDecompositionFile = "VARDECOMP.TMP";
inline constexpr const char* kResponsePlotListFile = "VARIRPL.TMP";
inline constexpr const char* kResponsePlotNumberFile = "NOIRPLOT.TMP";

struct ResponsePlotBlock {
  std::string title;
  double peak = 0.0;
  std::vector<double> response, standardError;  // horizons 0..H; no standard errors: empty
};

struct ResponsePlots {
  int horizon = 0;
  int variables = 0;
  std::vector<ResponsePlotBlock> blocks;  // variables^2 of them, the response variable outer
};

// The blocks of the responses, titled with the names as the responses show them.
ResponsePlots MakeResponsePlots(const std::vector<std::string>& names, const VarResponses& responses);

bool WriteResponsePlotFile(const std::filesystem::path& path, const ResponsePlots& plots);
// A failure, with its cause, when the file is missing or cut short, when a
// count is out of range or a block is not a title, a number and H + 1 pairs
// of numbers.
ReadResult<ResponsePlots> ParseResponsePlotLines(const std::vector<std::string>& lines,
                                                 const std::filesystem::path& path);
ReadResult<ResponsePlots> ReadResponsePlotFile(const std::filesystem::path& path);

bool WriteDecompositionFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
// The lines without their quotes and without blanks at their right end.
ReadResult<std::vector<std::string>> ReadDecompositionFile(const std::filesystem::path& path);

struct ResponsePlotListEntry {
  std::string title;
  bool saved = false;
};
bool WriteResponsePlotList(const std::filesystem::path& path, const std::vector<ResponsePlotListEntry>& list);
ReadResult<std::vector<ResponsePlotListEntry>> ParseResponsePlotList(const std::vector<std::string>& lines,
                                                                     const std::filesystem::path& path);
ReadResult<std::vector<ResponsePlotListEntry>> ReadResponsePlotList(const std::filesystem::path& path);

bool WriteResponsePlotNumber(const std::filesystem::path& path, int plot);
// A failure when the file is missing, empty or not a number from 1.
ReadResult<int> ReadResponsePlotNumber(const std::filesystem::path& path);

}  // namespace tav
