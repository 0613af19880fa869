#include "regression/postfit/session_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/session_header.h"
#include "files/append_file.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "files/write_failure.h"
#include "text/core/numtext.h"

namespace fs = std::filesystem;

namespace tav {
namespace {

const char* const kOverflowNotice =
    "Since the current output does not fit entirely in the textbox, \r\n"
    "the previous results cannot be displayed!\r\n"
    "The part that did fit has been written to file TAVOLIN.DAT/OUTPUT.TXT\r\n"
    "The following part of the output did not fit:\r\n\r\n";

// A count of the record: digits only, any size a file can have.
template <class T>
std::optional<T> CountOfLine(std::string_view line) {
  line = TrimBlanks(line);
  T v{};
  const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
  if (line.empty() || r.ec != std::errc() || r.ptr != line.data() + line.size() || v < 0) return std::nullopt;
  return v;
}

// Every line not yet moved, without the notice: nothing was moved now.
SessionTextView Unmoved(const std::vector<std::string>& lines, int moved) {
  SessionTextView v;
  moved = std::clamp(moved, 0, static_cast<int>(lines.size()));
  for (size_t i = static_cast<size_t>(moved); i < lines.size(); ++i) v.text += lines[i] + "\r\n";
  v.moved = moved;
  return v;
}

bool Blank(const std::string& line) { return TrimBlanks(line).empty(); }

// Where the part moved ends: the first line after a blank one from half on,
// else the last before it (after from), so that no block of lines stands
// in both parts; half itself where no blank line parts the text.
int BlockCut(const std::vector<std::string>& lines, int from, int half) {
  const int N = static_cast<int>(lines.size());
  for (int i = half; i < N; ++i)
    if (Blank(lines[static_cast<size_t>(i - 1)])) return i;
  for (int i = half - 1; i > from; --i)
    if (Blank(lines[static_cast<size_t>(i - 1)])) return i;
  return half;
}

}  // namespace

SessionTextView ArrangeSessionText(const std::vector<std::string>& lines, int alreadyMoved, std::size_t capacity) {
  const int N = static_cast<int>(lines.size());
  alreadyMoved = std::clamp(alreadyMoved, 0, N);
  // Lines moved already (by an earlier showing, or by the Done of a session
  // the menu comes back to) are in the output text: only the rest is to be
  // shown, and only a rest that does not fit moves more.
  std::size_t size = 0;
  for (size_t i = static_cast<size_t>(alreadyMoved); i < lines.size(); ++i) size += lines[i].size() + 2;
  // Half of the rest, halves to the even number.
  const int half = alreadyMoved + static_cast<int>(std::nearbyint((N - alreadyMoved) / 2.0));
  if (size <= capacity || half == alreadyMoved) return Unmoved(lines, alreadyMoved);
  const int h = BlockCut(lines, alreadyMoved, half);
  SessionTextView v;
  v.text = kOverflowNotice;
  for (int i = alreadyMoved; i < h; ++i) v.move.push_back(lines[static_cast<size_t>(i)]);
  for (int i = h; i < N; ++i) v.text += lines[static_cast<size_t>(i)] + "\r\n";
  v.moved = h;
  return v;
}

std::optional<MovedLinesRecord> ReadMovedLines(const fs::path& dataFolder) {
  const fs::path path = dataFolder / kMovedLinesFile;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return MovedLinesRecord{};
  const auto lines = ReadLines(path);
  if (!lines || lines->empty() || lines->size() == 2 || lines->size() > 3) return std::nullopt;
  MovedLinesRecord r;
  const auto moved = CountOfLine<int>((*lines)[0]);
  if (!moved) return std::nullopt;
  r.moved = *moved;
  if (lines->size() == 3) {
    r.pendingMoved = CountOfLine<int>((*lines)[1]);
    const auto size = CountOfLine<uint64_t>((*lines)[2]);
    if (!r.pendingMoved || !size) return std::nullopt;
    r.sizeBefore = *size;
  }
  return r;
}

bool WriteMovedLines(const fs::path& dataFolder, const MovedLinesRecord& record) {
  std::vector<std::string> lines = {std::to_string(record.moved)};
  if (record.pendingMoved) {
    lines.push_back(std::to_string(*record.pendingMoved));
    lines.push_back(std::to_string(record.sizeBefore));
  }
  return ReplaceWithLines(dataFolder / kMovedLinesFile, lines);
}

namespace {

std::string UnwrittenMovedLines(const fs::path& dataFolder) {
  return "TAVOLIN.DAT/" + std::string(kMovedLinesFile) + " cannot be written" +
         WriteFailureSuffix(dataFolder / kMovedLinesFile) + ".";
}

}  // namespace

std::optional<int> SettleMovedLines(const fs::path& dataFolder, std::string* failure) {
  const auto record = ReadMovedLines(dataFolder);
  if (!record) {
    if (failure)
      *failure = "The record of the lines already written to TAVOLIN.DAT/OUTPUT.TXT (TAVOLIN.DAT/" +
                 std::string(kMovedLinesFile) + ") cannot be read.";
    return std::nullopt;
  }
  if (!record->pendingMoved) return record->moved;
  // A move was under way when its program ended: whatever of it reached
  // OUTPUT.TXT is taken back, and it counts as not made.
  const fs::path output = dataFolder / kOutputTextFile;
  if (RegularFileSize(output) && !CutRegularFileBack(output, record->sizeBefore)) {
    if (failure)
      *failure =
          "A part of the session text that was being written to TAVOLIN.DAT/OUTPUT.TXT "
          "when the program ended cannot be taken back from it.";
    return std::nullopt;
  }
  if (!WriteMovedLines(dataFolder, {record->moved, std::nullopt, 0})) {
    if (failure) *failure = UnwrittenMovedLines(dataFolder);
    return std::nullopt;
  }
  return record->moved;
}

SessionTextView ShowSessionText(const fs::path& dataFolder, const std::vector<std::string>& lines, std::string* failure,
                                std::size_t capacity) {
  const auto moved = SettleMovedLines(dataFolder, failure);
  if (!moved) return Unmoved(lines, 0);
  SessionTextView view = ArrangeSessionText(lines, *moved, capacity);
  if (view.move.empty()) return view;

  const fs::path output = dataFolder / kOutputTextFile;
  // Text kept from an earlier failed append goes in first, on its own, so
  // that a cut back of this move never takes it away.
  if (HasKeptOutput(output)) {
    const OutputTextAppend flushed = AppendToOutputFile(output, {});
    if (flushed.failed()) {
      if (failure) *failure = "TAVOLIN.DAT/OUTPUT.TXT cannot be written (" + flushed.cause + ").";
      return Unmoved(lines, *moved);
    }
  }
  std::string cause;
  const MovedLinesRecord pending{*moved, view.moved, RegularFileSize(output).value_or(0)};
  if (!WriteMovedLines(dataFolder, pending)) {
    if (failure) *failure = UnwrittenMovedLines(dataFolder);
    return Unmoved(lines, *moved);
  }
  // The lines moved are no text to keep beside the output text: a move that
  // fails leaves them in OUTPUT.TMP and in the text box. They stand under
  // the session's header, as the rest will at the session's end.
  if (!AppendToRegularFile(output, SessionHeaderBytes(output) + OutputTextBytes(view.move), &cause)) {
    // As far as it can: a record left saying the move was under way only
    // makes the next showing cut the output text back to where it was.
    WriteMovedLines(dataFolder, {*moved, std::nullopt, 0});
    if (failure) *failure = "TAVOLIN.DAT/OUTPUT.TXT cannot be written (" + cause + ").";
    return Unmoved(lines, *moved);
  }
  // Should this fail, the record still says the move was under way: the next
  // showing cuts it back and makes it again.
  WriteMovedLines(dataFolder, {view.moved, std::nullopt, 0});
  return view;
}

OutputAppend AppendRestOfSession(const fs::path& dataFolder, const std::vector<std::string>& lines, int moved,
                                 const fs::path& sessionText, bool& recorded) {
  recorded = true;
  const fs::path output = dataFolder / kOutputTextFile;
  const int all = static_cast<int>(lines.size());
  moved = std::clamp(moved, 0, all);
  // Text kept from an earlier failed append goes in first, on its own, so
  // that a cut back of this append never takes it away; while it cannot,
  // the append is made unrecorded, as the append then keeps its text too.
  bool pending = false;
  if (!HasKeptOutput(output) || AppendToOutputFile(output, {}).appended)
    pending = WriteMovedLines(dataFolder, {moved, all, RegularFileSize(output).value_or(0)});
  OutputAppend appended =
      AppendSessionText(OutputTextBytes(std::vector<std::string>(lines.begin() + moved, lines.end())), sessionText);
  if (appended.failed()) {
    // Nothing was appended: the record goes back to what it was.
    if (pending) WriteMovedLines(dataFolder, {moved, std::nullopt, 0});
    return appended;
  }
  recorded = HandOnSessionText(dataFolder, all);
  return appended;
}

bool HandOnSessionText(const fs::path& dataFolder, int lineCount) {
  return WriteMovedLines(dataFolder, {lineCount, std::nullopt, 0});
}

std::string UnreadableSessionText(const ReadFailure& failure, std::string_view consequence) {
  return "The file TAVOLIN.DAT/" + std::string(kSessionTextFile) + " cannot be read" + CauseSuffix(failure.cause) +
         ": " + std::string(consequence) + ".";
}

std::string OutputTextBytes(const std::vector<std::string>& lines) { return SessionTextBytes(lines); }

}  // namespace tav
