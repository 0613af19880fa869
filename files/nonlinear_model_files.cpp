#include "files/nonlinear_model_files.h"

#include <optional>
#include <string_view>
#include <system_error>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"

namespace tav {

std::string ModelSizeFileName(const std::string& programName) { return programName + "DIM.TMP"; }
std::string ParameterBoundsFileName(const std::string& programName) { return programName + "PARBOUND.TMP"; }

bool WriteModelSizeFile(const std::filesystem::path& path, const ModelSize& size) {
  return ReplaceWithLines(path, {WrittenNumber(size.variables), WrittenNumber(size.parameters)});
}

ReadResult<ModelSize> ReadModelSizeFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  if (lines->size() < 2) return ReadFailure::OfFile(path, "the file is too short");
  const std::optional<double> variables = NumberOfLine((*lines)[0]);
  const std::optional<double> parameters = NumberOfLine((*lines)[1]);
  if (!variables || !parameters) return ReadFailure::OfFile(path, "a count is no number");
  return ModelSize{*variables, *parameters};
}

std::string ParameterBoundLine(const ParameterBound& bound) {
  return WrittenNumber(bound.lower) + "," + WrittenNumber(bound.upper);
}

bool AppendParameterBound(const std::filesystem::path& path, const ParameterBound& bound) {
  std::string bytes;
  std::error_code ec;
  // Bounds that cannot be read are not replaced by the new pair alone.
  if (std::filesystem::exists(path, ec) && !ReadFileContents(path, bytes)) return false;
  return ReplaceHandOverFileContents(path, bytes + ParameterBoundLine(bound) + "\r\n");
}

ReadResult<std::vector<ParameterBound>> ReadParameterBoundsFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  std::vector<ParameterBound> bounds;
  bounds.reserve(lines->size());
  for (const std::string& line : *lines) {
    const size_t comma = line.find(',');
    const std::optional<double> lower =
        comma == std::string::npos ? std::nullopt : NumberOfLine(std::string_view(line).substr(0, comma));
    const std::optional<double> upper =
        comma == std::string::npos ? std::nullopt : NumberOfLine(std::string_view(line).substr(comma + 1));
    if (!lower || !upper) return ReadFailure::OfFile(path, "a line is not two numbers parted by a comma");
    bounds.push_back({*lower, *upper});
  }
  return bounds;
}

bool WriteModelTextFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += Utf8ToCp1252(line) + "\r\n";
  return ReplaceFileContents(path, bytes);
}

}  // namespace tav
