#include "icm/wsicm/wsicm_files.h"

#include "common/dialogs.h"
#include "common/session.h"
#include "files/codepage.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"

namespace tav {
namespace {

std::optional<std::string> FileText(const std::string& name) {
  std::string bytes;
  // One byte past the limit tells a file that is too large from one that
  // just fits.
  if (!ReadRegularFile(DataFolderFile(name), bytes, kHandOverFileLimit + 1) || bytes.size() > kHandOverFileLimit)
    return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<GarchWsicmModel> ReadGarchModelFile() {
  const auto text = FileText(kGarchModelFile);
  return text ? ParseGarchModelText(*text) : std::nullopt;
}

std::optional<GarchDataSeries> ReadGarchDataFile() {
  const auto text = FileText(kGarchDataFile);
  if (!text) return std::nullopt;
  auto data = ParseGarchDataText(*text);
  if (data) data->name = Cp1252ToUtf8(data->name);
  return data;
}

void GarchFileError(const std::string& name) {
  ShowMessage("File TAVOLIN.DAT\\" + name + " is absent or invalid!", 0, ProgramName());
  EndModule();
}

}  // namespace tav
