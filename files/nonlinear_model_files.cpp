/*
 * Writes and reads the counts and parameter bounds of a nonlinear model, and writes its text for
 * the editor. A pair of bounds has one written form, made by ParameterBoundLine and parsed by
 * BoundOfLine, which both the size file and the bounds file use. The two readers differ in
 * strictness: the size file's pairs are optional and end at the first line that does not parse,
 * while the bounds file must consist of pairs throughout.
 */
#include "files/nonlinear_model_files.h"

#include <optional>
#include <string_view>

#include "files/append_file.h"
#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {
namespace {

std::optional<ParameterBound> BoundOfLine(std::string_view line) {
  // The first comma parts the numbers, and both sides must parse: "-1,.5" gives lower -1 and upper
  // .5.
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> lower = NumberOfLine(line.substr(0, comma));
  const std::optional<double> upper = NumberOfLine(line.substr(comma + 1));
  if (!lower || !upper) return std::nullopt;
  return ParameterBound{*lower, *upper};
}

}  // namespace

std::string ModelSizeFileName(const std::string& programName) { return programName + "DIM.TMP"; }
std::string ParameterBoundsFileName(const std::string& programName) { return programName + "PARBOUND.TMP"; }

bool WriteModelSizeFile(const std::filesystem::path& path, const ModelSize& size) {
  // The two counts must come first, since ReadModelSizeFile finds them by position.
  std::vector<std::string> lines = {WrittenNumber(size.variables), WrittenNumber(size.parameters)};
  for (const ParameterBound& bound : size.bounds) lines.push_back(ParameterBoundLine(bound));
  return ReplaceWithLines(path, lines);
}

ReadResult<ModelSize> ReadModelSizeFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->size() < 2) return ReadFailure::OfFile(path, "the file is too short");
  const std::optional<double> variables = NumberOfLine((*lines)[0]);
  const std::optional<double> parameters = NumberOfLine((*lines)[1]);
  if (!variables || !parameters) return ReadFailure::OfFile(path, "a count is no number");
  ModelSize size{*variables, *parameters, {}};
  for (size_t i = 2; i < lines->size(); ++i) {
    const std::optional<ParameterBound> bound = BoundOfLine((*lines)[i]);
    // A line that is no pair ends the list without a failure, and later lines are not looked at. A
    // file with the counts alone gives empty bounds.
    if (!bound) break;
    size.bounds.push_back(*bound);
  }
  return size;
}

std::string ParameterBoundLine(const ParameterBound& bound) {
  return WrittenNumber(bound.lower) + "," + WrittenNumber(bound.upper);
}

bool AppendParameterBound(const std::filesystem::path& path, const ParameterBound& bound) {
  // The line end is added here because the append takes bytes, whereas ReplaceWithLines is given
  // bare lines.
  return AppendToRegularFile(path, ParameterBoundLine(bound) + "\r\n");
}

ReadResult<std::vector<ParameterBound>> ReadParameterBoundsFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<ParameterBound> bounds;
  bounds.reserve(lines->size());
  for (const std::string& line : *lines) {
    const std::optional<ParameterBound> bound = BoundOfLine(line);
    // Skipping a bad line would move later pairs to the place of another parameter, so the whole
    // file is refused.
    if (!bound) return ReadFailure::OfFile(path, "a line is not two numbers parted by a comma");
    bounds.push_back(*bound);
  }
  return bounds;
}

bool WriteModelTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1252(line) + "\r\n";
  return ReplaceFileContents(path, bytes);
}

}  // namespace tav
