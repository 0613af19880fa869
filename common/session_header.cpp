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

OutputAppend AppendSessionText(std::string_view body, const std::filesystem::path& sessionText) {
  return AppendSessionText(body, TodayText(), NowTimeText(), sessionText);
}

OutputAppend AppendOutputText(const std::filesystem::path& outputText, std::string_view bytes,
                              const std::filesystem::path& sessionText) {
  OutputAppend result;
  result.kept = AppendToOutputFile(outputText, bytes, sessionText, UserDataFolder());
  if (result.kept.failed()) {
    result.outcome = OutputAppend::Outcome::Failed;
    result.cause = result.kept.cause;
    result.text = bytes;
  }
  return result;
}

OutputAppend AppendSessionText(std::string_view body, std::string_view dateText, std::string_view timeText,
                               const std::filesystem::path& sessionText) {
  OutputAppend none;
  none.outcome = OutputAppend::Outcome::NoDataFolder;
  const std::string& startFolder = S().StartFolder;
  std::error_code error;
  if (startFolder.empty()) return none;
  std::filesystem::current_path(startFolder, error);
  if (error) {
    none.cause = error.message();
    return none;
  }
  const std::filesystem::path path = OutputTextPath();
  if (!std::filesystem::is_directory(path.parent_path(), error)) return none;
  return AppendOutputText(path, SessionHeaderBytes(path, dateText, timeText) + std::string(body), sessionText);
}

std::string SessionHeaderBytes(const std::filesystem::path& outputText, std::string_view dateText,
                               std::string_view timeText) {
  // The separator goes before the header when the file, or the text kept
  // for it, already has lines.
  const std::vector<std::filesystem::path> kept = KeptOutputPaths(outputText);
  const bool hasText = RegularFileSize(outputText).value_or(0) > 0 ||
                       std::any_of(kept.begin(), kept.end(), [](const auto& k) { return RegularFileSize(k) > 0u; });
  return SessionHeaderText(hasText, CompileDateText(), dateText, timeText);
}

std::string SessionHeaderBytes(const std::filesystem::path& outputText) {
  return SessionHeaderBytes(outputText, TodayText(), NowTimeText());
}

namespace {

// A file beside the output text, as the user sees it named: the desktop
// writes its paths with "/".
std::string AsShown(const std::filesystem::path& file) {
  return std::string(kDataFolder) + "/" + file.filename().string();
}

}  // namespace

std::string WhereUnappendedTextIs(const OutputAppend& failed, bool shownInView) {
  const OutputTextAppend& k = failed.kept;
  if (!k.failed() || k.keepTarget.empty()) return {};
  if (k.renamed)
    return "\r\n" + AsShown(k.sessionText) + " has been renamed to " + AsShown(k.keptIn) +
           ", which goes to OUTPUT.TXT first when OUTPUT.TXT can be written again.";
  if (!k.keptIn.empty() && !k.keptElsewhere())
    return "\r\nIt has been kept in " + AsShown(k.keptIn) +
           " and goes to OUTPUT.TXT first when OUTPUT.TXT can be written again.";
  std::string notKept = "\r\nIt could not be kept in " + AsShown(k.keepTarget) + " either (" + k.keepCause + ").";
  if (k.keptElsewhere())
    return notKept + " It has been kept in " + k.keptIn.string() +
           " instead: add it to your output text when the data folder can be written again.";
  if (!k.sessionText.empty())
    return notKept + " It stays in " + AsShown(k.sessionText) +
           " until the next estimation or the end of Tavolin: copy it elsewhere to keep it.";
  if (!k.elsewhereTarget.empty()) notKept += " Nor in " + k.elsewhereTarget.string() + " (" + k.elsewhereCause + ").";
  if (!shownInView) return notKept;
  return notKept +
         " It stays in view below: to keep it, click in the text, press Ctrl+A and Ctrl+C, and paste it into a file "
         "on a disk with room.";
}

std::string UnappendedOutputMessage(const OutputAppend& failed, std::string_view what, bool shownInView) {
  return std::string(what) + " could not be written to " + AsShown(kOutputTextFile) + " (" + failed.cause + ")." +
         WhereUnappendedTextIs(failed, shownInView);
}

}  // namespace tav
