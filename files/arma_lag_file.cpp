/*
 * Stores four groups of lags as counted blocks in one flat list of whole numbers. Nothing in the
 * file names a group, so the writer and the reader must walk the groups in the same order. The
 * reader builds its lists locally and returns them only when every line has been used.
 */
#include "files/arma_lag_file.h"

#include <optional>
#include <string>
#include <vector>

#include "files/handover_lines.h"

namespace tav {

bool WriteArmaLagFile(const std::filesystem::path& path, const ArmaLagLists& lags) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(lags.Count()) + 4);
  for (const auto* g : {&lags.ar, &lags.seasonalAr, &lags.ma, &lags.seasonalMa}) {
    lines.push_back(WrittenInteger(static_cast<int>(g->size())));
    for (int lag : *g) lines.push_back(WrittenInteger(lag));
  }
  return ReplaceWithLines(path, lines);
}

ReadResult<ArmaLagLists> ReadArmaLagFile(const std::filesystem::path& path) {
  const auto lines = ReadLines(path);
  if (!lines) return lines.failure();
  const auto fail = [&](const std::string& why) { return ReadFailure::OfFile(path, why); };
  ArmaLagLists lags;
  size_t at = 0;
  // The next line's whole number when it is at least least; the cause otherwise.
  std::string why;
  const auto next = [&](int least, const char* what) -> std::optional<int> {
    if (at >= lines->size()) {
      why = "the file ends before the last group of lags";
      return std::nullopt;
    }
    // The index moves on before the check, so at is already the 1-based number of the line just
    // read when the message is built.
    const std::optional<int> v = IntegerOfLine((*lines)[at++]);
    if (!v || *v < least) {
      why = "line " + std::to_string(at) + " is no " + what;
      return std::nullopt;
    }
    return v;
  };
  for (auto* g : {&lags.ar, &lags.seasonalAr, &lags.ma, &lags.seasonalMa}) {
    const std::optional<int> count = next(0, "lag count");
    if (!count) return fail(why);
    for (int i = 0; i < *count; ++i) {
      const std::optional<int> lag = next(1, "lag of 1 or more");
      if (!lag) return fail(why);
      g->push_back(*lag);
    }
  }
  if (at != lines->size()) return fail("lines are left over after the last group of lags");
  return lags;
}

}  // namespace tav
