#include "common/dickey_fuller_lookup.h"

#include <cmath>

#include "files/dickey_fuller_table.h"
#include "num/distributions/dickey_fuller.h"
#include "num/unitroot/dickey_fuller_simulation.h"
#include "text/core/numtext.h"
#include "text/distributions/tailprob_text.h"

namespace tav {
namespace {

std::string TableMessage(const std::filesystem::path& mainFolder, const std::string& cause) {
  return "The table of the Dickey-Fuller distributions, " + (mainFolder / kDickeyFullerTableFile).string() +
         ", is not installed or is damaged (" + cause +
         "). No Dickey-Fuller value can be given until the table is installed.";
}

}  // namespace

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
  const float stored = (*r)[static_cast<size_t>(column - 1)];
  const DistributionValue v = DickeyFullerQuantileInHundredths(stored);
  if (v.status != NumericStatus::Success) {
    out.message = TableMessage(mainFolder, "a value out of range in record " + std::to_string(record));
    return out;
  }
  out.ok = true;
  out.value = v.value;
  out.stored = stored;
  // The error needs the records about it; a table too short for them
  // still gives the value.
  const ReadResult<std::vector<float>> c = ReadDickeyFullerColumn(mainFolder / kDickeyFullerTableFile, column);
  out.error = c ? DickeyFullerLimitError(*c, record / static_cast<double>(kDickeyFullerRecords),
                                         kDickeyFullerReplications, column - 1)
                : std::nan("");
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
  out.share = static_cast<double>(v.iterations) / kDickeyFullerRecords;
  return out;
}

}  // namespace tav
