#include "files/viewer_handover.h"

#include <system_error>

#include "files/handover_lines.h"
#include "text/core/numtext.h"

namespace fs = std::filesystem;

namespace tav {

std::optional<std::string> SuiteProgramName(const std::string& line) {
  const std::string name(TrimBlanks(StripQuotesCopy(std::string(TrimBlanks(line)), 0)));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (name.find_first_of("/\\:") != std::string::npos) return std::nullopt;
  if (name.find("..") != std::string::npos) return std::nullopt;
  return name;
}

bool WriteCurveViewHandOver(const fs::path& path, const std::string& curveFile, const std::string& returnProgram) {
  return ReplaceWithLines(path, {WrittenText(curveFile), WrittenText(returnProgram)});
}

std::optional<CurveViewHandOver> ReadCurveViewHandOver(const fs::path& path) {
  const auto lines = ReadLines(path);
  if (!lines || lines->empty()) return std::nullopt;
  CurveViewHandOver h;
  h.curveFile = std::string(TrimBlanks(TextOfLine((*lines)[0])));
  if (h.curveFile.empty()) return std::nullopt;
  if (lines->size() > 1) {
    h.returnLineRead = true;
    h.returnProgram = SuiteProgramName(TextOfLine((*lines)[1]));
  }
  return h;
}

bool WriteImageViewReturn(const fs::path& path, const std::string& returnProgram) {
  return ReplaceWithLines(path, {WrittenText(returnProgram)});
}

std::optional<ImageViewReturn> TakeImageViewReturn(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  const auto lines = ReadLines(path);
  fs::remove(path, ec);
  ImageViewReturn r;
  if (lines && !lines->empty()) r.program = SuiteProgramName(TextOfLine((*lines)[0]));
  return r;
}

}  // namespace tav
