/*
 * Turns typed lines into a matrix of k rows and words what is wrong with them.
 * ReadRestrictionMatrix gathers the rows, their lengths and the first bad word, and fills H only
 * when the rows pass its checks. RestrictionReadingProblem takes that reading and returns one
 * sentence, or an empty text to mean that H can be used. It asks RestrictionRowsProblem first, so
 * the checks after it deal with readings of k rows.
 */
#include "text/core/restriction_matrix_reading.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

RestrictionMatrixReading ReadRestrictionMatrix(const std::string& text, int k) {
  using Problem = RestrictionMatrixReading::Problem;
  RestrictionMatrixReading out;
  std::vector<std::vector<double>> rows;
  bool incorrect = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::string t = Trimmed(line.substr(0, line.find_last_not_of('\r') + 1));
    if (!t.empty() && t.front() == '"') t.erase(0, 1);
    if (!t.empty() && t.back() == '"') t.pop_back();
    if (Trimmed(t).empty()) continue;
    std::istringstream words(t);
    std::vector<double> row;
    for (std::string w; words >> w;) {
      const NumberReading v = ReadNumber(w);
      if (!v.valid && !incorrect) out.notNumber = w;
      if (!v.valid) incorrect = true;
      // A bad word adds its value too, so that lengths counts words whether or not they are
      // numbers.
      row.push_back(v.value);
    }
    // Reading goes on after this, so rows and lengths cover the whole text and a message can give
    // the true count.
    if (static_cast<int>(row.size()) > k) out.problem = Problem::Corrupt;
    out.lengths.push_back(static_cast<int>(row.size()));
    rows.push_back(std::move(row));
  }
  out.rows = static_cast<int>(rows.size());
  if (out.rows > k) out.problem = Problem::Corrupt;
  if (out.problem == Problem::Corrupt) return out;
  const size_t s = rows.empty() ? 0 : rows.front().size();
  // With k = 3 this lets through three rows whose first has 1 or 2 numbers; the loop below
  // compares the others with it.
  if (incorrect || static_cast<int>(rows.size()) != k || s < 1 || static_cast<int>(s) >= k) {
    out.problem = Problem::Incorrect;
    return out;
  }
  out.H.resize(k, static_cast<Eigen::Index>(s));
  for (int i = 0; i < k; ++i) {
    if (rows[static_cast<size_t>(i)].size() != s) {
      out.problem = Problem::Incorrect;
      out.H.resize(0, 0);
      return out;
    }
    for (size_t j = 0; j < s; ++j) out.H(i, static_cast<Eigen::Index>(j)) = rows[static_cast<size_t>(i)][j];
  }
  return out;
}

std::string RestrictionRowsProblem(const RestrictionMatrixReading& h, int k, const std::string& what) {
  if (h.problem == RestrictionMatrixReading::Problem::None || h.rows == k) return "";
  const auto rows = [](int count) { return Whole(count) + (count == 1 ? " row" : " rows"); };
  return what + " below has " + rows(h.rows) + ", but it needs " + rows(k) + ": one for each series. Try again";
}

std::string RestrictionReadingProblem(const RestrictionMatrixReading& h, int k, int maxColumns,
                                      const std::string& what) {
  using Problem = RestrictionMatrixReading::Problem;
  if (std::string rows = RestrictionRowsProblem(h, k, what); !rows.empty()) return rows;
  std::string inText = what;  // "matrix H" inside a sentence
  if (!inText.empty()) inText[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(inText[0])));
  if (!h.notNumber.empty())
    return "\"" + h.notNumber + "\" in " + inText + " is not a number. Correct it and try again";
  // The reader knows only k, so for k = 4 and maxColumns = 2 it accepts three columns, which are
  // refused here.
  if (h.problem == Problem::None && h.H.cols() <= maxColumns) return "";
  const int allowed = std::min(k - 1, maxColumns);
  if (h.lengths.empty() || allowed < 1) return what + " below is incorrect. Try again";
  const auto numbers = [](int count) { return Whole(count) + (count == 1 ? " number" : " numbers"); };
  const std::string columns = allowed == 1 ? "1 column" : "1 to " + Whole(allowed) + " columns";
  const int first = h.lengths.front();
  const auto longest = std::max_element(h.lengths.begin(), h.lengths.end());
  const auto unlike = std::find_if(h.lengths.begin(), h.lengths.end(), [first](int n) { return n != first; });
  // Equal lengths mean that the column count itself is wrong.
  if (unlike == h.lengths.end())
    return what + " below has " + Whole(first) + (first == 1 ? " column" : " columns") + ", but it needs " + columns +
           ". Try again";
  // A row that is too long is told before one that merely differs: with 2 allowed, lengths 1, 2, 3
  // name row 3, not row 2.
  if (*longest > allowed)
    return "Row " + Whole(static_cast<int>(longest - h.lengths.begin()) + 1) + " of " + inText + " below has " +
           numbers(*longest) + ", but " + what.substr(what.find(' ') + 1) + " needs " + columns + ". Try again";
  return "Row " + Whole(static_cast<int>(unlike - h.lengths.begin()) + 1) + " of " + inText + " below has " +
         numbers(*unlike) + ", but row 1 has " + Whole(first) + ": every row needs as many. Try again";
}

}  // namespace tav
