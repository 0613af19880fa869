/*
 * Builds the plots of a VAR's innovation responses and moves them, the decomposition table, the
 * plot list and the number of the plot to show to and from their files. MakeResponsePlots lays out
 * the blocks that WriteResponsePlotFile stores, and ParseResponsePlotLines rebuilds them in the
 * same order. The Parse functions work on lines already loaded, and the matching Read functions
 * only add the loading, so both ways in share the same checks.
 */
#include "files/var_response_files.h"

#include <sstream>

#include "files/handover_lines.h"
#include "text/var/var_response_text.h"

namespace tav {
namespace {

// The most variables and horizons a response file may claim: far beyond
// what a VAR of a few series and a horizon of a few years ever writes, so
// that a damaged count is refused before it asks for memory.
constexpr int kMaxVariables = 100;
constexpr int kMaxHorizon = 100000;

// Cuts at every comma: "8,2" gives "8" and "2". An empty line gives no fields, which the callers'
// size checks then refuse.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream cells(line);
  for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
  return fields;
}

std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Response variable j is the outer loop and innovation i the inner one, so with m names the block
// of (j, i) stands at j * m + i. Both lists in responses need a matrix for each horizon, since one
// k indexes the two.
ResponsePlots MakeResponsePlots(const std::vector<std::string>& names, const VarResponses& responses) {
  ResponsePlots plots;
  // The first matrix is horizon 0, so five matrices give a horizon of 4.
  plots.horizon = static_cast<int>(responses.response.size()) - 1;
  plots.variables = static_cast<int>(names.size());
  // One peak for each response variable, repeated in all blocks of its row so that these plots
  // share a scale.
  const Eigen::VectorXd peak = ResponsePeaks(responses.response);
  for (size_t j = 0; j < names.size(); ++j)
    for (size_t i = 0; i < names.size(); ++i) {
      ResponsePlotBlock b;
      b.title = ResponsePlotTitle(names, j, i);
      b.peak = peak(static_cast<Eigen::Index>(j));
      for (size_t k = 0; k < responses.response.size(); ++k) {
        const auto jj = static_cast<Eigen::Index>(j), ii = static_cast<Eigen::Index>(i);
        b.response.push_back(responses.response[k](jj, ii));
        b.standardError.push_back(responses.standardError[k](jj, ii));
      }
      plots.blocks.push_back(std::move(b));
    }
  return plots;
}

bool WriteResponsePlotFile(const std::filesystem::path& path, const ResponsePlots& plots) {
  WrittenLines lines;
  lines.integers({plots.horizon, plots.variables});
  for (const ResponsePlotBlock& b : plots.blocks) {
    lines.text(b.title);
    lines.number(b.peak);
    // Standard errors, when there are any, must be as many as the responses. The blocks must also
    // agree on having them, because the reader judges the whole file by its first response line.
    for (size_t k = 0; k < b.response.size(); ++k)
      if (b.standardError.empty())
        lines.number(b.response[k]);
      else
        lines.numbers({b.response[k], b.standardError[k]});
  }
  return ReplaceWithWrittenLines(path, lines);
}

ReadResult<ResponsePlots> ParseResponsePlotLines(const std::vector<std::string>& lines,
                                                 const std::filesystem::path& path) {
  if (lines.empty()) return ReadFailure::OfFile(path, "the file is empty");
  const std::vector<std::string> head = Fields(lines[0]);
  // A first line without exactly two fields leaves both counts empty, and the check below refuses
  // it.
  const auto h = head.size() == 2 ? IntegerOfLine(head[0]) : std::nullopt;
  const auto m = head.size() == 2 ? IntegerOfLine(head[1]) : std::nullopt;
  if (!h || !m || *h < 0 || *h > kMaxHorizon || *m < 1 || *m > kMaxVariables)
    return ReadFailure::OfFile(path, "the first line is not the horizon and the number of variables");
  ResponsePlots plots;
  plots.horizon = *h;
  plots.variables = *m;
  // A block is a title, a peak and H + 1 response lines. With H = 4 and m = 2 that is 7 lines for
  // each of 4 blocks, 29 lines with the head.
  const auto blockLines = static_cast<size_t>(*h) + 3;
  const size_t blocks = static_cast<size_t>(*m) * static_cast<size_t>(*m);
  // The exact length keeps every index below within the lines, lines[3] included, as a block has
  // at least three lines.
  if (lines.size() != 1 + blocks * blockLines)
    return ReadFailure::OfFile(path, "the file is not as long as its counts");
  // The first response line says whether the file has standard errors.
  const size_t fields = Fields(lines[3]).size();
  for (size_t b = 0; b < blocks; ++b) {
    const size_t at = 1 + b * blockLines;
    ResponsePlotBlock block;
    block.title = TextOfLine(lines[at]);
    const auto peak = NumberOfLine(lines[at + 1]);
    if (!peak) return ReadFailure::OfFile(path, "a plot's scale is no number");
    block.peak = *peak;
    for (size_t k = 0; k + 2 < blockLines; ++k) {
      const std::vector<std::string> pair = Fields(lines[at + 2 + k]);
      // Any other field count goes on to the two-number case, where a line without exactly two
      // fields fails.
      if (fields == 1) {
        const auto r = pair.size() == 1 ? NumberOfLine(pair[0]) : std::nullopt;
        if (!r) return ReadFailure::OfFile(path, "a response line is not one number, as the first one is");
        block.response.push_back(*r);
        continue;
      }
      const auto r = pair.size() == 2 ? NumberOfLine(pair[0]) : std::nullopt;
      const auto s = pair.size() == 2 ? NumberOfLine(pair[1]) : std::nullopt;
      if (!r || !s) return ReadFailure::OfFile(path, "a response line is not two numbers");
      block.response.push_back(*r);
      block.standardError.push_back(*s);
    }
    plots.blocks.push_back(std::move(block));
  }
  return plots;
}

ReadResult<ResponsePlots> ReadResponsePlotFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  return ParseResponsePlotLines(*lines, path);
}

bool WriteDecompositionFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::vector<std::string> written;
  written.reserve(lines.size());
  for (const std::string& line : lines) written.push_back(WrittenText(line));
  return ReplaceWithLines(path, written);
}

ReadResult<std::vector<std::string>> ReadDecompositionFile(const std::filesystem::path& path) {
  auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<std::string> text;
  // The quotes come off first, so that the blanks that padded the line inside them are at its end
  // and can be trimmed.
  for (const std::string& line : *lines) text.push_back(RightTrimmed(TextOfLine(line)));
  return text;
}

bool WriteResponsePlotList(const std::filesystem::path& path, const std::vector<ResponsePlotListEntry>& list) {
  std::vector<std::string> lines;
  for (const ResponsePlotListEntry& e : list) {
    lines.push_back(WrittenText(e.title));
    lines.push_back(WrittenInteger(e.saved ? 1 : 0));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<std::vector<ResponsePlotListEntry>> ParseResponsePlotList(const std::vector<std::string>& lines,
                                                                     const std::filesystem::path& path) {
  // Title and flag come in pairs, so the loop may read lines[i + 1] unchecked. No lines at all
  // give an empty list, not a failure.
  if (lines.size() % 2 != 0) return ReadFailure::OfFile(path, "the last title has no flag");
  std::vector<ResponsePlotListEntry> list;
  for (size_t i = 0; i < lines.size(); i += 2) {
    const auto flag = IntegerOfLine(lines[i + 1]);
    if (!flag || (*flag != 0 && *flag != 1)) return ReadFailure::OfFile(path, "a saved flag is not 0 or 1");
    list.push_back({TextOfLine(lines[i]), *flag == 1});
  }
  return list;
}

ReadResult<std::vector<ResponsePlotListEntry>> ReadResponsePlotList(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  return ParseResponsePlotList(*lines, path);
}

bool WriteResponsePlotNumber(const std::filesystem::path& path, int plot) {
  return ReplaceWithLines(path, {WrittenInteger(plot)});
}

ReadResult<int> ReadResponsePlotNumber(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  // front() needs at least one line, hence the test for empty first. Lines after the first are
  // ignored.
  const auto plot = lines->empty() ? std::nullopt : IntegerOfLine(lines->front());
  if (!plot || *plot < 1) return ReadFailure::OfFile(path, "the file holds no plot number");
  return *plot;
}

}  // namespace tav
