#include "common/session_header.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "common/dates.h"
#include "common/folders.h"
#include "common/session.h"
#include "files/append_file.h"
#include "text/core/output_text.h"

namespace tav {
namespace {

std::string TwoDigits(int v) { return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

}  // namespace

std::string NowTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min) + ":" + TwoDigits(local.tm_sec);
}

std::filesystem::path OutputTextPath() { return std::filesystem::path("TAVOLIN.DAT") / kOutputTextFile; }

OutputAppend WriteSessionHeader() { return WriteSessionHeader(TodayText(), NowTimeText()); }

OutputAppend WriteSessionHeader(std::string_view dateText, std::string_view timeText) {
  return AppendSessionText({}, dateText, timeText);
}

OutputAppend AppendSessionText(std::string_view body) { return AppendSessionText(body, TodayText(), NowTimeText()); }

OutputAppend AppendSessionText(std::string_view body, std::string_view dateText, std::string_view timeText) {
  OutputAppend result;
  const std::string& startFolder = S().StartFolder;
  std::error_code error;
  if (startFolder.empty()) return {OutputAppend::Outcome::NoDataFolder, {}, {}};
  std::filesystem::current_path(startFolder, error);
  if (error) return {OutputAppend::Outcome::NoDataFolder, error.message(), {}};
  const std::filesystem::path path = OutputTextPath();
  if (!std::filesystem::is_directory(path.parent_path(), error)) return {OutputAppend::Outcome::NoDataFolder, {}, {}};

  // The separator goes before the header when the file, or the text kept
  // for it, already has lines.
  const std::vector<std::filesystem::path> kept = KeptOutputPaths(path);
  const bool hasText = RegularFileSize(path).value_or(0) > 0 ||
                       std::any_of(kept.begin(), kept.end(), [](const auto& k) { return RegularFileSize(k) > 0u; });
  const std::string bytes = SessionHeaderText(hasText, CompileDateText(), dateText, timeText) + std::string(body);
  if (!AppendToOutputFile(path, bytes, &result.cause)) {
    result.outcome = OutputAppend::Outcome::Failed;
    result.text = bytes;
  }
  return result;
}

namespace {

// A file beside the output text, as the user sees it named.
std::string AsShown(const std::filesystem::path& file) {
  return std::string(kDataFolder) + "\\" + file.filename().string();
}

}  // namespace

std::string KeepUnappendedSessionText(const std::filesystem::path& outputText, std::string_view bytes,
                                      const std::filesystem::path& sessionText) {
  const std::string target = AsShown(KeepTargetPath(outputText));
  std::string cause;
  if (const auto kept = KeepForOutputFile(outputText, bytes, &cause))
    return "\r\nIt has been kept in " + AsShown(*kept) +
           " and goes to OUTPUT.TXT first when OUTPUT.TXT can be written again.";
  if (sessionText.empty()) return "\r\nIt could not be kept in " + target + " either (" + cause + ").";
  // A full disk takes no new bytes, but a rename needs no room: the session
  // text itself, without its header, becomes kept text, out of reach of the
  // deletions of the session's files.
  if (const auto renamed = KeepFileForOutputFile(outputText, sessionText))
    return "\r\n" + AsShown(sessionText) + " has been renamed to " + AsShown(*renamed) +
           ", which goes to OUTPUT.TXT first when OUTPUT.TXT can be written again.";
  return "\r\nIt could not be kept in " + target + " either (" + cause + "). It stays in " + AsShown(sessionText) +
         " until the next estimation or the end of Tavolin: copy it elsewhere to keep it.";
}

}  // namespace tav
