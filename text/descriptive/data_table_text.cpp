/*
 * Writes the same table of values in three layouts, starting from the nine-decimal text of
 * NineDecimals. The reading table and the space-delimited file go over the cells twice, first to
 * find the column widths and then to write, so a cell must give the same text both times. The
 * reading table drops the trailing zeros that a whole column shares, the CSV file drops them value
 * by value, and the space-delimited file keeps them. The trimming counts characters from the end
 * and so relies on exactly nine decimals behind the mark.
 */
#include "text/descriptive/data_table_text.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

// The comparison is exact, so a value counts as missing only when it equals the code as a double.
bool Missing(const DataTableInput& in, double v) { return in.missingCode != 0 && v == in.missingCode; }

std::string PaddedLeft(const std::string& s, int width) {
  return s.size() >= static_cast<std::size_t>(width) ? s
                                                     : std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

int Digits(int k) { return static_cast<int>(std::to_string(k).size()); }

}  // namespace

std::string LabelKindName(int dataType) {
  switch (dataType) {
    case 1:
      return "Year";
    case 2:
      return "Quarter";
    case 3:
      return "Month";
    default:
      return "Observation";
  }
}

std::string NineDecimals(double value) {
  return std::string(TrimBlanks(FormatNum(value, "##################0.000000000")));
}

// The mark stops the count, so "100.000000000" gives 9 and not 11.
int CountTrailingZeros(const std::string& text) {
  int z = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '0'; ++it) ++z;
  return z;
}

std::string DataTableText(const DataTableInput& in) {
  const int n = static_cast<int>(in.values.rows()), k = static_cast<int>(in.values.cols());
  const int first = in.observationColumn ? 0 : 1;
  std::string out;
  if (in.observationColumn) out += "Column 1: " + in.labelKind + kCrLf;
  for (int j = 1; j <= k; ++j)
    out += "Column " + std::to_string(j + (in.observationColumn ? 1 : 0)) + ": " +
           in.names[static_cast<std::size_t>(j - 1)] + kCrLf;
  auto cell = [&](int t, int j) {
    if (j == 0) return in.labels[static_cast<std::size_t>(t)];
    const double v = in.values(t, j - 1);
    return Missing(in, v) ? std::string("N.A.") : NineDecimals(v);
  };
  std::vector<int> longest(static_cast<std::size_t>(k) + 1, 0), zeros(static_cast<std::size_t>(k) + 1, 9),
      width(static_cast<std::size_t>(k) + 1, 0);
  std::vector<bool> hasNA(static_cast<std::size_t>(k) + 1, false);
  // Labels are not trimmed: a year such as 1990 must keep its final zero.
  zeros[0] = 0;
  for (int t = 0; t < n; ++t)
    for (int j = first; j <= k; ++j) {
      const std::string c = cell(t, j);
      auto J = static_cast<std::size_t>(j);
      longest[J] = std::max(longest[J], static_cast<int>(c.size()));
      if (j == 0) continue;
      if (c == "N.A.")
        hasNA[J] = true;
      else
        zeros[J] = std::min(zeros[J], std::min(9, CountTrailingZeros(c)));
    }
  for (int j = first; j <= k; ++j) {
    auto J = static_cast<std::size_t>(j);
    // Nine shared zeros mean that the column shows no decimals, so the mark goes too:
    // "12.000000000" becomes "12". A column with nothing but missing values also arrives here and
    // gets a negative width, 4 - 10 = -6, which the next steps raise to at least 4.
    if (zeros[J] == 9) zeros[J] = 10;
    int w = longest[J] - zeros[J];
    if (hasNA[J] && w < 4) w = 4;
    if (w < Digits(k)) w = Digits(k);
    width[J] = w;
  }
  for (int j = first; j <= k; ++j)
    out += PaddedLeft(std::to_string(j + (in.observationColumn ? 1 : 0)), width[static_cast<std::size_t>(j)] + 1);
  out += kCrLf;
  for (int j = first; j <= k; ++j)
    out += std::string(static_cast<std::size_t>(width[static_cast<std::size_t>(j)]) + 1, '-');
  out += kCrLf;
  for (int t = 0; t < n; ++t) {
    for (int j = first; j <= k; ++j) {
      std::string c = cell(t, j);
      const int z = zeros[static_cast<std::size_t>(j)];
      // The cut is the same down the column, which keeps the decimals aligned: 1.5 and 2.25 share
      // seven zeros and become "1.50" and "2.25". "N.A." and the labels have no decimals to lose.
      if (j > 0 && c != "N.A." && z > 0) c.resize(c.size() - static_cast<std::size_t>(z));
      out += PaddedLeft(c, width[static_cast<std::size_t>(j)] + 1);
    }
    out += kCrLf;
  }
  return out;
}

std::string DataTableCsv(const DataTableInput& in) {
  const int n = static_cast<int>(in.values.rows()), k = static_cast<int>(in.values.cols());
  // With a decimal comma the separator has to be another character, or a number would split into
  // two fields.
  const std::string sep = in.decimalComma ? ";" : ",";
  const char mark = in.decimalComma ? ',' : '.';
  std::string out;
  if (in.observationColumn) out += "\"" + in.labelKind + "\"" + sep;
  for (int j = 0; j < k; ++j) out += (j ? sep : "") + "\"" + in.names[static_cast<std::size_t>(j)] + "\"";
  out += kCrLf;
  for (int t = 0; t < n; ++t) {
    std::vector<std::string> fields;
    if (in.observationColumn) fields.push_back(in.labels[static_cast<std::size_t>(t)]);
    for (int j = 0; j < k; ++j) {
      const double v = in.values(t, j);
      if (Missing(in, v)) {
        fields.emplace_back();
        continue;
      }
      std::string s = NineDecimals(v);
      // Only the nine decimals are searched. 1.5 loses eight zeros; 3 has nine, and the tenth
      // character removed is the mark.
      int z = CountTrailingZeros(s.substr(s.size() - 9));
      if (z == 9) z = 10;
      s.resize(s.size() - static_cast<std::size_t>(z));
      fields.push_back(s);
    }
    for (std::size_t f = 0; f < fields.size(); ++f) {
      std::string s = fields[f];
      if (!s.empty()) ToDecimalMark(s, mark);
      out += (f ? sep : "") + s;
    }
    out += kCrLf;
  }
  return out;
}

std::string SpaceDelimitedText(const DataTableInput& in) {
  const int n = static_cast<int>(in.values.rows()), k = static_cast<int>(in.values.cols());
  const int columns = k + (in.observationColumn ? 1 : 0);
  std::string first = NumToText(columns) + " ";
  first.resize(std::max<std::size_t>(first.size(), 14), ' ');
  std::string code = NumToText(in.missingCode);
  if (in.decimalComma) std::replace(code.begin(), code.end(), '.', ',');
  std::string out = first + code + " " + kCrLf;
  if (in.observationColumn) out += in.labelKind + kCrLf;
  for (const auto& name : in.names) out += name + kCrLf;
  // Missing values are written as numbers here; the code in the first line tells them apart.
  auto cell = [&](int t, int j) {
    return j < 0 ? in.labels[static_cast<std::size_t>(t)] : NineDecimals(in.values(t, j));
  };
  // Column c of the table holds variable c - 1; column 0 the labels.
  const std::size_t firstColumn = in.observationColumn ? 0 : 1, columnCount = static_cast<std::size_t>(k) + 1;
  // The cast comes before the subtraction, so column 0 gives -1, which cell takes as the label
  // column; unsigned arithmetic would wrap around.
  const auto variable = [](std::size_t c) { return static_cast<int>(c) - 1; };
  std::vector<int> width(columnCount, 0);
  for (int t = 0; t < n; ++t)
    for (std::size_t c = firstColumn; c < columnCount; ++c)
      width[c] = std::max(width[c], static_cast<int>(cell(t, variable(c)).size()));
  for (int t = 0; t < n; ++t) {
    for (std::size_t c = firstColumn; c < columnCount; ++c) out += PaddedLeft(cell(t, variable(c)), width[c] + 1);
    out += kCrLf;
  }
  return out;
}

}  // namespace tav
