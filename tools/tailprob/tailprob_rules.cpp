#include "tools/tailprob/tailprob_rules.h"

#include "files/codepage.h"
#include "files/dickey_fuller_table.h"
#include "num/distributions/dickey_fuller.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"

namespace tav {
namespace {

constexpr size_t kOutputWidth = 75;

void AppendWrapped(std::string& out, std::string line) {
  const size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  while (line.size() > kOutputWidth) {
    const size_t blank = line.find_last_of(' ', kOutputWidth - 1);
    const size_t cut = blank == std::string::npos ? kOutputWidth : blank + 1;
    out += line.substr(0, cut) + "\r\n";
    const size_t rest = line.find_first_not_of(' ', cut);
    line.erase(0, rest == std::string::npos ? line.size() : rest);
  }
  out += line + "\r\n";
}

std::string TableMessage(const std::filesystem::path& mainFolder, const std::string& cause) {
  return "The table of the Dickey-Fuller distributions, " + (mainFolder / kDickeyFullerTableFile).string() +
         ", is not installed or is damaged (" + cause +
         "). No Dickey-Fuller value can be given until the table is installed.";
}

}  // namespace

LevelEntry AcceptLevel(double typed) {
  LevelEntry e;
  e.boxText = LevelBoxText(typed);
  e.level = ReadNumber(e.boxText).value;
  if (!(e.level >= 0.01)) {
    e.boxText = "0.01";
    e.level = 0.01;
  } else if (e.level > 99.99) {
    e.boxText = "99.99";
    e.level = 99.99;
  } else {
    e.accepted = true;
  }
  return e;
}

std::vector<double> BoundedLevels(std::span<const double> typed) {
  std::vector<double> v;
  for (double l : typed) v.push_back(!(l > 0.01) ? 0.01 : l > 99.99 ? 99.99 : l);
  return v;
}

std::string TooManyLevelsMessage(int count) {
  return "A table takes at most " + std::to_string(kMaxTableLevels) + " significance levels; " + std::to_string(count) +
         " were entered. Enter at most " + std::to_string(kMaxTableLevels) + ".";
}

std::string OutputTextBytes(std::string_view boxText) {
  // The text, a line end and a line of one blank, read line by line.
  const std::string text = Utf8ToCp1252(boxText) + "\r\n \r\n";
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    AppendWrapped(out, text.substr(start, end - start));
    start = end;
    if (start < text.size() && text[start] == '\r') ++start;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

DickeyFullerLookup DickeyFullerCriticalFromTable(const std::filesystem::path& mainFolder, double level, int dfCase) {
  DickeyFullerLookup out;
  out.title = "Dickey-Fuller " + DickeyFullerCaseName(dfCase) + " test";
  const int record = DickeyFullerRecordForLevel(level);
  const int column = DickeyFullerColumn(dfCase);
  if (record == 0 || column == 0) {
    out.message = "No Dickey-Fuller critical value at the level " + std::string(TrimBlanks(NumToText(level))) + "%.";
    return out;
  }
  const ReadResult<std::array<float, 6>> r = ReadDickeyFullerRecord(mainFolder / kDickeyFullerTableFile, record);
  if (!r) {
    out.message = TableMessage(mainFolder, r.failure().cause);
    return out;
  }
  const DistributionValue v = DickeyFullerQuantileInHundredths((*r)[static_cast<size_t>(column - 1)]);
  if (v.status != NumericStatus::Success) {
    out.message = TableMessage(mainFolder, "a value out of range in record " + std::to_string(record));
    return out;
  }
  out.ok = true;
  out.value = v.value;
  return out;
}

DickeyFullerLookup DickeyFullerCDFFromTable(const std::filesystem::path& mainFolder, double x, int dfCase) {
  DickeyFullerLookup out;
  out.title = "Dickey-Fuller " + DickeyFullerCaseName(dfCase) + " statistic";
  const int column = DickeyFullerColumn(dfCase);
  const ReadResult<std::vector<float>> c =
      column == 0 ? ReadResult<std::vector<float>>(ReadFailure::OfFile(mainFolder / kDickeyFullerTableFile, "no case"))
                  : ReadDickeyFullerColumn(mainFolder / kDickeyFullerTableFile, column);
  if (!c) {
    out.message = TableMessage(mainFolder, c.failure().cause);
    return out;
  }
  const DistributionValue v = DickeyFullerCDFFromColumn(x, *c);
  if (v.status != NumericStatus::Success) {
    out.message = TableMessage(mainFolder, "not a number");
    return out;
  }
  out.ok = true;
  out.value = v.value;
  return out;
}

}  // namespace tav
