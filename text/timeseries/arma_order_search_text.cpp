/*
 * Turns the search over ARMA sub-models into text and reads its criteria file back.
 * SubModelRecordLines and ParseSubModelRecords share one layout of four lines per model, so a
 * change to one needs the same change in the other. A record's ending is not part of that layout
 * and is lost on the way through the file. SubModelResultsText builds the listing from the records
 * in memory and takes each model's equation from ArmaOrderText.
 */
#include "text/timeseries/arma_order_search_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/optim/iteration_ending.h"

namespace tav {
namespace {

// name comes with its bracket still open, and the loop closes it: Group("c(1", 2, 12, true) gives
// "[1 - c(1,1)L^12 - c(1,2)L^24]". A count of 0 leaves the whole factor out.
std::string Group(const char* name, int count, int unit, bool seasonal) {
  if (count <= 0) return "";
  std::string s = "[1";
  for (int j = 1; j <= count; ++j) {
    s += std::string(" - ") + name + "," + std::to_string(j) + ")L";
    const int lag = unit * j;
    if (seasonal || j >= 2) s += "^" + std::to_string(lag);
  }
  return s + "]";
}

std::optional<int> WholeNumber(const std::string& text) {
  const std::string_view t = TrimBlanks(text);
  const NumberReading r = ReadNumber(t);
  // Refuses fractions: 2.5 becomes 2 in the cast and no longer compares equal.
  if (t.empty() || !r.valid || r.value != static_cast<double>(static_cast<int>(r.value))) return std::nullopt;
  return static_cast<int>(r.value);
}

}  // namespace

std::string ArmaOrderText(const ArmaOrders& o, int season, bool longForm) {
  const int s = std::max(1, season);
  std::string text = Group("a(1", o.p, 1, false) + Group("c(1", o.P, s, true) + "u(t) = ";
  // The 7 characters of "u(t) = " count too: without a seasonal factor, p = 2 gives 32 characters
  // and no break, p = 3 gives 44 and a break.
  if (text.size() > 40) text += kCrLf;
  text += Group("a(2", o.q, 1, false) + Group("c(2", o.Q, s, true);
  if (longForm) return text + "e(t), " + kCrLf + "with e(t) white noise and L the lag operator.";
  return text + "e(t)";
}

std::vector<std::string> SubModelRecordLines(const SubModelRecord& r) {
  return {std::to_string(r.orders.p) + "," + std::to_string(r.orders.P) + "," + std::to_string(r.orders.q) + "," +
              std::to_string(r.orders.Q),
          NumToFileText(r.criteria[0]), NumToFileText(r.criteria[1]), NumToFileText(r.criteria[2])};
}

std::optional<std::vector<SubModelRecord>> ParseSubModelRecords(const std::vector<std::string>& lines) {
  // An empty list of lines passes this test and gives an empty list of records, not nullopt.
  if (lines.size() % 4 != 0) return std::nullopt;
  std::vector<SubModelRecord> records;
  for (size_t i = 0; i < lines.size(); i += 4) {
    SubModelRecord r;
    int orders[4];
    std::string rest = lines[i];
    for (int g = 0; g < 4; ++g) {
      const size_t comma = rest.find(',');
      // A comma must follow the first three numbers and not the fourth, so "1,0,2" and "1,0,2,0,1"
      // are both refused.
      if ((comma == std::string::npos) != (g == 3)) return std::nullopt;
      const auto v = WholeNumber(rest.substr(0, comma));
      if (!v) return std::nullopt;
      orders[g] = *v;
      rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    }
    // Filled by position, so the file's order p, P, q, Q has to match the member order of
    // ArmaOrders.
    r.orders = {orders[0], orders[1], orders[2], orders[3]};
    for (int c = 0; c < 3; ++c) {
      const std::string_view t = TrimBlanks(lines[i + 1 + static_cast<size_t>(c)]);
      const NumberReading v = ReadNumber(t);
      if (t.empty() || !v.valid) return std::nullopt;
      r.criteria[c] = v.value;
    }
    records.push_back(r);
  }
  return records;
}

std::string SubModelResultsText(const SubModelSearch& search, int season) {
  static const char* const kLabels[3] = {"Akaike:       ", "Hannan-Quinn: ", "Schwarz:      "};
  std::string text;
  for (size_t m = 0; m < search.records.size(); ++m) {
    const SubModelRecord& r = search.records[m];
    text.append(kCrLf).append("Model ").append(std::to_string(m)).append(":").append(kCrLf);
    text.append(ArmaOrderText(r.orders, season, false)).append(kCrLf);
    std::string values[3];
    size_t width = 0;
    // The width must be known before the first value is written; a value of 14 characters beside
    // one of 15 gets one blank in front.
    for (int c = 0; c < 3; ++c) {
      values[c] = std::string(TrimBlanks(FormatNum(r.criteria[c], "0.0000000E+000")));
      width = std::max(width, values[c].size());
    }
    text += std::string("Information criteria:") + kCrLf;
    for (int c = 0; c < 3; ++c)
      text += std::string("     ") + kLabels[c] + std::string(width - values[c].size(), ' ') + values[c] + kCrLf;
    if (!r.converged())
      text += "     Not converged: " + IterationEndingText(r.ending, EndingWording::SubModel) +
              "; the criteria are not optimal." + kCrLf;
  }
  text += std::string(kCrLf) + "Optimal model according to" + kCrLf;
  for (int c = 0; c < 3; ++c) {
    const int best = search.best[c];
    text += std::string(kLabels[c]) + "Model " + std::to_string(best);
    // best is tested before it serves as an index; a number outside the records is printed without
    // the mark.
    if (best >= 0 && static_cast<size_t>(best) < search.records.size() &&
        !search.records[static_cast<size_t>(best)].converged())
      text += " (not converged)";
    text += kCrLf;
  }
  return text;
}

}  // namespace tav
